#include "hud/GUICOntroller.h"

#include "platform/data/ComponentRegistry.h"

void GUICOntroller::Describe(TypeBuilder<GUICOntroller>& type) {
    type.Field("GamePlayButtons", &GUICOntroller::GamePlayButtons);
}

void GUICOntroller::Awake() { _instance = this; }

// The instance is overwritten by the next driving scene's controller; until then it must not
// point at a destroyed one.
void GUICOntroller::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GUICOntroller::Start() {
    LevelComplete = false;
    GameOver = false;
}
