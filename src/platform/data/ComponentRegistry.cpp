#include "platform/data/ComponentRegistry.h"

std::pair<Component*, const OperationFn*> ComponentRegistry::FindOperation(SceneObject& object,
                                                                          std::string_view component,
                                                                          std::string_view name) const {
    for (auto& c : object.components()) {
        if (!component.empty() && c->typeName() != component) continue;
        const ComponentType* type = Find(c->typeName());
        if (!type) continue;
        if (auto op = type->operations.find(name); op != type->operations.end()) return {c.get(), &op->second};
    }
    return {nullptr, nullptr};
}
