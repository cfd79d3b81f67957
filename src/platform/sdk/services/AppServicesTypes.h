// The app services SDK's small value types: the dependency check's status, the app handle and the
// SDK's settings.
#pragma once

#include <chrono>
#include <string>

// Result of the app services SDK's dependency check: available, or why it is not.
enum class ServicesStatus {
    Available,
    Disabled,
    Invalid,
    Missing,
    NoPermission,
    NeedsUpdate,
    Updating,
    OtherProblem,
};

// The status's name as written in logs, e.g. "Missing".
const char* ServicesStatusName(ServicesStatus status);

// The app services SDK's app handle; AppServices::DefaultApp() is the default app.
// Immutable, so any thread may read it.
class AppServicesApp {
public:
    explicit AppServicesApp(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Settings of the simulated app services SDK: what its dependency check reports and how long it
// takes. checkFaults makes the check's task fail, so reading its result throws.
struct AppServicesSettings {
    ServicesStatus servicesStatus = ServicesStatus::Available;
    std::chrono::milliseconds checkLatency{100};
    bool checkFaults = false;
    std::string defaultAppName = "[DEFAULT]";
};
