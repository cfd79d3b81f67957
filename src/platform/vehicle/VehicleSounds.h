// The vehicle package's sounds, on the van beside its CarController and an AudioSource: the
// engine's loop, pitched up with the revs from `idlePitch` at idle to `redlinePitch` at the rev
// limit, and a crash sound when the van hits something at `crashSpeed` or more. Both are sound
// effects: the sound switch (SoundEffects) stops the loop and keeps the crash silent.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class VehicleSounds : public Component {
public:
    std::shared_ptr<AudioClip> engine;  // a seamless loop recorded at idle
    std::shared_ptr<AudioClip> crash;
    float idleRpm = 800, redlineRpm = 4500;
    float idlePitch = 1, redlinePitch = 2.2f;
    float crashSpeed = 4;  // m/s of closing speed
    static constexpr double kCrashGap = 0.5;  // seconds between two crash sounds

    static void Describe(TypeBuilder<VehicleSounds>& type);

    void OnFrame() override;
    void OnContactBegin(Collision& collision) override;

    float PitchAt(float rpm) const;

private:
    double lastCrash_ = -1e9;
};
