// How the van's collisions are felt, on the van beside its AudioSource: each new contact's impulse
// (the closing speed times the pair's reduced mass: the van's against a wall, the van's and the
// other body's against a car) is heard and felt in proportion. Below `scrapeImpulse` nothing;
// above it one of three impact sounds (light, medium, heavy), louder and lower the harder the
// hit, and a short shake of the camera that follows the van (ChaseCamera reads `shake`).
//
//   impulse  2,000 N s: a bump, the light sound at 0.3 of full volume, pitched up
//           16,000 N s and more: the heavy sound at full volume, pitched down, the largest shake
#pragma once

#include <array>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class CollisionFeel : public Component {
public:
    std::shared_ptr<AudioClip> light, medium, heavy;
    float scrapeImpulse = 2000;  // N s: softer contacts are not felt
    float hardImpulse = 16000;   // N s: the hardest a hit sounds and shakes
    float largestShake = 0.35f;  // metres the camera moves at the hardest hit
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr double kImpactGap = 0.3;  // seconds in which only a harder hit is heard again

    struct Impact {
        int variant = -1;  // 0 light, 1 medium, 2 heavy; -1: not felt
        float volume = 0, pitch = 1, shake = 0;
    };
    // What a hit of `impulse` N s sounds and shakes like.
    Impact FeelOf(float impulse) const;

    // The camera's shake now: strength in metres, already fading, and its age in seconds.
    struct Shake {
        float strength = 0, age = 0;
    };
    Shake shake() const;

    static void Describe(TypeBuilder<CollisionFeel>& type);

    void OnContactBegin(Collision& collision) override;

private:
    double lastTime_ = -1e9;
    Impact last_;
};
