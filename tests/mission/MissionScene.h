// A small mission scene built in code: the van with its boarding path, seats and alighting group,
// the two cameras, the music and arrival sounds and the in-game controller. No physics world: the
// tests call the trigger callbacks themselves and set the van's speed reading directly.
#pragma once

#include <gtest/gtest.h>

#include "app/ProcessState.h"
#include "hud/GUICOntroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/vehicle/CarController.h"

// Tests derive from this or use it directly. The pointers refer to objects the engine owns and
// become invalid once an object is destroyed.
class MissionScene : public ::testing::Test {
protected:
    // The engine is given plain pointers to the store and the recorder. Members are destroyed in
    // reverse order, so declaring both before the engine keeps them alive until it is gone.
    MemoryPreferences prefs;
    RecordingAudio audio;
    Engine engine;
    SceneObject* van = nullptr;
    CarController* car = nullptr;
    BoxVolume* vanCollider = nullptr;
    SceneObject* path = nullptr;
    SceneObject* seats = nullptr;
    SceneObject* alighting = nullptr;
    SceneObject* sideCam = nullptr;
    SceneObject* mainCam = nullptr;
    SceneObject* buttons = nullptr;
    std::shared_ptr<AudioClip> music = std::make_shared<AudioClip>(AudioClip{"music.wav", nullptr});
    std::shared_ptr<AudioClip> arrival = std::make_shared<AudioClip>(AudioClip{"arrival.wav", nullptr});

    explicit MissionScene(int waypoints = 7) {
        // The mission code keeps static flags such as LevelComplete and GameOver. They are reset
        // before any object is built, and again in the destructor, so no test starts with
        // another's outcome.
        ResetProcessState();
        engine.SetService<PreferencesStore>(&prefs);
        engine.SetService<AudioDevice>(&audio);
        van = &Tagged("Van", "Player");
        van->Attach<PhysicsBody>();
        vanCollider = &van->Attach<BoxVolume>();
        car = &van->Attach<CarController>();
        path = &Tagged("Path", "left", &van->transform());
        // Waypoints stand 2 m apart along z, starting at 0. The default seven end at 2 * 6 = 12,
        // which is where the alighting passengers are placed.
        for (int i = 0; i < waypoints; ++i)
            engine.CreateObject("W" + std::to_string(i), &path->transform()).transform().SetLocalPosition({0, 0, 2.0f * i});
        seats = &Tagged("Seats", "Sit", &van->transform());
        // Seats are named from Seat1 and start hidden, so a visible one has been filled by the
        // code under test.
        for (int i = 0; i < 5; ++i) engine.CreateObject("Seat" + std::to_string(i + 1), &seats->transform()).SetActive(false);
        alighting = &Tagged("Alighting", "VMP", &van->transform());
        sideCam = &Tagged("SideCam", "sidecam");
        // The side camera starts off and the main one on, so a switch between them shows in both.
        sideCam->Attach<Camera>().SetEnabled(false);
        mainCam = &Tagged("MainCam", "MainCamera");
        mainCam->Attach<Camera>();
        auto& musicSource = Tagged("Music", "GameManager").Attach<AudioSource>();
        musicSource.clip = music;
        Tagged("Arrival", "sound").Attach<AudioSource>().clip = arrival;
        SceneObject& gui = engine.CreateObject("GUI");
        buttons = &engine.CreateObject("Buttons", &gui.transform());
        gui.Attach<GUICOntroller>().GamePlayButtons = Ref<SceneObject>(buttons);
    }
    ~MissionScene() override { ResetProcessState(); }

    // The returned object belongs to the engine; callers keep only its address.
    SceneObject& Tagged(const std::string& name, const std::string& tag, Transform* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.SetTag(tag);
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }
    bool Enabled(SceneObject* camera) { return camera->FindComponent<Camera>()->enabled(); }
    int Plays(const std::string& clip) { return audio.CountPlays(clip); }
    // Counts pause events over the whole test, not whether the clip is paused now.
    int Pauses(const std::string& clip) {
        int n = 0;
        for (auto& e : audio.events()) n += e.action == "pause" && e.clip == clip;
        return n;
    }
};
