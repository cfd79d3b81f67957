// Game time and real time of the running engine. Game time is real time times the time scale;
// at time scale 0 game time stands still and no physics steps run.
#pragma once

class Time {
public:
    static constexpr float kPhysicsStep = 0.02f;
    // Longest frame the game is told about, so a stalled process does not jump the world.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    // Scaled seconds of this frame; the fixed step inside a physics-step callback.
    static float deltaTime();
    static float realDeltaTime();
    static float physicsStep() { return kPhysicsStep; }
    static double time();          // scaled seconds since start
    static double realTime();  // real seconds since start
    static int frameCount();
};

// The values behind Time, owned by the engine.
struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0;
    float realDeltaTime = 0;
    double time = 0;
    double realTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};
