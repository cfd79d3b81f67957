// The driving scene with the van parked off the road: every traffic car keeps moving round its
// loop, nothing in the scene turns non-finite, and the day passes through night and back with the
// street lamps lit from hour 18. Five minutes of game time (a whole day) by default, to keep the
// suite fast; SR_TRAFFIC_SOAK_SECONDS=600 runs the ten-minute soak. A shorter share of it
// (SR_SOAK_SHARE) runs the clock faster, so the day still passes.
#include <cmath>
#include <cstdlib>
#include <map>

#include "../support/GameFixture.h"
#include "../support/SoakShare.h"
#include "ambience/AICarScript.h"
#include "ambience/SunController.h"
#include "flow/LevelsGUI.h"
#include "platform/physics/PhysicsBody.h"

namespace {

struct TrafficSoak : GameFixture {};

TEST_F(TrafficSoak, CarsKeepGoingRoundThroughADayAndANight) {
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    Frames(1);
    SceneObject* van = Find("Van");
    van->FindComponent<PhysicsBody>()->SetKinematic(true);
    van->transform().SetPosition({-105, 0.3f, 0});  // in the car park, off every road

    std::vector<AICarScript*> cars;
    game.engine().activeScene().ForEachObject([&](SceneObject& o) {
        if (auto* car = o.FindComponent<AICarScript>()) cars.push_back(car);
    });
    ASSERT_EQ(cars.size(), 30u);
    auto* clock = Find("Town/DayAndNight")->FindComponent<SunController>();
    SceneObject* lamp = Find("Town/StreetLamps/Lamp1/Light");
    const float startHour = clock->time;

    std::map<AICarScript*, float> slowFor;
    std::map<AICarScript*, int> nodesReached;
    std::map<AICarScript*, int> lastNode;
    float longestSlow = 0;
    bool sawNight = false, sawDayAgain = false;
    constexpr int kFps = 20;  // the physics still steps every 0.02 s
    const char* seconds = std::getenv("SR_TRAFFIC_SOAK_SECONDS");
    const int fullSeconds = seconds ? std::max(60, std::atoi(seconds)) : 300;
    const int kSeconds = static_cast<int>(std::lround(fullSeconds * SoakShare()));
    clock->speed *= static_cast<float>(fullSeconds) / static_cast<float>(kSeconds);
    for (int frame = 1; frame <= kFps * kSeconds; ++frame) {
        game.RunFrames(1, 1.0f / kFps);
        if (frame % 2 != 0) continue;  // ten samples a second
        for (AICarScript* car : cars) {
            float speed = car->FindComponent<PhysicsBody>()->velocity().Length();
            slowFor[car] = speed < 1 ? slowFor[car] + 0.1f : 0;
            if (frame > kFps * 5) longestSlow = std::max(longestSlow, slowFor[car]);
            if (car->currentPathObj != lastNode[car]) ++nodesReached[car];
            lastNode[car] = car->currentPathObj;
        }
        float hour = clock->time;
        bool night = SunController::IsNight(hour);
        ASSERT_EQ(lamp->activeFlag(), night) << "hour " << hour;
        if (night) sawNight = true;
        if (sawNight && !night) sawDayAgain = true;
        if (frame % (kFps * 30) == 0) {
            ASSERT_NO_THROW(game.Snapshot()) << "at " << frame / kFps << " s";
        }
    }
    EXPECT_LE(longestSlow, 5.0f) << "a car stood still";
    for (AICarScript* car : cars) EXPECT_GT(nodesReached[car], kSeconds / 10) << car->sceneObject().Path() << " did not go round";
    EXPECT_TRUE(sawNight);
    EXPECT_TRUE(sawDayAgain);
    EXPECT_NE(clock->time, startHour);
}

}  // namespace
