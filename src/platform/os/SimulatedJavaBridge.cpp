/*
 * Stands in for Java classes with a map from class and field name to an int. OpenClass hands out a
 * Handle that refers back to the bridge and looks its field up at read time, so a value set after
 * opening is still seen. The handle's constructor and destructor keep the bridge's count of open
 * handles.
 */
#include "platform/os/SimulatedJavaBridge.h"

#include <stdexcept>

class SimulatedJavaBridge::Handle final : public JavaClass {
public:
    Handle(SimulatedJavaBridge& bridge, std::string className) : bridge_(bridge), className_(std::move(className)) {
        ++bridge_.openHandles_;
    }
    ~Handle() override { --bridge_.openHandles_; }

    int GetStaticIntField(std::string_view field) override {
        std::string where = className_ + "." + std::string(field);
        // Tested before the lookup, so even a registered field throws; OpenClass does not look at
        // this flag.
        if (bridge_.failing_) throw std::runtime_error("Java bridge: reading " + where + " failed");
        auto found = bridge_.fields_.find(std::make_pair(className_, std::string(field)));
        if (found == bridge_.fields_.end()) throw std::runtime_error("Java bridge: no static int field " + where);
        return found->second;
    }

private:
    SimulatedJavaBridge& bridge_;
    const std::string className_;
};

void SimulatedJavaBridge::SetStaticIntField(std::string_view className, std::string_view field, int value) {
    fields_[{std::string(className), std::string(field)}] = value;
}

std::unique_ptr<JavaClass> SimulatedJavaBridge::OpenClass(std::string_view className) {
    bool known = false;
    // Classes have no entry of their own: one is known once a field has been set for it.
    for (const auto& entry : fields_) known = known || entry.first.first == className;
    if (!known) throw std::runtime_error("Java bridge: class " + std::string(className) + " not found");
    return std::make_unique<Handle>(*this, std::string(className));
}
