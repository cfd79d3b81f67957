// The --dump snapshot refuses a number that is not finite, naming the object and the field.
#include <cmath>
#include <limits>

#include "../support/GameFixture.h"
#include "flow/LevelsGUI.h"

namespace {

using Snapshot = GameFixture;

TEST_F(Snapshot, ANumberThatIsNotFiniteStopsTheSnapshotNamingTheObjectAndField) {
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    Frames(1);
    // This first snapshot must pass, so that the exception below can only come from the NaN
    // written next.
    EXPECT_NO_THROW(game.Snapshot());
    Find("Levels/StartPoints/startPoint3")->transform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    try {
        game.Snapshot();
        // Reached only when nothing was thrown; an exception of another type escapes the handler
        // and fails the test too.
        FAIL() << "a NaN position was written";
    } catch (const NonFiniteValue& e) {
        EXPECT_NE(std::string(e.what()).find("'Levels/StartPoints/startPoint3' field 'position'"), std::string::npos) << e.what();
    }
}

TEST_F(Snapshot, AStoredKeyThatIsNotUtf8IsWrittenEscaped) {
    // The literal is split because a hex escape takes in every hex digit after it, so "\xff2"
    // would be one escape.
    game.prefs().SetInt("Level\xff" "2", 2);
    game.prefs().SetInt("caf\xc3\xa9", 1);
    game.prefs().SetInt("\xc0\xaf", 3);  // an overlong '/'
    std::string text;
    ASSERT_NO_THROW(text = game.Snapshot().dump());
    auto prefs = nlohmann::json::parse(text)["prefs"];
    // Only the invalid byte is escaped.
    EXPECT_EQ(prefs["Level\\xFF2"], 2);
    EXPECT_EQ(prefs["caf\xc3\xa9"], 1);
    EXPECT_EQ(prefs["\\xC0\\xAF"], 3);
}

}  // namespace
