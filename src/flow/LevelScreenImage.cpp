/*
 * Animates a picture's fill down and up in an endless cycle, and offers a direct way into the
 * driving scene. OnFrame keeps the cycle in max and decrement, which OnFirstFrame sets to a full,
 * draining picture.
 */
#include "flow/LevelScreenImage.h"

#include "flow/LevelsGUI.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "state/SceneRoster.h"

void LevelScreenImage::Describe(TypeBuilder<LevelScreenImage>& type) {
    type.Field("img", &LevelScreenImage::img).Operation("Level1", &LevelScreenImage::Level1);
}

void LevelScreenImage::OnFirstFrame() {
    engine().SetTimeScale(1);
    max = 1;
    decrement = false;
}

void LevelScreenImage::OnFrame() {
    if (!img) return;
    const float step = kFillPerSecond * engine().time().deltaTime;
    if (!decrement) {
        if (max > 0) max -= step;
        if (max > 0) {
            img->fillAmount = max;
        } else {
            img->fillClockwise = false;
            decrement = true;
        }
    }
    // This also runs in the frame that ends the drain, undoing its last step: 0.001 less 0.0013 is
    // -0.0003, and adding 0.0013 shows 0.001 again, so no negative fill reaches the picture.
    if (decrement && max < 1) {
        max += step;
        img->fillAmount = max;
        if (max >= 1) {
            img->fillClockwise = true;
            decrement = false;
        }
    }
}

void LevelScreenImage::Level1() {
    // No level chosen yet in this run: the driving scene would show no level at all.
    if (LevelsGUI::levelNumber == 0) LevelsGUI::levelNumber = 1;
    SceneRoster::LoadDirect(SceneRoster::kDriving);
}
