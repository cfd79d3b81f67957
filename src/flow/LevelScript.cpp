/*
 * Draws the legacy level menu and handles its presses in the same calls, since a Button both draws
 * itself and reports a press. Each GUI pass works out the scale afresh, sets it as the matrix,
 * then draws the background and one button or lock per level. A press goes to StartLevel, which
 * stores the level before it requests the scene.
 */
#include "flow/LevelScript.h"

#include <cmath>
#include <string>

#include "flow/LevelsGUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/os/OsServices.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/GuiStyle.h"
#include "state/Preferences.h"
#include "state/Progress.h"
#include "state/SceneRoster.h"

void LevelScript::Describe(TypeBuilder<LevelScript>& type) {
    type.Field("native_width", &LevelScript::native_width)
        .Field("native_height", &LevelScript::native_height)
        .Field("BackgroundText", &LevelScript::BackgroundText)
        .Field("BackgroundR", &LevelScript::BackgroundR)
        .Field("lock1", &LevelScript::lock1);
    for (int level = 1; level <= kLevels; ++level) {
        // Scene names count from 1 and the arrays from 0, so "button12T" fills entry 11. Level 1
        // has no lock name because its button is drawn without a check.
        type.ArrayEntry("button" + std::to_string(level) + "T", &LevelScript::buttonT, level - 1);
        type.ArrayEntry("button" + std::to_string(level) + "R", &LevelScript::buttonR, level - 1);
        if (level > 1) type.ArrayEntry("lockR" + std::to_string(level), &LevelScript::lockR, level - 1);
    }
}

void LevelScript::OnFirstFrame() { Preferences::SetInt(Progress::LevelKey(1), 1); }

void LevelScript::StartLevel(int level) {
    LevelsGUI::levelNumber = level;
    SceneRoster::LoadDirect(SceneRoster::kLegacy);
}

void LevelScript::OnGuiPass() {
    auto* gui = engine().service<ImmediateGui>();
    auto* os = engine().service<OsServices>();
    if (!gui || !os) return;
    // A reference size of 0 (or less) in the scene data would scale the menu to infinity.
    const bool sizeValid = native_width > 0 && native_height > 0 && std::isfinite(native_width) && std::isfinite(native_height);
    // This code runs every GUI pass, so the flag keeps a bad size from filling the log.
    if (!sizeValid && !warnedSize_) {
        Log::Warning("LevelScript: reference size " + std::to_string(native_width) + " x " + std::to_string(native_height) +
                     " is not positive; laid out at 1280 x 800");
        warnedSize_ = true;
    }
    // Each axis has its own scale: a 1920 x 1000 screen with a 1280 x 800 reference gives 1.5 and
    // 1.25. If either side of the reference is bad, both are replaced.
    wX = static_cast<float>(os->screenWidth()) / (sizeValid ? native_width : GuiMatrix::kReferenceWidth);
    hY = static_cast<float>(os->screenHeight()) / (sizeValid ? native_height : GuiMatrix::kReferenceHeight);
    gui->SetMatrix(GuiMatrix{wX, hY});

    gui->Box(BackgroundR, "", &BackgroundText);
    if (gui->Button(buttonR[0], "", &buttonT[0])) StartLevel(1);
    for (int level = 2; level <= kLevels; ++level) {
        // A level is open only if its key holds its own number: level 5 needs a stored 5, and any
        // other value draws the lock.
        if (Preferences::GetInt(Progress::LevelKey(level)) != level) gui->Box(lockR[level - 1], "", &lock1);
        else if (gui->Button(buttonR[level - 1], "", &buttonT[level - 1])) StartLevel(level);
    }
}
