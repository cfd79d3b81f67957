/*
 * Derives three sounds from the car and its body each frame. The engine and tyre loops follow
 * current values and are started only when their source has no voice, so a running loop is not
 * restarted. The squeal is a single event, latched in `squealing_` until the brakes ease off. The
 * sound switch is tested before all of them.
 */
#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"

void VehicleSounds::Describe(TypeBuilder<VehicleSounds>& type) {
    type.Field("engine", &VehicleSounds::engine)
        .Field("idleRpm", &VehicleSounds::idleRpm)
        .Field("redlineRpm", &VehicleSounds::redlineRpm)
        .Field("idlePitch", &VehicleSounds::idlePitch)
        .Field("redlinePitch", &VehicleSounds::redlinePitch)
        .Field("brakeSqueal", &VehicleSounds::brakeSqueal)
        .Field("tyres", &VehicleSounds::tyres)
        .Field("squealSpeed", &VehicleSounds::squealSpeed)
        .Field("squealBrake", &VehicleSounds::squealBrake)
        .Field("tyreGrip", &VehicleSounds::tyreGrip)
        .Field("tyreLoudest", &VehicleSounds::tyreLoudest)
        .Field("tyreVolume", &VehicleSounds::tyreVolume);
}

float VehicleSounds::PitchAt(float rpm) const {
    // An empty or reversed rev range would divide by zero or flip the scale, so the pitch stays at
    // idle. With the defaults, 2650 rpm is halfway: 1 + 1.2 * 0.5 = 1.6.
    if (redlineRpm <= idleRpm) return idlePitch;
    const float revs = std::clamp((rpm - idleRpm) / (redlineRpm - idleRpm), 0.0f, 1.0f);
    return idlePitch + (redlinePitch - idlePitch) * revs;
}

float VehicleSounds::TyreVolumeAt(float sideways) const {
    if (sideways < tyreGrip) return 0;
    // The lower bound of 0.1 gives the noise a definite start at the grip, and the divisor's floor
    // prevents division by zero. By default 5 m/s² gives 0.06, 7.5 gives 0.3 and 10 or more 0.6.
    return tyreVolume * std::clamp((sideways - tyreGrip) / std::max(tyreLoudest - tyreGrip, 0.1f), 0.1f, 1.0f);
}

void VehicleSounds::OnFrame() {
    auto* source = FindComponent<AudioSource>();
    auto* car = FindComponent<CarController>();
    auto* body = FindComponent<PhysicsBody>();
    if (!SoundEffects::on()) {
        if (source && source->voice()) source->Stop();
        ScrubTyres(0);
        return;
    }
    if (source && engine) {
        if (!source->voice()) {
            source->clip = engine;
            source->loop = true;
            source->Play();
        }
        source->SetPitch(PitchAt(car ? car->engineRpm() : idleRpm));
    }
    if (!car || !body) return;
    const Vec3 velocity = body->velocity();
    Squeal(*car, velocity.Length());
    // Sideways acceleration in a turn: the speed along the van times how fast it turns.
    const float forward = Dot(velocity, transform().forward());
    ScrubTyres(std::fabs(forward * body->angularVelocity().y));
}

void VehicleSounds::Squeal(const CarController& car, float speed) {
    const bool hard = car.brakeApplied() >= squealBrake || car.handbrakeOn();
    if (!hard) {
        squealing_ = false;
        return;
    }
    // Only a squeal that plays sets the latch: brakes already held hard still squeal once the
    // speed reaches `squealSpeed`.
    if (squealing_ || speed < squealSpeed || !brakeSqueal) return;
    squealing_ = true;
    if (auto* source = FindComponent<AudioSource>()) source->PlayOnce(brakeSqueal);
}

void VehicleSounds::ScrubTyres(float sideways) {
    auto* noise = tyres ? tyres->FindComponent<AudioSource>() : nullptr;
    if (!noise) return;
    const float volume = TyreVolumeAt(sideways);
    if (volume <= 0) {
        if (noise->voice()) noise->Stop();
        return;
    }
    noise->SetVolume(volume);
    if (!noise->voice()) {
        noise->loop = true;
        noise->Play();
    }
}
