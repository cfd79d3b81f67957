// A scene object: name, tag, active flag, transform and components. The scene owns it; game code
// holds Ref<GameObject> or finds it by tag. Activation runs the components' lifecycle (Engine.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Scene;

// Which engine callbacks a component type overrides, so each pass visits only those that do.
enum CallbackBits : unsigned {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsOnGUI = 1u << 3,
};

template <class T>
constexpr unsigned CallbackMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) mask |= kCallsOnGUI;
    return mask;
}

// The one stored copy of a component type name, so components keep only a view of it.
std::string_view InternTypeName(std::string_view name);
// Readable class name of a component type, for logs and scene data.
std::string DemangledTypeName(const char* mangled);
template <class T>
const std::string& ComponentTypeName() {
    static const std::string name = DemangledTypeName(typeid(T).name());
    return name;
}

class alignas(64) GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Active and every parent active, in a scene that is running.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component; on an active object it is created and enabled at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), ComponentTypeName<T>(), CallbackMaskOf<T>());
        return ref;
    }
    // For factories that know the type only by name (scene data).
    Component& AddComponent(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    // On this object or its active descendants, depth first in child order; inactive objects are skipped.
    template <class T>
    T* GetComponentInChildren() const {
        if (!activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Slash-joined names from the scene root, e.g. "Levels/Lev4/PickUp".
    std::string Path() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask);
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and runs enable/disable callbacks on changes.
    void RefreshActive();

    Transform transform_;  // first: what per-frame code reads shares a cache line with the header
    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
