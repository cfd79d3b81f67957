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

TEST(Options, RejectsBadCommandLines) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--fps", "0"},
        {"--level", "4x"}, {"--level", "99999999999"}, {"--scene", ""},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(ParseOptions(args).error, "");
    }
}

}  // namespace
