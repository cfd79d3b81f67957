/*
 * Runs the boarding from the zone's overlap calls. Entry holds the van and enables the
 * PickUpCompleted on PassangerParent; a slow van inside raises `detected`, which sets the
 * passengers walking; once PickAll is up, a later overlap call undoes the hold and hides the zone.
 * `soundFlag` says who owns the sound: while it is true OnFrame follows the music preference,
 * while it is false OnFrame leaves the sources alone.
 */
#include "mission/VanDetection.h"

#include "hud/GUICOntroller.h"
#include "mission/MissionObjects.h"
#include "mission/PickUpCompleted.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshDrawer.h"
#include "state/Preferences.h"
#include "state/Progress.h"

using namespace Mission;

namespace {
// The held zone's marker colour, in the engine's float colour units (not bytes).
constexpr Color kHeldColor{205, 225, 207, 0};
// A reading of 1.9 starts boarding and 2 does not. Passengers already walking accept up to 3, so a
// slight roll does not stop them.
constexpr float kBoardingSpeed = 2;
}  // namespace

void VanDetection::Describe(TypeBuilder<VanDetection>& type) { type.Field("PassangerParent", &VanDetection::PassangerParent); }

// Also cleared as the zone is created: a level left during boarding must not make the next
// level's passengers walk before this zone's first frame (which comes after theirs).
void VanDetection::OnCreate() { detected = false; }

// The in-game controller leaves the music to the zone while it is there.
void VanDetection::OnEnabled() { ++GUICOntroller::pickUpZones; }
void VanDetection::OnDisabled() { --GUICOntroller::pickUpZones; }

void VanDetection::OnFirstFrame() {
    // Kept so that the release can put the marker's own colour back.
    if (auto* renderer = FindComponent<MeshDrawer>()) temp = renderer->material().color;
    detected = false;
    sideCam = FindTagged(*this, "sidecam");
    MainCam = FindTagged(*this, "MainCamera");
    sound = FindTagged(*this, "sound");
    Player = FindTagged(*this, "Player");
    mainSound = FindTagged(*this, "GameManager");
    soundFlag = true;
    set = true;
}

void VanDetection::OnFrame() {
    if (!soundFlag) return;
    auto* music = On<AudioSource>(mainSound);
    if (Preferences::GetInt(Progress::kMusicKey) == 0) {
        if (music) music->Pause();
        set = true;
    }
    // `set` means a Play is due. Without it Play would run each frame, and each call starts the
    // clip from its beginning.
    if (Preferences::GetInt(Progress::kMusicKey) == 1 && set) {
        if (music) music->Play();
        set = false;
    }
}

void VanDetection::OnOverlapBegin(Collider& other) {
    if (!other.sceneObject().HasTag("Player")) return;
    if (auto* completion = On<PickUpCompleted>(PassangerParent)) completion->SetEnabled(true);
    if (auto* renderer = FindComponent<MeshDrawer>()) renderer->material().color = kHeldColor;
    SetVanHeld(Player, true);
    SetGamePlayButtonsActive(false);
}

void VanDetection::OnOverlapStay(Collider& other) {
    if (!other.sceneObject().HasTag("Player")) return;
    auto* music = On<AudioSource>(mainSound);
    auto* arrival = On<AudioSource>(sound);
    if (!PickUpCompleted::PickAll) {
        speed = SpeedReading(Player);
        if (speed < kBoardingSpeed) {
            // Taken once per arrival, though overlap calls keep coming; clearing the flag also
            // stops OnFrame from restarting the music over the arrival sound.
            if (soundFlag) {
                if (music) music->Pause();
                if (arrival) arrival->Play();
                soundFlag = false;
            }
            SwitchCamera(sideCam, MainCam);
            // Not lowered here when the van speeds up again: the passengers check the speed for
            // themselves.
            detected = true;
        }
    }
    if (PickUpCompleted::PickAll) {
        if (!soundFlag && Preferences::GetInt(Progress::kMusicKey) == 1) {
            if (arrival) arrival->Pause();
            if (music) music->Play();
            soundFlag = true;
        }
        detected = false;
        SwitchCamera(MainCam, sideCam);
        if (auto* renderer = FindComponent<MeshDrawer>()) renderer->material().color = temp;
        SetVanHeld(Player, false);
        SetGamePlayButtonsActive(true);
        if (auto* collider = FindComponent<Collider>()) collider->SetEnabled(false);
        // No flag keeps this branch from repeating; it relies on the collider and the object being
        // turned off.
        sceneObject().SetActive(false);
    }
}
