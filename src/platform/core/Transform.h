// Position, rotation and scale of a scene object, and its place in the object tree.
// Local values are stored; world values are computed through the parents on request.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 WorldToLocalPoint(Vec3 world) const;
    Vec3 LocalToWorldDirection(Vec3 local) const { return rotation() * local; }
    Vec3 WorldToLocalDirection(Vec3 world) const { return rotation().Inverse() * world; }
    void Translate(Vec3 world) { SetPosition(position() + world); }
    void Rotate(Vec3 localEulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(localEulerDegrees)); }
    // Turns forward toward `target`, keeping up as close to `worldUp` as possible.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Child by name, or by a path of names separated by '/'. nullptr when absent.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    // Moves this object under `parent` (nullptr: to the scene root), at the end of its children.
    // `keepWorld` keeps the world position and rotation.
    void SetParent(Transform* parent, bool keepWorld = true);

private:
    friend class SceneObject;
    friend class Scene;
    void Detach();

    SceneObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};
