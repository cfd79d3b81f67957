// Event lists: listeners set in scene data (a target, an operation of one of its components and at
// most one argument) plus listeners added by code; Invoke calls them in order. A listener whose
// target was destroyed is skipped. Exceptions from a listener reach the caller of Invoke.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class EventList;
// An event list argument is shared, so the listeners that pass it copy a pointer, not the list.
using Argument = std::variant<std::monostate, int, float, std::string, Ref<SceneObject>, std::shared_ptr<const EventList>>;
using OperationFn = std::function<void(Component&, const Argument&)>;

class EventList {
public:
    struct Listener {
        Ref<Component> target;
        const OperationFn* operation = nullptr;  // owned by the component registry
        Argument argument;
        std::string description;  // "Canvas/Play: LevelsGUI.LoadLevel(3)", for logs
    };

    void Listen(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Invoke() const {
        for (const Listener& l : listeners_)
            if (Component* target = l.target.get()) (*l.operation)(*target, l.argument);
        for (const auto& callback : callbacks_) callback();
    }
    const std::vector<Listener>& listeners() const { return listeners_; }
    int count() const { return static_cast<int>(listeners_.size() + callbacks_.size()); }

private:
    std::vector<Listener> listeners_;
    std::vector<std::function<void()>> callbacks_;
};
