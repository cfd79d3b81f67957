/*
 * Runs the app services dependency check on the component's first frame and splits the outcome
 * across two threads. The check's continuation reads the status and logs a bad one, while a good
 * one queues an action that fetches and stores the default app. Without the ads SDK the check
 * still runs, but app stays null.
 */
#include "ads/AppServicesConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/services/AppServices.h"

void AppServicesConfig::OnFirstFrame() {
    AppServices* services = engine().service<AppServices>();
    if (!services) {
        Log::Error("No app services SDK: its dependency check does not run");
        return;
    }
    AdsSdk* ads = engine().service<AdsSdk>();
    if (!ads) Log::Warning("No main-thread executor: the app services default app is not kept");
    MainThreadExecutor* executor = ads ? &ads->executor() : nullptr;
    // A task that failed throws from Result(); that ends the continuation and nothing follows.
    services->StartServicesCheck().WhenDone(
        [services, executor, self = Ref<AppServicesConfig>(this)](const ServicesCheck& task) {
            ServicesStatus status = task.Result();
            if (status != ServicesStatus::Available) {
                Log::Error(std::string("Could not resolve all app services SDK dependencies: ") +
                           ServicesStatusName(status));
                return;
            }
            if (!executor) return;
            // The Ref is resolved only when the action runs, so a component destroyed in the
            // meantime is skipped.
            executor->Enqueue([services, self] {
                if (AppServicesConfig* config = self.get()) config->app = &services->DefaultApp();
            });
        });
}
