// The simulated app services SDK: an asynchronous dependency check that completes on the SDK's
// worker thread with the status AppServicesSettings names, and the default app handle.
//
//   AppServices services(settings);                      // once, by the app
//   services.CheckAndFixDependenciesAsync().ContinueWith([&](const DependencyTask& task) {
//       if (task.Result() == DependencyStatus::Available) app = &services.DefaultInstance();
//       else Log::Error(std::string("...: ") + DependencyStatusName(task.Result()));
//   });
//
// Nothing here blocks the caller. Destroying AppServices drops checks that have not completed.
#pragma once

#include <memory>

#include "platform/sdk/AppServicesApp.h"
#include "platform/sdk/AppServicesSettings.h"
#include "platform/sdk/DependencyTask.h"
#include "platform/sdk/SdkClock.h"

class SdkWorker;

class AppServices {
public:
    explicit AppServices(AppServicesSettings settings = {}, std::shared_ptr<SdkClock> clock = SdkClock::RealTime());
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    DependencyTask CheckAndFixDependenciesAsync();
    const AppServicesApp& DefaultInstance() const { return defaultApp_; }
    // Tests and headless runs: blocks until every check due by now has completed.
    void WaitUntilIdle();

private:
    const AppServicesSettings settings_;
    const std::shared_ptr<SdkClock> clock_;
    const AppServicesApp defaultApp_;
    std::shared_ptr<SdkWorker> worker_;
};
