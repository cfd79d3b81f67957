// The ads on screen, checked from outside as a player sees them: the native banner and the game's
// own cross-promotion on the pause menu and the level-complete panel, nothing of the game under
// a shown banner on three screen shapes, the reward button of a run that starts on the main
// menu, and the question whether ads may be personalised.
#include <vector>

#include "RunnerFixture.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

using nlohmann::json;

// Online the pause menu opens 3.5 s after the press, once its interstitial (open for 2 s) is over.
constexpr const char* kPaused = "--scene 1 --level 1 --frames 600 --press GUI/HUD/InGamePanel/Pause@300";

bool ActiveInTree(const json& dump, const std::string& path) {
    return dump["byPath"].contains(path) && dump["byPath"][path]["activeInTree"] == true;
}

std::vector<std::string> Pictures(const json& dump, const std::string& path) {
    std::vector<std::string> sprites;
    for (auto& o : dump["objects"]) {  // in tree order
        if (o["path"].get<std::string>().rfind(path + "/", 0) != 0) continue;
        for (auto& c : o["components"])
            if (c["type"] == "Image" && c["sprite"].is_string()) sprites.push_back(c["sprite"]);
    }
    return sprites;
}

using AdsOnScreen = RunnerTest;

TEST_F(AdsOnScreen, ThePauseMenuShowsTheNativeBannerBesideTheCrossPromotionBannerAndResumingShowsTheBanner) {
    const std::string log = (dir / "log.txt").string();
    json paused = DumpOf(std::string(kPaused) + " --tap 1130,675@580 --log " + log);
    EXPECT_EQ(paused["ads"]["native"]["shown"], true);
    EXPECT_EQ(paused["ads"]["native"]["position"], 5);  // the pause menu's corner: bottom-right
    EXPECT_EQ(paused["ads"]["native"]["rect"], json({980, 550, 300, 250}));
    EXPECT_EQ(paused["ads"]["native"]["background"], json({950, 535, 330, 265}));
    EXPECT_EQ(paused["ads"]["banner"]["shown"], false);
    EXPECT_TRUE(ActiveInTree(paused, "AdsController/CPBanner"));
    EXPECT_FALSE(ActiveInTree(paused, "AdsController/CPNative"));
    EXPECT_NE(Read(log).find("Nativebanner ad opening."), std::string::npos) << Read(log);  // the tap on it

    json resumed = DumpOf(std::string(kPaused) + " --press GUI/HUD/PausePanel/Box/Resume@580");
    EXPECT_EQ(resumed["ads"]["banner"]["shown"], true);
    EXPECT_EQ(resumed["ads"]["native"]["shown"], false);
    EXPECT_FALSE(ActiveInTree(resumed, "AdsController/CPBanner"));
}

bool Overlap(const json& a, const json& b) {
    auto v = [](const json& r, int i) { return r[i].get<float>(); };
    return v(a, 0) < v(b, 0) + v(b, 2) && v(b, 0) < v(a, 0) + v(a, 2) && v(a, 1) < v(b, 1) + v(b, 3) &&
           v(b, 1) < v(a, 1) + v(a, 3);
}

// The rectangles of the ads on screen: the SDK's views with their backgrounds, and the game's own.
std::vector<json> AdRects(const json& dump) {
    std::vector<json> rects;
    for (const char* slot : {"banner", "native"}) {
        const json& s = dump["ads"][slot];
        if (s.is_null() || s["shown"] != true) continue;
        rects.push_back(s["rect"]);
        if (!s["background"].is_null()) rects.push_back(s["background"]);
    }
    for (const char* promotion : {"AdsController/CPBanner", "AdsController/CPNative"})
        if (ActiveInTree(dump, promotion)) rects.push_back(dump["byPath"][promotion]["rect"]);
    return rects;
}

