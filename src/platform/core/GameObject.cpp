/*
 * Works out whether an object is effectively active and drives its components' lifecycle from the
 * result. SetActive and a change of parent both lead to RefreshActive, which acts only when the
 * state really changes, first on the object's own components and then on its children. Attach
 * gives a component added to an active object the same creation and enabling at once.
 */
#include "platform/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    // The returned buffer is malloc'ed, hence std::free. On failure it is null and the mangled
    // name is used.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

std::string_view InternTypeName(std::string_view name) {
    static std::mutex mutex;
    // Set nodes never move and no name is erased, so returned views stay valid as the set grows.
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

GameObject::GameObject(std::string name, Scene* scene) : transform_(*this), name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() {
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* parent = transform_.parent();
    // A child reads its parent's flag and a root its scene's, so parents have to be refreshed
    // before children.
    bool active = activeSelf_ && !destroyPending_ &&
                  (parent ? parent->gameObject().activeInHierarchy_ : scene_ && scene_->running());
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    // By index: a callback may add components or change this object's state.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
        Component& c = *components_[i];
        // Refreshed before the callbacks, so live_ already matches the new state when they run.
        c.RefreshLive();
        if (active) {
            c.Awaken();
            c.Activate();
        } else {
            c.Deactivate();
            c.StopAllSequences();
        }
    }
    if (activeInHierarchy_ != active) return;  // a callback changed it again and refreshed children
    for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask) {
    Component& c = *component;
    c.gameObject_ = this;
    c.typeName_ = InternTypeName(typeName);
    c.callbackMask_ = callbackMask;
    components_.push_back(std::move(component));
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    // On an inactive object nothing runs yet; RefreshActive creates and enables the component on
    // activation.
    if (!activeInHierarchy_) return;
    c.Awaken();
    c.Activate();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::string_view typeName,
                                    unsigned callbackMask) {
    Component& ref = *component;
    Attach(std::move(component), typeName, callbackMask);
    return ref;
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Parents are prepended while climbing: "PickUp", then "Lev4/PickUp", then
    // "Levels/Lev4/PickUp".
    for (Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}
