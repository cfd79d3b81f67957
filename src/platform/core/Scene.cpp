#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

Scene::~Scene() {
    // Children first, so no object outlives the parent its transform points at.
    while (!roots_.empty()) Free(*roots_.back());
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(std::move(name), this));
    SceneObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object);
    }
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
    object.RefreshActive();
    return object;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

SceneObject* Scene::FindByTag(std::string_view tag) const {
    SceneObject* found = nullptr;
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
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    *it = std::move(objects_.back());
    objects_.pop_back();
    return owned;
}

void Scene::Free(SceneObject& object) {
    while (!object.transform_.children_.empty()) Free(object.transform_.children_.back()->sceneObject());
    object.transform_.Detach();
    Take(object).reset();
}

void Scene::Adopt(SceneObject& root, Scene& from) {
    root.transform_.Detach();
    std::vector<SceneObject*> subtree;
    auto collect = [&](SceneObject& o) { subtree.push_back(&o); };
    VisitTree(root, collect);
    for (SceneObject* o : subtree) {
        objects_.push_back(from.Take(*o));
        o->scene_ = this;
    }
    roots_.push_back(&root);
    if (Engine* engine = Engine::Current()) engine->MarkDirty();
}