// No button, text or minimap of the game intersects an ad on screen, and at least one ad is shown.
void ExpectNothingUnderTheAds(const json& dump) {
    const std::vector<json> ads = AdRects(dump);
    EXPECT_FALSE(ads.empty());
    int checked = 0;
    for (auto& [path, o] : dump["byPath"].items()) {
        if (o["activeInTree"] != true || !o.contains("rect") || o["rect"].is_null()) continue;
        if (path.rfind("AdsController/", 0) == 0) continue;  // the ads themselves
        bool held = false;
        for (auto& c : o["components"])
            held = held || (c["enabled"] == true && (c["type"] == "Button" || c["type"] == "Text" ||
                                                     c["type"] == "Minimap" || c["type"] == "HoldButton"));
        if (!held) continue;
        ++checked;
        for (const json& ad : ads) EXPECT_FALSE(Overlap(o["rect"], ad)) << path << " " << o["rect"] << " under " << ad;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(AdsOnScreen, TheLevelCompletePanelShowsTheNativeBannerOnceItsButtonsUnlock) {
    // The buttons unlock 7 s after it opens; the narrowest of the three screen shapes.
    json won = DumpOf("--scene 1 --level 1 --autopilot --linger 480 --window 1024x768");
    ASSERT_TRUE(ActiveInTree(won, "GUI/HUD/LevelCompletePanel"));
    EXPECT_EQ(won["ads"]["native"]["shown"], true);
    EXPECT_EQ(won["ads"]["native"]["position"], 4);  // its corner: bottom-left
    EXPECT_EQ(won["ads"]["banner"]["shown"], false);
    EXPECT_TRUE(ActiveInTree(won, "AdsController/CPBanner"));
    ExpectNothingUnderTheAds(won);
}

// Where SDK ads cannot be shown, both cross-promotion objects stand in, change their game every
// 3 s of real time while the game is paused, and a tap opens the game on display.
TEST_F(AdsOnScreen, WithoutSdkAdsBothCrossPromotionObjectsStandInRotateAndOpenTheirStorePages) {
    const std::vector<std::string> firstGame = {"textures/cp_city_bus_title.png", "textures/cp_city_bus_1.png",
                                                "textures/cp_city_bus_2.png", "textures/cp_city_bus_3.png"};
    const std::vector<std::string> secondGame = {"textures/cp_tow_truck_title.png", "textures/cp_tow_truck_1.png",
                                                 "textures/cp_tow_truck_2.png", "textures/cp_tow_truck_3.png"};
    // Ads switched off, the pause menu opens at once; a failed SDK start still runs the pause's
    // ad step (3.5 s).
    const struct {
        const char* why;
        std::string options;
        int menuOpen;
    } cases[] = {{"ads switched off", "", 300}, {"SDK start-up failed", " --ad-init fail", 510}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(dir / "prefs.sqlite");
        if (c.options.empty()) SqlitePreferences((dir / "prefs.sqlite").string()).SetInt("isAdsPlay", 1);
        const std::string paused = "--scene 1 --level 1 --press GUI/HUD/InGamePanel/Pause@300" + c.options;
        json shown = DumpOf(paused + " --frames " + std::to_string(c.menuOpen + 60));
        EXPECT_TRUE(ActiveInTree(shown, "AdsController/CPBanner"));
        EXPECT_TRUE(ActiveInTree(shown, "AdsController/CPNative"));
        EXPECT_EQ(shown["ads"]["native"]["shown"], false);
        EXPECT_EQ(Pictures(shown, "AdsController/CPBanner"), firstGame);
        EXPECT_EQ(Pictures(shown, "AdsController/CPNative"), std::vector<std::string>{"textures/cp_native_city_bus.png"});

        const int later = c.menuOpen + 200;
        json next = DumpOf(paused + " --frames " + std::to_string(later) + " --tap 640,30@" + std::to_string(later - 10));
        EXPECT_EQ(next["timeScale"], 0);
        EXPECT_EQ(Pictures(next, "AdsController/CPBanner"), secondGame);
        EXPECT_EQ(Pictures(next, "AdsController/CPNative"), std::vector<std::string>{"textures/cp_native_tow_truck.png"});
        EXPECT_EQ(next["urlsOpened"], json({"https://play.google.com/store/apps/details?id=com.shuttlerun.towtruck"}));
    }
    std::filesystem::remove(dir / "prefs.sqlite");
    json offline = DumpOf("--scene 1 --level 1 --network none --frames 400 --press GUI/HUD/InGamePanel/Pause@300");
    EXPECT_FALSE(ActiveInTree(offline, "AdsController/CPBanner"));
    EXPECT_FALSE(ActiveInTree(offline, "AdsController/CPNative"));
    EXPECT_EQ(offline["ads"]["native"]["shown"], false);
}

TEST_F(AdsOnScreen, NoButtonTextOrMinimapSitsUnderAShownBannerOnAnyScreenShape) {
    const char* screens[] = {"--scene 0 --frames 150", "--frames 400", "--scene 1 --level 1 --frames 150", kPaused};
    for (const char* shape : {"1280x800", "1024x768", "2400x1080"}) {
        for (const char* screen : screens) {
            SCOPED_TRACE(std::string(shape) + " " + screen);
            ExpectNothingUnderTheAds(DumpOf(std::string(screen) + " --window " + shape));
        }
    }
}

TEST_F(AdsOnScreen, WatchVideoOnAMainMenuOpenedDirectlyPaysTheRewardOnce) {
    const std::string log = (dir / "log.txt").string();
    ASSERT_EQ(Run("--scene Main --network lan --frames 700 --press Canvas/MainPanel/WatchVideo@300 --log " + log), 0)
        << Output();
    const std::string text = Read(log);
    const size_t loaded = text.find("Reward ad loaded.");
    const size_t paid = text.find("User earned Reward ad reward: 10");
    ASSERT_NE(loaded, std::string::npos) << text;
    ASSERT_NE(paid, std::string::npos) << text;
    EXPECT_LT(loaded, paid);
    EXPECT_EQ(text.find("User earned Reward ad reward:", paid + 1), std::string::npos) << text;
}

// The consent dialog: asked on a store with no answer, the answer stored and given to the ads SDK
// (its log line says which), asked again only from AD CHOICES; the back key answers
// non-personalised; runs that do not ask give the stored answer.
TEST_F(AdsOnScreen, TheConsentDialogAsksOnceStoresTheAnswerAndTellsTheAdsSdk) {
    const std::string log = (dir / "log.txt").string();
    const std::string menu = "--scene Main --frames 60 --log " + log;
    auto asking = [&](const json& dump) { return ActiveInTree(dump, "Canvas/ConsentPanel"); };
    auto sdkSaid = [&](const char* line) { return Read(log).find(line) != std::string::npos; };

    json plain = DumpOf(menu);  // headless and not asked to ask
    EXPECT_FALSE(asking(plain));
    EXPECT_EQ(plain["ads"]["personalised"], false);
    EXPECT_TRUE(sdkSaid("Ads SDK: ads are not personalised"));

    json asked = DumpOf(menu + " --consent ask");
    EXPECT_TRUE(asking(asked));
    EXPECT_FALSE(asked["prefs"].contains("AdsConsent"));
    EXPECT_EQ(asked["ads"]["personalised"], false);  // until the player answers

    json answered = DumpOf(menu + " --consent ask --press Canvas/ConsentPanel/Box/Privacy@20 "
                                  "--press Canvas/ConsentPanel/Box/Personalised@40");
    EXPECT_FALSE(asking(answered));
    EXPECT_EQ(answered["prefs"]["AdsConsent"], 2);
    EXPECT_EQ(answered["ads"]["personalised"], true);
    EXPECT_TRUE(sdkSaid("Ads SDK: ads are personalised"));
    EXPECT_EQ(answered["urlsOpened"], json({"https://www.shuttlerun.example/privacy"}));

    json next = DumpOf(menu + " --consent ask");  // answered: not asked again, and the answer holds
    EXPECT_FALSE(asking(next));
    EXPECT_EQ(next["ads"]["personalised"], true);
    EXPECT_TRUE(sdkSaid("Ads SDK: ads are personalised"));
    EXPECT_FALSE(sdkSaid("Ads SDK: ads are not personalised"));

    json changed = DumpOf(menu + " --press Canvas/MainPanel/AdChoices@10 --key escape@30");
    EXPECT_FALSE(asking(changed));
    EXPECT_FALSE(ActiveInTree(changed, "Canvas/QuitPanel"));  // the back key answered, and only that
    EXPECT_EQ(changed["prefs"]["AdsConsent"], 1);
    EXPECT_EQ(changed["ads"]["personalised"], false);

    json forced = DumpOf(menu + " --consent personalised");  // for this run only
    EXPECT_EQ(forced["ads"]["personalised"], true);
    EXPECT_EQ(forced["prefs"]["AdsConsent"], 1);
}

}  // namespace
