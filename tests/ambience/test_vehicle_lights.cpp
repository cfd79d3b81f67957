// The van's and the traffic's lamps as the --dump snapshot shows them: head and tail lights on at
// night and off by day (following the sun's night glow), brake lights while braking, reversing
// lights while backing up.
#include <map>
#include <string>

#include "../support/GameFixture.h"
#include "ambience/SunController.h"
#include "flow/LevelsGUI.h"

namespace {

struct VehicleLamps : GameFixture {
    VehicleLamps() {
        LevelsGUI::levelNumber = 1;
        EXPECT_TRUE(game.LoadScene("1"));
        Frames(2);
    }
    // Every vehicle's "lights" in the snapshot, by path.
    std::map<std::string, nlohmann::json> Lamps() {
        std::map<std::string, nlohmann::json> lamps;
        const nlohmann::json snapshot = game.Snapshot();
        for (const auto& object : snapshot["objects"])
            for (const auto& component : object["components"])
                if (component.contains("lights")) lamps[object["path"]] = component["lights"];
        return lamps;
    }
    void SetHour(float hour) {
        game.engine().FindFirstOfType<SunController>()->time = hour;
        Frames(2);
    }
    void Drive(float pedal, int frames) {
        game.input().SetAxis("Vertical", pedal);
        Frames(frames);
    }
};

TEST_F(VehicleLamps, HeadAndTailLightsShineAtNightAndBrakeAndReversingLightsFollowThePedals) {
    auto lamps = Lamps();
    ASSERT_EQ(lamps.size(), 31u) << "the van and thirty traffic cars";
    for (const auto& [path, lit] : lamps) {
        EXPECT_FALSE(lit["head"]) << path << " by day";
        EXPECT_FALSE(lit["tail"]) << path << " by day";
    }
    SetHour(21);
    for (const auto& [path, lit] : Lamps()) {
        EXPECT_TRUE(lit["head"]) << path << " at night";
        EXPECT_TRUE(lit["tail"]) << path << " at night";
    }
    SetHour(10);
    EXPECT_FALSE(Lamps()["Van"]["head"]) << "off again by day";

    EXPECT_FALSE(Lamps()["Van"]["brake"]);
    Drive(1, 90);
    EXPECT_FALSE(Lamps()["Van"]["brake"]) << "under way";
    Drive(-1, 10);
    EXPECT_TRUE(Lamps()["Van"]["brake"]) << "braking";
    EXPECT_FALSE(Lamps()["Van"]["reverse"]);
    Drive(0, 5);
    EXPECT_FALSE(Lamps()["Van"]["brake"]) << "the pedal let go";
    Drive(-1, 240);  // to a stop, then backing up on the same pedal
    EXPECT_TRUE(Lamps()["Van"]["reverse"]) << "reversing";
    EXPECT_FALSE(Lamps()["Van"]["brake"]) << "the pedal drives backwards now";
}

}  // namespace
