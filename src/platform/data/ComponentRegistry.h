// The table of component types scene data may name: for each, how to create it, its
// scene-configured fields and its operations (what buttons and event lists may call).
// Each component declares them once, next to the class:
//
//   void LevelManager::Describe(TypeBuilder<LevelManager>& type) {
//       type.Field("clips", &LevelManager::clips);
//       type.Field("Lev1", &LevelManager::Lev1);
//   }
//   registry.Register<LevelManager>("LevelManager");
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/data/EventList.h"
#include "platform/data/FieldCodec.h"

struct ComponentType {
    std::string name;
    unsigned callbackMask = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, std::function<void(Component&, const nlohmann::json&, LoadContext&)>, std::less<>> fields;
    std::map<std::string, OperationFn, std::less<>> operations;
    // Operations whose integer argument must lie in a range, checked as scene data is read.
    struct IntRange {
        int lowest, highest;
    };
    std::map<std::string, IntRange, std::less<>> argumentRanges;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // `member` may belong to a base class of T.
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Field(const std::string& name, V B::*member) {
        type_.fields[name] = [member](Component& c, const nlohmann::json& value, LoadContext& ctx) {
            ReadValue(value, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field that is one entry of an array member ("button3R" for entry 2 of buttonR).
    template <class V, size_t N, class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& ArrayEntry(const std::string& name, std::array<V, N> B::*member, size_t index) {
        type_.fields[name] = [member, index](Component& c, const nlohmann::json& value, LoadContext& ctx) {
            ReadValue(value, (static_cast<T&>(c).*member).at(index), ctx);
        };
        return *this;
    }
    // An operation that makes a timed sequence starts it on the component; any other result is
    // dropped (a readiness test bound to a button is called for its effect).
    template <class R>
    TypeBuilder& Operation(const std::string& name, R (T::*method)()) {
        type_.operations[name] = [method](Component& c, const Argument&) {
            Run(c, [&] { return (static_cast<T&>(c).*method)(); });
        };
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Operation(const std::string& name, R (T::*method)(A)) {
        type_.operations[name] = [method, name](Component& c, const Argument& argument) {
            Run(c, [&] { return (static_cast<T&>(c).*method)(ConvertArgument<std::remove_cvref_t<A>>(argument, name)); });
        };
        return *this;
    }

    // Scene data that binds `name` with an integer argument outside lowest..highest is refused.
    TypeBuilder& ArgumentRange(const std::string& name, int lowest, int highest) {
        type_.argumentRanges[name] = {lowest, highest};
        return *this;
    }

private:
    template <class Call>
    static void Run(Component& c, Call&& call) {
        if constexpr (std::is_same_v<std::invoke_result_t<Call>, Sequence>) c.StartSequence(call());
        else call();
    }

    ComponentType& type_;
};

class ComponentRegistry {
public:
    template <class T>
    void Register(const std::string& name) {
        ComponentType& type = types_[name];
        type.name = name;
        type.callbackMask = CallbackMaskOf<T>();
        type.create = [] { return std::make_unique<T>(); };
        // Every component can be switched on and off from scene data: "operation": "SetEnabled", "argument": 1.
        type.operations["SetEnabled"] = [](Component& c, const Argument& argument) {
            c.SetEnabled(ConvertArgument<bool>(argument, "SetEnabled"));
        };
        if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
            TypeBuilder<T> builder(type);
            T::Describe(builder);
        }
    }
    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    // The operation `name` of the first component on `object` whose type has it.
    std::pair<Component*, const OperationFn*> FindOperation(SceneObject& object, std::string_view component,
                                                          std::string_view name) const;
    // Why `argument` may not be bound to `component`'s operation `name`, or empty when it may.
    std::string ArgumentProblem(const Component& component, std::string_view name, const Argument& argument) const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};
