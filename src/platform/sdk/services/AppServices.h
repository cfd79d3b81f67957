// The simulated app services SDK: an asynchronous dependency check that completes on the SDK's
// worker thread with the status AppServicesSettings names, and the default app handle.
//
//   AppServices services(settings);                      // once, by the app
//   services.StartServicesCheck().WhenDone([&](const ServicesCheck& task) {
//       if (task.Result() == ServicesStatus::Available) app = &services.DefaultApp();
//       else Log::Error(std::string("...: ") + ServicesStatusName(task.Result()));
//   });
//
// Nothing here blocks the caller. Destroying AppServices drops checks that have not completed.
#pragma once

#include <memory>

#include "platform/sdk/SdkClock.h"
#include "platform/sdk/services/AppServicesTypes.h"
#include "platform/sdk/services/ServicesCheck.h"

class SdkWorker;

class AppServices {
public:
    explicit AppServices(AppServicesSettings settings = {}, std::shared_ptr<SdkClock> clock = SdkClock::RealTime());
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    ServicesCheck StartServicesCheck();
    const AppServicesApp& DefaultApp() const { return defaultApp_; }
    // Tests and headless runs: blocks until every check due by now has completed.
    void WaitUntilIdle();

private:
    const AppServicesSettings settings_;
    const std::shared_ptr<SdkClock> clock_;
    const AppServicesApp defaultApp_;
    std::shared_ptr<SdkWorker> worker_;
};
