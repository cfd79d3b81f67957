// The app services SDK's app handle; AppServices::DefaultApp() is the default app.
// Immutable, so any thread may read it.
#pragma once

#include <string>

class AppServicesApp {
public:
    explicit AppServicesApp(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};
