// Components without behaviour that scene objects may carry: DestroyPoint (a drop-zone marker),
// PickUpMAp (a map marker), animplayer and NewBehaviourScript.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class DestroyPoint : public Component {};

class PickUpMAp : public Component {};

class animplayer : public Component {
public:
    std::vector<Ref<SceneObject>> objs;
    static void Describe(TypeBuilder<animplayer>& type);
};

class NewBehaviourScript : public Component {};
