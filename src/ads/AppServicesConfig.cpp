#include "ads/AppServicesConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppServices.h"
#include "platform/sdk/MobileAds.h"

void AppServicesConfig::Start() {
    AppServices* services = engine().service<AppServices>();
    if (!services) {
        Log::Error("No app services SDK: its dependency check does not run");
        return;
    }
    MobileAds* ads = engine().service<MobileAds>();
    if (!ads) Log::Warning("No main-thread executor: the app services default app is not kept");
    MainThreadExecutor* executor = ads ? &ads->executor() : nullptr;
    // A task that failed throws from Result(); that ends the continuation and nothing follows.
    services->CheckAndFixDependenciesAsync().ContinueWith(
        [services, executor, self = Ref<AppServicesConfig>(this)](const DependencyTask& task) {
            DependencyStatus status = task.Result();
            if (status != DependencyStatus::Available) {
                Log::Error(std::string("Could not resolve all app services SDK dependencies: ") +
                           DependencyStatusName(status));
                return;
            }
            if (!executor) return;
            executor->ExecuteInUpdate([services, self] {
                if (AppServicesConfig* config = self.get()) config->app = &services->DefaultInstance();
            });
        });
}
