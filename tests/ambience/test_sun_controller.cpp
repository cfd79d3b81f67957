// The day-and-night clock: hours, sun angles, intensity, glow and night lights.
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/SunController.h"
#include "platform/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SunScene : ::testing::Test {
    Engine engine;
    Light* light = nullptr;
    SunController* clock = nullptr;
    std::shared_ptr<Material> windows = std::make_shared<Material>();
    SceneObject* lamps[2] = {};

    // Builds the scene; the clock's OnCreate runs on the first frame's set-up.
    void Build(float hour, float speed, float intensity = 1, int lampCount = 2, bool withSun = true) {
        // Without a sun, light stays null and the clock's sun reference stays unset.
        if (withSun) {
            SceneObject& sun = engine.CreateObject("Sun");
            sun.transform().SetEulerAngles({50, 30, 0});
            light = &sun.Attach<Light>();
            light->intensity = intensity;
        }
        // lampCount may be at most 2, the size of lamps. The lamps start switched off, so a lit
        // one was lit by the clock.
        for (int i = 0; i < lampCount; ++i) {
            lamps[i] = &engine.CreateObject("Lamp" + std::to_string(i));
            lamps[i]->SetActive(false);
        }
        SceneObject& holder = engine.CreateObject("Clock");
        clock = &holder.Attach<SunController>();
        clock->time = hour;
        clock->speed = speed;
        clock->toChange = windows;
        if (withSun) clock->sun = Ref<Light>(light);
        for (int i = 0; i < lampCount; ++i) clock->nightlights.emplace_back(lamps[i]);
        // Called by hand once the fields are set, so that creation sees the sun assigned above.
        // Tests can then check the stored values without running a frame.
        clock->OnCreate();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    bool Glowing() const { return windows->IsKeywordEnabled("_EMISSION"); }
};

// No frame runs here: the heading 30 and the pitch 50 come straight from the sun's Euler angles
// {50, 30, 0}.
TEST_F(SunScene, CreationKeepsTheSunsHeadingAndStrength) {
    Build(12, 0, 0.8f);
    EXPECT_NEAR(clock->awakeY, 30, 0.01f);
    EXPECT_NEAR(clock->sunX, 50, 0.01f);
    EXPECT_FLOAT_EQ(clock->sunIntensity, 0.8f);
    EXPECT_FALSE(Glowing());
}

