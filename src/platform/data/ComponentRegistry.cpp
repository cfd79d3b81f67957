/*
 * Looks up operations and argument limits for the components of an object, going by each
 * component's type name. Both lookups skip types that are not registered: FindOperation moves on
 * to the next component, and ArgumentProblem reports nothing.
 */
#include "platform/data/ComponentRegistry.h"

std::pair<Component*, const OperationFn*> ComponentRegistry::FindOperation(SceneObject& object,
                                                                          std::string_view component,
                                                                          std::string_view name) const {
    for (auto& c : object.components()) {
        // An empty component name matches every component, so the first one whose type has the
        // operation is taken.
        if (!component.empty() && c->typeName() != component) continue;
        const ComponentType* type = Find(c->typeName());
        if (!type) continue;
        if (auto op = type->operations.find(name); op != type->operations.end()) return {c.get(), &op->second};
    }
    return {nullptr, nullptr};
}

std::string ComponentRegistry::ArgumentProblem(const Component& component, std::string_view name,
                                               const Argument& argument) const {
    const ComponentType* type = Find(component.typeName());
    if (!type) return {};
    auto range = type->argumentRanges.find(name);
    if (range == type->argumentRanges.end()) return {};
    // With a range of 1 to 3, the integer 3 passes, while 4 or an argument that holds no int gets
    // the message.
    const auto* value = std::get_if<int>(&argument);
    if (value && *value >= range->second.lowest && *value <= range->second.highest) return {};
    return "operation '" + std::string(name) + "' takes an integer from " + std::to_string(range->second.lowest) +
           " to " + std::to_string(range->second.highest);
}
