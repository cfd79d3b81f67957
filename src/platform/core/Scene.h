// A loaded scene: its root objects in order and ownership of every object in it.
// The engine keeps two: the active scene and the persistent one holding objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // A running scene calls lifecycle callbacks; a scene being built (staging) does not.
    bool running() const { return running_; }

    // Creates an object at the root, or under `parent` when given.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Root or nested object by slash-joined path from the root.
    SceneObject* FindPath(std::string_view path) const;
    // First object in tree order with the tag that is active in the hierarchy.
    SceneObject* FindByTag(std::string_view tag) const;
    template <class F>
    void ForEachObject(F&& visit) const {
        for (SceneObject* root : roots_) VisitTree(*root, visit);
    }
    int objectCount() const { return static_cast<int>(objects_.size()); }

    // Moves a root object and its subtree from `from` into this scene, at the end of the roots.
    void Adopt(SceneObject& root, Scene& from);

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;
    template <class F>
    static void VisitTree(SceneObject& object, F& visit) {
        visit(object);
        for (Transform* child : object.transform().children()) VisitTree(child->sceneObject(), visit);
    }
    int RootIndex(const SceneObject& object) const;
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    // Frees an object and its subtree without callbacks (the engine ran them before).
    void Free(SceneObject& object);
    // Frees every object without callbacks, in time linear in their number (unloading a scene).
    void FreeAll();
    std::unique_ptr<SceneObject> Take(SceneObject& object);

    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<SceneObject*> roots_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};
