// A loaded scene: its root objects in order and ownership of every object in it.
// The engine keeps two: the active scene and the persistent one holding objects kept across loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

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
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Root or nested object by slash-joined path from the root.
    GameObject* FindPath(std::string_view path) const;
    // First object in tree order with the tag that is active in the hierarchy.
    GameObject* FindWithTag(std::string_view tag) const;
    template <class F>
    void ForEachObject(F&& visit) const {
        for (GameObject* root : roots_) VisitTree(*root, visit);
    }
    int objectCount() const { return static_cast<int>(objects_.size()); }

    // Moves a root object and its subtree from `from` into this scene, at the end of the roots.
    void Adopt(GameObject& root, Scene& from);

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    template <class F>
    static void VisitTree(GameObject& object, F& visit) {
        visit(object);
        for (Transform* child : object.transform().children()) VisitTree(child->gameObject(), visit);
    }
    int RootIndex(const GameObject& object) const;
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    // Frees an object and its subtree without callbacks (the engine ran them before).
    void Free(GameObject& object);
    std::unique_ptr<GameObject> Take(GameObject& object);

    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};
