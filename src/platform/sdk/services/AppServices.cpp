/*
 * Runs each dependency check as a job on the SDK's own worker: the caller gets a pending task at
 * once, and the job completes it after the configured latency.
 */
#include "platform/sdk/services/AppServices.h"

#include "platform/sdk/SdkWorker.h"

AppServices::AppServices(AppServicesSettings settings, std::shared_ptr<SdkClock> clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      defaultApp_(settings_.defaultAppName),
      worker_(std::make_shared<SdkWorker>(clock_, "app services")) {}

AppServices::~AppServices() { worker_->Stop(); }

ServicesCheck AppServices::StartServicesCheck() {
    ServicesCheck task(worker_);
    // A negative latency counts as zero.
    auto latency = settings_.checkLatency.count() > 0 ? settings_.checkLatency : SdkClock::Duration(0);
    // The job's copy of the handle keeps the task alive.
    worker_->Schedule(clock_->Now() + latency, [task, status = settings_.servicesStatus,
                                                faulted = settings_.checkFaults] { task.Complete(status, faulted); });
    return task;
}

void AppServices::WaitUntilIdle() { worker_->WaitUntilIdle(); }
