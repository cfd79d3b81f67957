#include "hud/GUICOntroller.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "state/Preferences.h"
#include "state/Progress.h"

void GUICOntroller::Describe(TypeBuilder<GUICOntroller>& type) {
    type.Field("GamePlayButtons", &GUICOntroller::GamePlayButtons);
}

void GUICOntroller::OnCreate() { _instance = this; }

// The instance is overwritten by the next driving scene's controller; until then it must not
// point at a destroyed one.
void GUICOntroller::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void GUICOntroller::OnFirstFrame() {
    Time::SetTimeScale(1);
    MasterVolume::SetVolume(1);
    LevelComplete = false;
    GameOver = false;
    Preferences::SetInt(Progress::kMusicKey, 1);  // every level starts with the music on
}
