/*
 * Creates, finds, moves and frees the objects of a scene. Ownership sits in objects_, whose order
 * means nothing; tree order comes from roots_ and the children lists. Each object stores its own
 * index in objects_, which lets Take remove it without a search, and each change to objects_ must
 * keep that index right.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

Scene::~Scene() { FreeAll(); }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(std::move(name), this));
    SceneObject& object = *objects_.back();
    object.sceneSlot_ = objects_.size() - 1;
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object);
    }
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    // Runs after the parent link is set, because the active state is derived from the parent, or
    // from the scene for a root.
    object.RefreshActive();
    return object;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // For "Levels/Lev4" this looks for "Lev4" below the root "Levels". Root names may repeat,
        // so a miss goes on to the next root of that name.
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

SceneObject* Scene::FindByTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    // The walk cannot stop early, so the !found test is what keeps the first match.
    ForEachObject([&](SceneObject& object) {
        if (!found && object.activeInTree() && object.HasTag(tag)) found = &object;
    });
    return found;
}

int Scene::RootIndex(const SceneObject& object) const {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end()); }

std::unique_ptr<SceneObject> Scene::Take(SceneObject& object) {
    const size_t slot = object.sceneSlot_;
    // Also checks the pointer, so an object owned by another scene yields nullptr and changes
    // nothing here.
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    if (slot + 1 < objects_.size()) {
        // The last object fills the gap: taking slot 1 of four moves slot 3 into slot 1. The last
        // slot itself skips this, since its pointer is already empty and the next line would
        // dereference it.
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::Free(SceneObject& object) {
    while (!object.transform_.children_.empty()) Free(object.transform_.children_.back()->sceneObject());
    // Unlinks the object from its parent or the roots before it dies. The loop above relies on
    // this too, as it ends only when each freed child has left the list.
    object.transform_.Detach();
    Take(object).reset();
}

void Scene::FreeAll() {
    // Whole trees at once: the links between the objects are cut first, so none points at a freed
    // one, and no object is looked for among its siblings or the roots. Children go before parents.
    std::vector<SceneObject*> order;
    order.reserve(objects_.size());
    auto collect = [&](SceneObject& o) { order.push_back(&o); };
    for (SceneObject* root : roots_) VisitTree(*root, collect);
    roots_.clear();
    for (SceneObject* o : order) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    // VisitTree lists parents before children, so walking the list backwards frees children first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) Take(**it).reset();
    objects_.clear();
}

void Scene::Adopt(SceneObject& root, Scene& from) {
    root.transform_.Detach();
    std::vector<SceneObject*> subtree;
    auto collect = [&](SceneObject& o) { subtree.push_back(&o); };
    VisitTree(root, collect);
    for (SceneObject* o : subtree) {
        // Only the owning pointer moves; the object keeps its address, so links inside the subtree
        // and existing handles stay valid.
        objects_.push_back(from.Take(*o));
        o->scene_ = this;
        o->sceneSlot_ = objects_.size() - 1;
    }
    roots_.push_back(&root);
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
}
