/*
 * Works out whether an object is active in its tree and runs its components' lifecycle when that
 * changes. SetActive and OnParentChanged both lead to RefreshActive, which updates this object's
 * components first and then its children. Adopt takes in a new component and starts it at once if
 * the object is already active. The type name helpers supply the names that components keep.
 */
#include "platform/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name on failure. The demangler allocates its result with malloc,
    // hence the free below, which accepts null.
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

std::string_view InternTypeName(std::string_view name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    // The returned view stays valid because set nodes do not move and nothing is ever erased.
    return *it;
}

SceneObject::SceneObject(std::string name, Scene* scene) : transform_(*this), name_(std::move(name)), scene_(scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeFlag_ == active) return;
    activeFlag_ = active;
    RefreshActive();
}

void SceneObject::OnParentChanged() {
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    RefreshActive();
}

void SceneObject::RefreshActive() {
    Transform* parent = transform_.parent();
    // The parent's activeInTree_ already covers its own ancestors, so one level is enough,
    // provided parents are refreshed before children. A set flag under an inactive parent still
    // gives false.
    bool active = activeFlag_ && !destroyPending_ &&
                  (parent ? parent->sceneObject().activeInTree_ : scene_ && scene_->running());
    if (active == activeInTree_) return;
    // Stored before the callbacks run, so a nested SetActive compares against the new state and
    // the loop below can notice a reversal and stop.
    activeInTree_ = active;
    // By index: a callback may add components or change this object's state.
    for (size_t i = 0; i < components_.size() && activeInTree_ == active; ++i) {
        Component& c = *components_[i];
        c.RefreshLive();
        if (active) {
            c.RunCreate();
            c.Activate();
        } else {
            c.Deactivate();
            c.StopAllSequences();
        }
    }
    if (activeInTree_ != active) return;  // a callback changed it again and refreshed children
    for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->sceneObject().RefreshActive();
}

void SceneObject::Adopt(std::unique_ptr<Component> component, std::string_view typeName, unsigned callbackMask) {
    // The reference outlives the move below, and later growth of components_, because the
    // component stays on the heap.
    Component& c = *component;
    c.sceneObject_ = this;
    c.typeName_ = InternTypeName(typeName);
    c.callbackMask_ = callbackMask;
    components_.push_back(std::move(component));
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    // On an inactive object the component waits until RefreshActive creates and activates it.
    if (!activeInTree_) return;
    c.RunCreate();
    c.Activate();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, std::string_view typeName,
                                    unsigned callbackMask) {
    Component& ref = *component;
    Adopt(std::move(component), typeName, callbackMask);
    return ref;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (Transform* t = transform_.parent(); t; t = t->parent()) path = t->sceneObject().name() + "/" + path;
    return path;
}
