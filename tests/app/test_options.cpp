#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, ReadsEveryOption) {
    auto r = ParseOptions({"--headless", "--data", "d", "--prefs", "p.sqlite", "--scene", "1", "--level", "-3",
                           "--frames", "2", "--fps", "30", "--log", "l.txt", "--dump", "o.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.prefsFile, "p.sqlite");
    EXPECT_EQ(r.options.scene, "1");
    EXPECT_EQ(r.options.level, -3);  // out-of-range levels may be tried
    EXPECT_EQ(r.options.frames, 2);
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.logFile, "l.txt");
    EXPECT_EQ(r.options.dumpFile, "o.json");
}

TEST(Options, ReadsRepeatedPressesTapsAndKeys) {
    auto r = ParseOptions({"--press", "Canvas/DrivoPanel/Horn@30", "--press", "a@b@2", "--tap", "640.5,-10@7", "--key",
                           "escape@5", "--key", "up@10-200"});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.options.presses.size(), 2u);
    EXPECT_EQ(r.options.presses[0].path, "Canvas/DrivoPanel/Horn");
    EXPECT_EQ(r.options.presses[0].frame, 30);
    EXPECT_EQ(r.options.presses[1].path, "a@b");  // the frame follows the last '@'
    ASSERT_EQ(r.options.taps.size(), 1u);
    EXPECT_FLOAT_EQ(r.options.taps[0].x, 640.5f);
    EXPECT_FLOAT_EQ(r.options.taps[0].y, -10);
    EXPECT_EQ(r.options.taps[0].frame, 7);
    ASSERT_EQ(r.options.keys.size(), 2u);
    EXPECT_EQ(r.options.keys[0].name, "escape");
    EXPECT_EQ(r.options.keys[0].last, 5);
    EXPECT_EQ(r.options.keys[1].first, 10);
    EXPECT_EQ(r.options.keys[1].last, 200);
}

TEST(Options, RejectsBadCommandLines) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--fps", "0"},
        {"--level", "4x"}, {"--level", "99999999999"}, {"--scene", ""},
        {"--press", "Horn"}, {"--press", "@3"}, {"--press", "Horn@0"}, {"--press", "Horn@"}, {"--tap", "10@3"},
        {"--tap", "x,1@3"}, {"--tap", "1,2,3@3"}, {"--key", "up@5-4"}, {"--key", "up@-4"}, {"--key", "up"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(ParseOptions(args).error, "");
    }
}

}  // namespace
