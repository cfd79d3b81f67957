/*
 * Finishes the level when the van comes to rest in the drop zone. Objects are looked up by tag at
 * the first frame; the overlap callback then holds the van and, once it is slow enough, runs the
 * finish. The static vanDrop keeps that from repeating and tells the alighting passengers to walk,
 * while a sequence activates them one by one.
 */
#include "mission/DropPointVan.h"

#include "flow/LevelsGUI.h"
#include "mission/MissionObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshDrawer.h"
#include "state/LevelRecord.h"

using namespace Mission;

namespace {
// In units of SpeedReading, three times m/s, so 3 means 1 m/s.
constexpr float kDropSpeed = 3;
constexpr double kSecondsBetweenPassengers = 2;
}  // namespace

void DropPointVan::Describe(TypeBuilder<DropPointVan>&) {}

const std::vector<int>& DropPointVan::AlightingOrder(int level) {
    static const std::vector<int> kOrders[15] = {{0, 1}, {0, 1, 2}, {0, 1}, {2, 3, 5}, {4}, {2}, {0, 1}, {1, 2},
                                                 {0, 3}, {1},       {0, 1}, {0, 1},    {0, 1}, {1, 2}, {0, 3}};
    static const std::vector<int> kNone;
    return level >= 1 && level <= 15 ? kOrders[level - 1] : kNone;
}

void DropPointVan::OnFirstFrame() {
    sound = FindTagged(*this, "sound");
    // The flag is static and outlives a level; left set, it would block the next drop.
    vanDrop = false;
    Pessangers = FindTagged(*this, "VMP");
    player = FindTagged(*this, "Player");
    sideCam = FindTagged(*this, "sidecam");
    mainCam = FindTagged(*this, "MainCamera");
    mainSound = FindTagged(*this, "GameManager");
    soundFLag = true;
}

void DropPointVan::OnOverlapStay(Collider& other) {
    speed = SpeedReading(player);
    if (!other.sceneObject().HasTag("Player")) return;
    SetVanHeld(player, true);
    SetGamePlayButtonsActive(false);
    // A van that enters too fast is already held by now, and later steps repeat this test.
    if (speed > kDropSpeed || vanDrop) return;

    if (auto* renderer = FindComponent<MeshDrawer>()) renderer->SetEnabled(false);
    if (soundFLag) {
        if (auto* music = On<AudioSource>(mainSound)) music->Pause();
        if (auto* arrival = On<AudioSource>(sound)) arrival->Play();
        soundFLag = false;
    }
    SwitchCamera(sideCam, mainCam);
    LevelRecord::RecordWin(LevelsGUI::levelNumber);  // the unlock, with the level's time and stars
    StartSequence(MovePessangers());
    vanDrop = true;
}

Sequence DropPointVan::MovePessangers() {
    const std::vector<int>& order = AlightingOrder(LevelsGUI::levelNumber);
    for (size_t i = 0; i < order.size(); ++i) {
        // No wait precedes the first: level 4 shows child 2 at once, child 3 after 2 s and child 5
        // after 4 s.
        if (i > 0) co_await WaitGame(kSecondsBetweenPassengers);
        Transform* passenger = Pessangers ? Pessangers->transform().GetChild(order[i]) : nullptr;
        if (passenger) passenger->sceneObject().SetActive(true);
        else Log::Warning("DropPointVan: the alighting group has no child " + std::to_string(order[i]));
    }
}
