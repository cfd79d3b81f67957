#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/CarController.h"

void VehicleSounds::Describe(TypeBuilder<VehicleSounds>& type) {
    type.Field("engine", &VehicleSounds::engine)
        .Field("crash", &VehicleSounds::crash)
        .Field("idleRpm", &VehicleSounds::idleRpm)
        .Field("redlineRpm", &VehicleSounds::redlineRpm)
        .Field("idlePitch", &VehicleSounds::idlePitch)
        .Field("redlinePitch", &VehicleSounds::redlinePitch)
        .Field("crashSpeed", &VehicleSounds::crashSpeed);
}

float VehicleSounds::PitchAt(float rpm) const {
    if (redlineRpm <= idleRpm) return idlePitch;
    const float revs = std::clamp((rpm - idleRpm) / (redlineRpm - idleRpm), 0.0f, 1.0f);
    return idlePitch + (redlinePitch - idlePitch) * revs;
}

void VehicleSounds::OnFrame() {
    auto* source = FindComponent<AudioSource>();
    if (!source || !engine) return;
    if (!SoundEffects::on()) {
        if (source->voice()) source->Stop();
        return;
    }
    if (!source->voice()) {
        source->clip = engine;
        source->loop = true;
        source->Play();
    }
    auto* car = FindComponent<CarController>();
    source->SetPitch(PitchAt(car ? car->engineRpm() : idleRpm));
}

void VehicleSounds::OnContactBegin(Collision& collision) {
    if (!crash || collision.relativeSpeed < crashSpeed || Time::time() - lastCrash_ < kCrashGap) return;
    lastCrash_ = Time::time();
    if (auto* source = FindComponent<AudioSource>()) source->PlayOnce(crash);
}
