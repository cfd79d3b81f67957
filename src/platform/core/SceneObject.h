// A scene object: name, tag, active flag, transform and components. The scene owns it; game code
// holds Ref<SceneObject> or finds it by tag. Activation runs the components' lifecycle (Engine.h).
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
    kCallsFrame = 1u << 0,
    kCallsLateFrame = 1u << 1,
    kCallsPhysicsStep = 1u << 2,
    kCallsGuiPass = 1u << 3,
};

template <class T>
constexpr unsigned CallbackMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kCallsFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) mask |= kCallsLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= kCallsPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnGuiPass), void (Component::*)()>) mask |= kCallsGuiPass;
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

class alignas(64) SceneObject : public Object {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeFlag() const { return activeFlag_; }
    // Active and every parent active, in a scene that is running.
    bool activeInTree() const { return activeInTree_; }
    void SetActive(bool active);

    // Adds a component; on an active object it is created and enabled at once.
    template <class T, class... Args>
    T& Attach(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Adopt(std::move(component), ComponentTypeName<T>(), CallbackMaskOf<T>());
        return ref;
    }
    // For factories that know the type only by name (scene data).
    Component& Attach(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask);

    template <class T>
    T* FindComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    // On this object or its active descendants, depth first in child order; inactive objects are skipped.
    template <class T>
    T* FindComponentInTree() const {
        if (!activeInTree_) return nullptr;
        if (T* t = FindComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->sceneObject().FindComponentInTree<T>()) return t;
        return nullptr;
    }
    template <class T>
    void CollectComponentsInTree(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->sceneObject().CollectComponentsInTree<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Slash-joined names from the scene root, e.g. "Levels/Lev4/PickUp".
    std::string Path() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    void Adopt(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask);
    void OnParentChanged();
    // Recomputes activeInTree for this subtree and runs enable/disable callbacks on changes.
    void RefreshActive();

    Transform transform_;  // first: what per-frame code reads shares a cache line with the header
    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    size_t sceneSlot_ = 0;  // index in the scene's list of owned objects, for taking it out at once
    std::vector<std::unique_ptr<Component>> components_;
    bool activeFlag_ = true;
    bool activeInTree_ = false;
    bool destroyPending_ = false;
};

template <class T>
T* Component::FindComponent() const {
    return sceneObject_->FindComponent<T>();
}
