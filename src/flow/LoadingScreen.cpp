/*
 * Moves the start-up bar forward on a timer and requests the main menu once it is far enough. The
 * slider itself holds the progress: each frame reads its value, adds a step and tests the result.
 */
#include "flow/LoadingScreen.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/os/OsServices.h"
#include "platform/ui/Slider.h"
#include "state/SceneRoster.h"

void LoadingScreen::Describe(TypeBuilder<LoadingScreen>& type) { type.Field("_Slider", &LoadingScreen::_Slider); }

void LoadingScreen::OnFirstFrame() {
    engine().SetTimeScale(1);
    if (auto* os = engine().service<OsServices>()) os->SetSleepTimeout(OsServices::kNeverSleep);
    if (_Slider) _Slider->SetValue(0);
    else Log::Info("Slider not found plz in camera script");
}

void LoadingScreen::OnFrame() {
    if (!_Slider) {
        Log::Info("Slider not found");
        return;
    }
    // At 0.3 per second the bar reaches 0.9 after about 3 s. The clamp limits a single very long
    // frame to one full bar.
    _Slider->SetValue(_Slider->value + std::clamp(kFillPerSecond * engine().time().deltaTime, 0.0f, 1.0f));
    if (_Slider->value < kSwitchAt) return;
    if (!switchRequested_) {
        char line[80];
        std::snprintf(line, sizeof line, "Start-up screen done at %.2f s of game time: opening the main menu",
                      engine().time().time);
        Log::Info(line);
        // Guards only the log line; the scene request below is repeated regardless.
        switchRequested_ = true;
    }
    SceneRoster::LoadDirect(SceneRoster::kMainBuildIndex);
}
