// What a level selection tile shows of its level's best run: its earned stars (outlines for the
// ones not earned) and its best time, from "Stars<N>" and "Best<N>" on the screen's first frame
// (nothing writes them while the screen is up). No run yet: three outlines and no time; a locked
// level: nothing (its object is hidden).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Texture.h"

template <class T>
class TypeBuilder;
class Image;
class Text;

class LevelProgress : public Component {
public:
    int level = 0;
    std::vector<Ref<Image>> stars;  // three, left to right
    Ref<Text> best;
    std::shared_ptr<Texture> earned, empty;
    Color earnedColor{1, 0.82f, 0.2f, 1};
    Color emptyColor{1, 1, 1, 0.55f};

    static void Describe(TypeBuilder<LevelProgress>& type);

    void OnFirstFrame() override;
};

// The main menu's total of stars earned over the fifteen levels, "Stars 27 / 45", on its Text.
class StarsTotal : public Component {
public:
    static void Describe(TypeBuilder<StarsTotal>& type);

    void OnFirstFrame() override;
};

// The level selection's loading panel: "Level 7: pick up 3 passengers ..., take them to ..."
// for the level just chosen, from the level data (LevelGoal), each time the panel is shown.
class LevelBriefing : public Component {
public:
    static void Describe(TypeBuilder<LevelBriefing>& type);

    void OnEnabled() override;
};
