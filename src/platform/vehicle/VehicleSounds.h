// The vehicle package's sounds, on the van beside its CarController and an AudioSource: the
// engine's loop, pitched up with the revs from `idlePitch` at idle to `redlinePitch` at the rev
// limit, a brake squeal when
// the brakes go on hard (`squealBrake` or more, or the handbrake) above `squealSpeed`, and tyre
// noise in hard turns: the looping source on `tyres` grows loud from `tyreGrip` of sideways
// acceleration to `tyreLoudest` and stops below it. All are sound effects: the sound switch
// (SoundEffects) stops the loops and keeps the rest silent.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class VehicleSounds : public Component {
public:
    std::shared_ptr<AudioClip> engine;  // a seamless loop recorded at idle
    std::shared_ptr<AudioClip> brakeSqueal;
    Ref<SceneObject> tyres;  // carries the AudioSource of the tyre noise loop
    float squealSpeed = 8;     // m/s
    float squealBrake = 0.6f;  // brake applied, 0..1
    float tyreGrip = 5, tyreLoudest = 10;  // m/s² of sideways acceleration
    float tyreVolume = 0.6f;
    float idleRpm = 800, redlineRpm = 4500;
    float idlePitch = 1, redlinePitch = 2.2f;

    static void Describe(TypeBuilder<VehicleSounds>& type);

    void OnFrame() override;

    float PitchAt(float rpm) const;
    // The tyre noise's volume at `sideways` m/s² of sideways acceleration: 0 below the grip.
    float TyreVolumeAt(float sideways) const;

private:
    void Squeal(const class CarController& car, float speed);
    void ScrubTyres(float sideways);
    bool squealing_ = false;  // the brakes are still on hard since the last squeal
};
