/*
 * Writes the start values back one by one, handing the level record and the ads state to their own
 * reset functions. The values are repeated here by hand, so a static that is added or gets a new
 * initial value needs its line changed too.
 */
#include "app/ProcessState.h"

#include "ads/AdsComponents.h"
#include "flow/LevelsGUI.h"
#include "flow/ObjectColor.h"
#include "hud/GUICOntroller.h"
#include "hud/SaveFailureNotice.h"
#include "hud/SoundManager.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/loader/SceneLoader.h"
#include "state/LevelRecord.h"

void ResetProcessState() {
    LevelsGUI::levelNumber = 0;
    ObjectColor::col = Color{};
    ObjectColor::chosen = false;
    GUICOntroller::LevelComplete = false;
    GUICOntroller::GameOver = false;
    GUICOntroller::_instance = nullptr;
    GUICOntroller::pickUpZones = 0;
    SoundManager::_instance = Ref<SoundManager>();
    SaveFailureNotice::shownThisRun = false;
    VanDetection::detected = false;
    PickUpCompleted::PickAll = false;
    DropPointVan::vanDrop = false;
    // Starts out true, unlike the other booleans here; clearing it with them would not restore the
    // start state.
    DropPassanger::flag = true;
    LevelRecord::Reset();
    SceneLoader::beforeSwitch = nullptr;
    ResetAdsState();
}