TEST_F(SunScene, HourDecidesDayOrNightAndTheSunsAngle) {
    struct Case {
        // The hours sit close to both changes: 5.5 is night and 5.6 day, 17.9 is day and 18 itself
        // already night.
        float hour;
        bool night;
    } cases[] = {{0, true}, {5.5f, true}, {5.6f, false}, {12, false}, {17.9f, false}, {18, true}, {23.9f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        Engine fresh;
        SceneObject& sun = fresh.CreateObject("Sun");
        Light& l = sun.Attach<Light>();
        SceneObject& lamp = fresh.CreateObject("Lamp");
        // The lamp starts in the opposite state, so the single frame has to switch it in every
        // case and a clock that does nothing fails.
        lamp.SetActive(!c.night);
        auto material = std::make_shared<Material>();
        auto& sc = fresh.CreateObject("Clock").Attach<SunController>();
        sc.speed = 0;  // the clock stands: the hour is exactly the case's
        sc.time = c.hour;
        sc.sun = Ref<Light>(&l);
        sc.toChange = material;
        sc.nightlights.emplace_back(&lamp);
        fresh.RunFrame(kFrame);
        EXPECT_EQ(lamp.activeFlag(), c.night);
        EXPECT_EQ(material->IsKeywordEnabled("_EMISSION"), c.night);
        // The sun turns 15 degrees an hour and the angle is compared unwrapped: noon gives -(180 +
        // 90) = -270, and 23.9 gives -448.5.
        EXPECT_NEAR(sc.sunX, -(c.hour * 15 + 90), 1e-3f);
        // The light goes where the hour says: down at noon, along the horizon at 6 and 18.
        Vec3 towardGround = sun.transform().forward();
        // At noon the sine is that of 90 degrees, so y is -1, straight down; at midnight it is +1.
        EXPECT_NEAR(towardGround.y, -std::sin((c.hour - 6) * 15 * 3.14159265f / 180), 1e-3f);
    }
}

TEST_F(SunScene, NightLightsSwitchOnlyAtTheChangeAndAllTogether) {
    Build(17.95f, 1);  // 1 game hour per second: 18 comes after 3 frames
    Frames(1);
    EXPECT_FALSE(lamps[0]->activeFlag());
    // Four frames in all bring the clock to about 18.017, clear of any rounding at exactly 18.
    Frames(3);
    EXPECT_TRUE(lamps[0]->activeFlag());
    EXPECT_TRUE(lamps[1]->activeFlag());
    lamps[1]->SetActive(false);  // only the first light decides
    // It is still night and the first lamp is already lit, so no change is due and the second lamp
    // stays as it was left.
    Frames(5);
    EXPECT_FALSE(lamps[1]->activeFlag());
}

TEST_F(SunScene, ClockWrapsToTheRemainderForwardsAndBackwards) {
    Build(23.9f, 24);  // 0.4 hours per frame
    // 23.9 + 0.4 = 24.3, which wraps to 0.3 and not to 0.
    Frames(1);
    EXPECT_NEAR(clock->time, 0.3f, 1e-3f);
    clock->speed = -60;  // one hour back per frame
    // 0.3 - 1 = -0.7, which wraps to 23.3.
    Frames(1);
    EXPECT_NEAR(clock->time, 23.3f, 1e-3f);
    // A hundred hours backwards cross midnight four times, and the time must stay in the range
    // from 0 up to but not including 24.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        ASSERT_GE(clock->time, 0);
        ASSERT_LT(clock->time, 24);
    }
}

TEST_F(SunScene, IntensitySettlesAtTheSunsOwnStrengthAndHalfOfItAtNight) {
    for (float start : {1.0f, 0.8f, 1.5f}) {
        SCOPED_TRACE(start);
        Engine fresh;
        Light& l = fresh.CreateObject("Sun").Attach<Light>();
        l.intensity = start;
        auto& sc = fresh.CreateObject("Clock").Attach<SunController>();
        sc.sun = Ref<Light>(&l);
        sc.time = 12;
        // The strength must be set before this call, since it is the base for both the day and the
        // night value.
        sc.OnCreate();
        for (int i = 0; i < 600; ++i) fresh.RunFrame(kFrame);  // 10 s: hour 12 + 50 = 14, day
        EXPECT_NEAR(l.intensity, start, 1e-4f);
        // At 5 hours a second the 23 frames that follow end near 21.9, so it is night throughout.
        // A start of 0.8 must settle at 0.4 and still be 0.4 after the further 20 frames.
        sc.time = 20;
        for (int i = 0; i < 3; ++i) fresh.RunFrame(kFrame);
        EXPECT_NEAR(l.intensity, 0.5f * start, 1e-4f);  // within a few frames, and never compounding
        for (int i = 0; i < 20; ++i) fresh.RunFrame(kFrame);
        EXPECT_NEAR(l.intensity, 0.5f * start, 1e-4f);
    }
}

TEST_F(SunScene, RunsWithoutSunOrNightLights) {
    Build(17, 5, 1, /*lampCount=*/0, /*withSun=*/false);
    // Two seconds at 5 hours a second go from 17 to 3, past both nightfall and midnight, so the
    // change to night happens with no lamp to ask.
    Frames(120);
    EXPECT_TRUE(std::isfinite(clock->time));
    // The material is optional too, and is taken away while the clock is running.
    clock->toChange = nullptr;
    Frames(10);
}

TEST_F(SunScene, StandsStillAtTimeScaleZero) {
    Build(10, 5);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(clock->time, 10);
    // The time scale is static and would carry over into later tests. The check above is an
    // EXPECT, so this reset is reached even when it fails.
    Time::SetTimeScale(1);
}

}  // namespace
