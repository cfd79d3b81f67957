// A picture of the level selection screen whose fill drains in 12.5 s and refills in 12.5 s,
// reversing its sweep at the empty and full points; its Level1 operation jumps straight into the
// driving scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class Image;

class LevelScreenImage : public Component {
public:
    static constexpr float kFillPerSecond = 0.08f;

    Ref<Image> img;
    float max = 1;           // the fill now
    bool decrement = false;  // false while draining, true while refilling

    static void Describe(TypeBuilder<LevelScreenImage>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    void Level1();
};
