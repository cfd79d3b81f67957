/*
 * Checks how ParseOptions turns a list of arguments, without the program's name, into options or
 * an error. An empty error means the line was accepted, so the tests that read fields assert that
 * first. The others feed tables of command lines through the parser and look at the error alone,
 * in two of them word for word. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, ReadsEveryOption) {
    // The level's value starts with a dash as option names do, and must still be taken as a value.
    auto r = ParseOptions({"--headless", "--data", "d", "--prefs", "p.sqlite", "--scene", "1", "--level", "-3",
                           "--frames", "2", "--fps", "30", "--log", "l.txt", "--dump", "o.json", "--window",
                           "2400x1080", "--fixed-step"});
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
    EXPECT_EQ(r.options.windowWidth, 2400);
    EXPECT_EQ(r.options.windowHeight, 1080);
    EXPECT_TRUE(r.options.fixedStep);
    EXPECT_FALSE(ParseOptions({}).options.fixedStep);  // window runs keep real time unless asked
    EXPECT_DOUBLE_EQ(ParseOptions({"--autopilot", "--autopilot-slowdown", "2.5"}).options.autopilotSlowdown, 2.5);
    // Render scale runs from 0.25 to 1, and its default is the top of that range.
    EXPECT_DOUBLE_EQ(ParseOptions({"--render-scale", "0.5"}).options.renderScale, 0.5);
    EXPECT_DOUBLE_EQ(ParseOptions({}).options.renderScale, 1);
}

TEST(Options, ReadsRepeatedPressesTapsAndKeys) {
    // Presses, taps and keys go into separate lists, each in the order given, so an option that
    // may be repeated adds an entry where others would be refused as given twice.
    auto r = ParseOptions({"--press", "Canvas/DrivoPanel/Horn@30", "--press", "a@b@2", "--tap", "640.5,-10@7", "--key",
                           "escape@5", "--key", "up@10-200"});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.options.presses.size(), 2u);
    EXPECT_EQ(r.options.presses[0].path, "Canvas/DrivoPanel/Horn");
    EXPECT_EQ(r.options.presses[0].frame, 30);
    EXPECT_EQ(r.options.presses[1].path, "a@b");  // the frame follows the last '@'
    ASSERT_EQ(r.options.taps.size(), 1u);
    EXPECT_FLOAT_EQ(r.options.taps[0].x, 640.5f);
    // Tap coordinates may be fractions and may be negative; only the frame has to be a whole
    // number from 1.
    EXPECT_FLOAT_EQ(r.options.taps[0].y, -10);
    EXPECT_EQ(r.options.taps[0].frame, 7);
    ASSERT_EQ(r.options.keys.size(), 2u);
    EXPECT_EQ(r.options.keys[0].name, "escape");
    // A key with a single frame is held for that frame alone, so its last frame is the 5 it was
    // given; a range such as 10-200 includes both ends.
    EXPECT_EQ(r.options.keys[0].last, 5);
    EXPECT_EQ(r.options.keys[1].first, 10);
    EXPECT_EQ(r.options.keys[1].last, 200);
}

TEST(Options, RejectsBadCommandLines) {
    // Each line breaks one rule: an unknown option, a missing value, a number that is negative,
    // zero, not a number, followed by a letter or too large for a 32-bit int, and an empty scene
    // name. Presses need both a path and a frame, and frames count from 1, so Horn@0 fails. A tap
    // takes exactly two coordinates, and a key's range may not run backwards or lack its first
    // frame.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--fps", "0"},
        {"--level", "4x"}, {"--level", "99999999999"}, {"--scene", ""},
        {"--press", "Horn"}, {"--press", "@3"}, {"--press", "Horn@0"}, {"--press", "Horn@"}, {"--tap", "10@3"},
        {"--tap", "x,1@3"}, {"--tap", "1,2,3@3"}, {"--key", "up@5-4"}, {"--key", "up@-4"}, {"--key", "up"},
    };
    for (const auto& args : bad) {
        // The trace names the failing line; some have a single argument, so the second is read
        // only when there is one.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(ParseOptions(args).error, "");
    }
}

TEST(Options, ReadsTheDeviceAndAdsSdkOptions) {
    auto r = ParseOptions({"--network", "none", "--network-at", "600:lan", "--network-at", "900:carrier",
                           "--ads-test-mode", "0", "--ad-network-errors", "0.25", "--ad-internal-errors", "0.1",
                           "--ad-show-failures", "0.5", "--ad-init", "timeout", "--ad-throttle", "3",
                           "--ad-banner-refresh-s", "0", "--ad-network-check-ms", "50", "--ad-pauses-game",
                           "--ad-thread-check", "0", "--consent", "non-personalised"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    ASSERT_EQ(o.networkChanges.size(), 2u);
    EXPECT_EQ(o.networkChanges[0].frame, 600);
    EXPECT_EQ(o.networkChanges[0].network, "lan");
    EXPECT_EQ(o.networkChanges[1].network, "carrier");
    // The field is an optional, so this holds only when the option was given and is off; an unset
    // one would not compare equal to false.
    EXPECT_EQ(o.adsTestMode, false);
    EXPECT_DOUBLE_EQ(o.adNetworkErrors, 0.25);
    EXPECT_DOUBLE_EQ(o.adShowFailures, 0.5);
    EXPECT_EQ(o.adInit, "timeout");
    EXPECT_EQ(o.adThrottle, 3);
    EXPECT_EQ(o.adBannerRefreshS, 0);
    EXPECT_EQ(o.adNetworkCheckMs, 50);
    EXPECT_TRUE(o.adPausesGame);
    EXPECT_FALSE(o.adThreadCheck);
    EXPECT_EQ(o.consent, "non-personalised");
    EXPECT_FALSE(ParseOptions({}).options.adsTestMode.has_value());  // the template decides
}

TEST(Options, SaysWhatEachBadValueShouldBe) {
    // A message names the option, what it accepts and the whole value as typed, even when just one
    // part is wrong: x:lan has a bad frame and 6:wifi a bad network, and both get the same text.
    // Several values lie just beyond a limit, such as 1.5 for a fraction that ends at 1.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--ad-fill", "1.5"}, "--ad-fill expects a fraction from 0 to 1, not '1.5'"},
        {{"--autopilot-slowdown", "0.5"}, "--autopilot-slowdown expects a number from 1 to 20, not '0.5'"},
        {{"--render-scale", "1.5"}, "--render-scale expects a number from 0.25 to 1, not '1.5'"},
        {{"--frames", "x"}, "--frames expects an integer from 0 to 2147483647, not 'x'"},
        {{"--network-at", "600"}, "--network-at expects FRAME:none|carrier|lan, not '600'"},
        {{"--network-at", "x:lan"}, "--network-at expects FRAME:none|carrier|lan, not 'x:lan'"},
        {{"--network-at", "6:wifi"}, "--network-at expects FRAME:none|carrier|lan, not '6:wifi'"},
        {{"--network", "wifi"}, "--network expects one of none, carrier, lan, not 'wifi'"},
        {{"--ad-init", "slow"}, "--ad-init expects one of ready, fail, timeout, not 'slow'"},
        {{"--consent", "yes"}, "--consent expects one of ask, personalised, non-personalised, not 'yes'"},
        {{"--ads-test-mode", "2"}, "--ads-test-mode expects an integer from 0 to 1, not '2'"},
        {{"--window", "1024"}, "--window expects WIDTHxHEIGHT (pixels, 64 to 16384 each), not '1024'"},
        {{"--window", "1024x0"}, "--window expects WIDTHxHEIGHT (pixels, 64 to 16384 each), not '1024x0'"},
        {{"--window", "x768"}, "--window expects WIDTHxHEIGHT (pixels, 64 to 16384 each), not 'x768'"},
    };
    // The text is compared whole, so a change to a range or to the wording has to be made here
    // too.
    for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error, error);
}

// What would otherwise be ignored or silently replaced: a key the game does not react to, input
// after the last frame, an option without the one it needs, a value given twice.
TEST(Options, RefusesWhatTheRunWouldIgnore) {
    // Key names must match exactly, capitals included. Presses, taps and keys count frames from 1,
    // so with 600 frames the last usable one is 600; for a key held over a range its last frame
    // decides. The limit applies wherever --frames stands on the line, as the tap placed before it
    // shows, so it can be checked only once all arguments are read.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--key", "bogus@5"}, "--key: no key 'bogus' (the keys are up, down, left, right, w, a, s, d, space, j, "
                               "escape, ac back)"},
        {{"--key", "Escape@5"}, "--key: no key 'Escape' (the keys are up, down, left, right, w, a, s, d, space, j, "
                                "escape, ac back)"},
        {{"--key", "esc@5"}, "--key: no key 'esc' (the keys are up, down, left, right, w, a, s, d, space, j, "
                             "escape, ac back)"},
        {{"--frames", "600", "--press", "GUI/HUD/InGamePanel/Pause@601"},
         "--press GUI/HUD/InGamePanel/Pause@601: frame 601 lies past the run's 600 frames (--frames)"},
        {{"--tap", "10,20@31", "--frames", "30"}, "--tap 10,20@31: frame 31 lies past the run's 30 frames (--frames)"},
        {{"--frames", "30", "--key", "up@1-31"}, "--key up@1-31: frame 31 lies past the run's 30 frames (--frames)"},
        {{"--frames", "30", "--network-at", "30:lan"},
         "--network-at 30:lan: frame 30 lies past the run's 30 frames (--frames)"},  // counted from 0
        {{"--chain"}, "--chain needs --autopilot"},
        {{"--linger", "200"}, "--linger needs --autopilot"},
        {{"--autopilot", "--chain-rounds", "3"}, "--chain-rounds needs --chain"},
        {{"--autopilot", "--chain", "--chain-rounds", "0"}, "--chain-rounds expects an integer from 1 to 1000, not '0'"},
        {{"--scene", "1", "--scene", "Main"}, "--scene is given twice; it takes one value"},
        {{"--frames", "1", "--level", "2", "--frames", "2"}, "--frames is given twice; it takes one value"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error, error);

    // The first line sits right on the limits: frame 30 of 30 for input, and 29 for the network
    // change, which counts from 0.
    const std::vector<std::vector<std::string>> fine = {
        {"--frames", "30", "--press", "A@30", "--tap", "1,2@30", "--key", "up@1-30", "--network-at", "29:none"},
        {"--key", "ac back@3", "--key", "space@1-900"},  // no --frames: any frame
        {"--autopilot", "--chain", "--chain-rounds", "3", "--linger", "10"},
        {"--headless", "--autopilot", "--headless"},  // a flag twice says the same thing
    };
    for (const auto& args : fine) EXPECT_EQ(ParseOptions(args).error, "") << args[0] << " " << args[1];
    // Without --chain-rounds a chain runs one round.
    EXPECT_EQ(ParseOptions({"--autopilot", "--chain", "--chain-rounds", "3"}).options.chainRounds, 3);
    EXPECT_EQ(ParseOptions({"--autopilot", "--chain"}).options.chainRounds, 1);
}

}  // namespace
