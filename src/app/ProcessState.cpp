#include "app/ProcessState.h"

#include "flow/LevelsGUI.h"
#include "platform/loader/SceneLoader.h"

void ResetProcessState() {
    LevelsGUI::levelNumber = 0;
    SceneLoader::beforeSwitch = nullptr;
}
