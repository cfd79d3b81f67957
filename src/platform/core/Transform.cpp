/*
 * Converts between local and world space by walking the parent chain, and edits the object tree.
 * Since no world value is cached, moving a parent needs no update of its children. World setters
 * convert into the parent's space and store the local result. A parentless object in a scene is
 * listed in that scene's roots instead, so Detach and SetParent keep the two lists in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Scene.h"

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_; }

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->WorldToLocalPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (1, 0, 0), local (3,
    // 0, 0) becomes (7, 0, 0) in the parent's space.
    Vec3 p = localPosition_ + localRotation_ * Scale(local, localScale_);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::WorldToLocalPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order, outermost parent first. An axis with scale 0 cannot
    // be undone and gives 0 instead of dividing by zero.
    Vec3 inParent = parent_ ? parent_->WorldToLocalPoint(world) : world;
    Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking: for "a/b" with two
        // children "a", only the first is searched for "b". An empty path gives this transform
        // itself.
        for (Transform* child : current->children_) {
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    if (!parent_) return owner_.scene() ? owner_.scene()->RootIndex(owner_) : 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else if (owner_.scene()) {
        owner_.scene()->RemoveRoot(owner_);
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // IsChildOf also counts the object itself, so this refuses any move that would close a loop
    // and make the parent walks endless.
    if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;
    // Must be read before Detach, while the old parent still defines the world values.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Detach();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else if (owner_.scene()) {
        owner_.scene()->AddRoot(owner_);
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_.OnParentChanged();
}
