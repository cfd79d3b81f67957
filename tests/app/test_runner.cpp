// shuttle-run as people and outside checks use it: exit codes and the snapshot.
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "RunnerFixture.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

// A start point and a level number go in on the command line; what comes out is a JSON snapshot of
// the scene after two frames. That is long enough for the level choice to show and too short for
// the van to travel.
TEST_F(RunnerTest, DumpShowsTheSelectedLevelAloneAndTheVanOnItsStartPoint) {
    ASSERT_EQ(Run("--scene 1 --level 4 --frames 2 --dump " + (dir / "out.json").string()), 0) << Output();
    std::ifstream in(dir / "out.json");
    auto dump = nlohmann::json::parse(in);
    // Indexing by path lets the checks name an object directly. A path that is absent from the
    // dump yields a null value, which equals neither true nor false, so a missing object fails the
    // comparison instead of passing as inactive.
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"]) byPath[o["path"]] = o;
    // With level 4 chosen, k = 4 must be active and the other fourteen must be explicitly
    // inactive, so a level left switched on beside it is caught.
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(byPath["Levels/Lev" + std::to_string(k)]["active"], k == 4) << k;
    EXPECT_EQ(byPath["Van"]["tag"], "Player");
    for (int axis = 0; axis < 3; ++axis) {  // placed there, then settled on its wheels
        EXPECT_NEAR(byPath["Van"]["position"][axis].get<float>(),
                    byPath["Levels/StartPoints/startPoint1"]["position"][axis].get<float>(), 0.05f);
        EXPECT_NEAR(byPath["Van"]["eulerAngles"][axis].get<float>(),
                    byPath["Levels/StartPoints/startPoint1"]["eulerAngles"][axis].get<float>(), 1.0f);
    }
    // A level's key holds its own number once that level is open. Level 1 is open from the start,
    // so a fresh store already shows 1 here.
    EXPECT_EQ(dump["prefs"]["Level1"], 1);
}

TEST_F(RunnerTest, TheAutopilotWinsLevelOneAndExitsWithThreeWhenALevelIsNotWon) {
    // No --frames is given, so the run ends through the autopilot's win, and exit code 0 stands
    // for that win.
    ASSERT_EQ(Run("--scene 1 --level 1 --autopilot --dump " + (dir / "won.json").string()), 0) << Output();
    EXPECT_NE(Output().find("Autopilot: passengers are boarding"), std::string::npos);
    EXPECT_NE(Output().find("Autopilot: the first passenger stepped out: level complete"), std::string::npos);
    std::ifstream in(dir / "won.json");
    // The win of level 1 shows up as the key of the next level: Level2 holds 2.
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["Level2"], 2);

    // The same level with a limit of 60 frames, which at 60 frames a second is far less than the
    // drive takes. Code 3 keeps "not won" apart from bad options (2) and bad data (1).
    EXPECT_EQ(Run("--scene 1 --level 1 --autopilot --frames 60"), 3);  // not finished in a second
    EXPECT_NE(Output().find("not finished in 60 frames"), std::string::npos);
}

TEST_F(RunnerTest, LingeringAfterTheWinShowsTheLevelCompletePanelInTheDump) {
    // --linger keeps the run going for 120 frames after the win, which is 2 s. Without it the
    // snapshot would be taken before the panel and the sound had settled into the state checked
    // below.
    ASSERT_EQ(Run("--scene 1 --level 1 --autopilot --linger 120 --dump " + (dir / "d.json").string()), 0) << Output();
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"]) byPath[o["path"]] = o;
    EXPECT_EQ(byPath["GUI/HUD/LevelCompletePanel"]["activeInTree"], true);
    EXPECT_EQ(byPath["GUI/HUD/InGamePanel"]["activeInTree"], false);
    EXPECT_EQ(byPath["GUI/HUD/GamePlayButtons/DrivoPanel"]["activeInTree"], false);
    // The level-complete state mutes the sound but lets time run on, unlike the pause menu, where
    // volume and time scale are both 0.
    EXPECT_EQ(dump["masterVolume"], 0);
    EXPECT_EQ(dump["timeScale"], 1);
    EXPECT_EQ(dump["camera"], "Van/SideCamera");  // the drop's view stays until the level is left
    EXPECT_EQ(dump["mission"]["DropPointVan.vanDrop"], true);
    EXPECT_EQ(dump["mission"]["GUICOntroller._instance"], "GUI");
    EXPECT_EQ(dump["mission"]["SoundManager._instance"], "SoundManager");
    EXPECT_EQ(dump["clipPlays"]["sounds/arrival.wav"], 2);  // at the pick-up and at the drop
    // Checks that the list is there, even if empty. A missing key would read as null, which is not
    // an array.
    EXPECT_TRUE(dump["urlsOpened"].is_array());
    // Starts false so that a missing object, an empty component list or a panel without a Button
    // fails the check. The flag turns true when a Button says outright that it is not
    // interactable.
    bool lockedNext = false;
    for (auto& c : byPath["GUI/HUD/LevelCompletePanel/Box/Next"]["components"])
        if (c["type"] == "Button") lockedNext = c["interactable"] == false;
    EXPECT_TRUE(lockedNext);  // 2 s after the panel opened, its ad step is still under way
    // Same pattern as above: the side camera named in the dump is not enough, since the chase
    // camera could still be enabled beside it.
    bool chaseCameraOff = false;
    for (auto& c : byPath["Van/ChaseCamera"]["components"])
        if (c["type"] == "Camera") chaseCameraOff = c["enabled"] == false;
    EXPECT_TRUE(chaseCameraOff);
}

// The in-game buttons pressed from the command line, through the same touch path as a finger.
TEST_F(RunnerTest, PressedButtonsPauseHonkAndLeaveTheLevel) {
    // Offline the pause menu opens at once; online it follows the interstitial, 3.5 s later.
    auto offline = DumpOf("--scene 1 --level 1 --network none --frames 40 --press GUI/HUD/InGamePanel/Pause@30");
    // The press lands on frame 30 of 40, so the panel has ten frames to open.
    EXPECT_EQ(offline["byPath"]["GUI/HUD/PausePanel"]["activeInTree"], true);
    EXPECT_EQ(offline["timeScale"], 0);
    EXPECT_EQ(offline["masterVolume"], 0);
    // The run ends 100 frames after the press, about 1.7 s, which is inside the 3.5 s wait. The
    // loading screen must therefore still be up and the pause panel still closed.
    auto pausing = DumpOf("--scene 1 --level 1 --frames 400 --press GUI/HUD/InGamePanel/Pause@300");
    EXPECT_EQ(pausing["byPath"]["GUI/HUD/PausePanel"]["activeInTree"], false);
    EXPECT_EQ(pausing["byPath"]["AdsController/LoadingScreen"]["activeInTree"], true);
    // Now 220 frames follow the press, about 3.7 s. The wait takes 210 of them, so the margin is
    // ten frames; a longer wait in the game needs a larger --frames here.
    auto paused = DumpOf("--scene 1 --level 1 --frames 520 --press GUI/HUD/InGamePanel/Pause@300");
    EXPECT_EQ(paused["byPath"]["GUI/HUD/PausePanel"]["activeInTree"], true);
    EXPECT_EQ(paused["byPath"]["AdsController/LoadingScreen"]["activeInTree"], false);
    auto resumed = DumpOf("--scene 1 --level 1 --network none --frames 60 --press GUI/HUD/InGamePanel/Pause@30 "
                          "--press GUI/HUD/PausePanel/Box/Resume@40");
    // Resume is pressed while the time scale is 0, so this also shows that touches are handled
    // while game time stands still. Time scale and volume must both come back to 1.
    EXPECT_EQ(resumed["byPath"]["GUI/HUD/InGamePanel"]["activeInTree"], true);
    EXPECT_EQ(resumed["timeScale"], 1);
    EXPECT_EQ(resumed["masterVolume"], 1);

    // Two presses ten frames apart must count as two plays, which shows that the second touch is
    // taken as a new press and not as the first one held.
    auto honked = DumpOf("--scene 1 --level 1 --frames 40 --press GUI/HUD/InGamePanel/Horn@10 "
                         "--press GUI/HUD/InGamePanel/Horn@20");
    EXPECT_EQ(honked["clipPlays"]["sounds/horn.wav"], 2);

    // Main menu from the pause menu leaves through the loader; until the scene is in the data the
    // log names it and the run exits 1.
    int code = Run("--scene 1 --level 1 --network none --frames 120 --press GUI/HUD/InGamePanel/Pause@30 "
                   "--press GUI/HUD/PausePanel/Box/MainMenu@40");
    // Two outcomes are accepted: exit code 1 with the scene's name in the output, or 0. Any other
    // code, such as 2 or 3, fails in the else branch.
    if (code == 1) EXPECT_NE(Output().find("'Main'"), std::string::npos) << Output();
    else EXPECT_EQ(code, 0) << Output();
}

TEST_F(RunnerTest, TheLogShowsTheAdsStartUpAndEverySlotLoading) {
    // Both runs below write to this same path. The last check depends on the second run replacing
    // the file, because the first run's text contains the line that must be absent.
    std::string log = (dir / "log.txt").string();
    ASSERT_EQ(Run("--scene 1 --level 1 --frames 300 --log " + log), 0) << Output();
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The search is case-sensitive, so "Nativebanner ad loaded." does not satisfy the search for
    // "Banner ad loaded."; the two slots are told apart by that capital letter.
    for (const char* line : {"Initialization complete.", "Banner ad loaded.", "Nativebanner ad loaded.",
                             "Reward ad loaded."})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Both interstitial slots log the same text, so one search cannot tell whether one or two
    // loaded. The second search starts just past the first hit and must find another.
    size_t first = text.find("Interstitial ad loaded.");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("Interstitial ad loaded.", first + 1), std::string::npos);  // both slots

    // Offline: no slot loads.
    ASSERT_EQ(Run("--scene 1 --level 1 --frames 300 --network none --log " + log), 0) << Output();
    std::ifstream offline(log);
    std::string offlineText(std::istreambuf_iterator<char>(offline), {});
    EXPECT_EQ(offlineText.find("Banner ad loaded."), std::string::npos) << offlineText;
}

// A finger in the garage's drag corner logs "Inside" on every frame it is down: in the log file,
// at debug level, and not on the terminal.
TEST_F(RunnerTest, TheGarageDragIsLoggedAtDebugLevelToTheLogFileOnly) {
    std::string log = (dir / "log.txt").string();
    // The run begins at launch, so the tap waits until frame 390, well after the 3 s start-up
    // screen (180 frames), and the ten frames left give the drag time to log.
    ASSERT_EQ(Run("--network none --frames 400 --tap 40,760@390 --log " + log), 0) << Output();
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("[debug] Inside"), std::string::npos) << text;
    EXPECT_EQ(Output().find("Inside"), std::string::npos) << Output();
    // Without this check, a run that printed nothing at all would pass the one above.
    EXPECT_NE(Output().find("[info] "), std::string::npos) << "the other lines still reach the terminal";
}

TEST_F(RunnerTest, ARunThatStartsOfflineLoadsItsAdsOnceTheNetworkComesBack) {
    std::string log = (dir / "log.txt").string();
    // The network returns at frame 600 and 300 frames follow. That is the same span in which the
    // online run of the log test is expected to load its slots.
    ASSERT_EQ(Run("--scene 1 --level 1 --frames 900 --network none --network-at 600:lan --log " + log), 0) << Output();
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    size_t online = text.find("Network: lan from frame 600");
    ASSERT_NE(online, std::string::npos) << text;
    // The first hit in the whole log must also be the first hit after the network line, so nothing
    // loaded earlier. If the text is missing altogether both searches give npos and compare equal,
    // which is why the next line asks for a real hit.
    EXPECT_EQ(text.find("Reward ad loaded."), text.find("Reward ad loaded.", online)) << text;
    EXPECT_NE(text.find("Reward ad loaded.", online), std::string::npos) << text;
    EXPECT_NE(text.find("Banner ad loaded.", online), std::string::npos) << text;
}

TEST_F(RunnerTest, TheMainMenuRewardButtonPaysOnceAfterTheNetworkComesBack) {
    std::string log = (dir / "log.txt").string();
    // The press comes 100 frames after the network returns, which gives the reward ad time to
    // load, and the remaining 700 frames let it play through to the payment.
    ASSERT_EQ(Run("--frames 1400 --network none --network-at 600:lan --press Canvas/MainPanel/WatchVideo@700 --log " + log),
              0) << Output();
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    size_t online = text.find("Network: lan from frame 600");
    ASSERT_NE(online, std::string::npos) << text;
    size_t loaded = text.find("Reward ad loaded.");
    // If the ad never loaded, loaded is npos, the largest size_t, and this comparison would still
    // hold. The later check that paid lies beyond loaded fails in that case.
    EXPECT_GT(loaded, online) << text;
    size_t paid = text.find("User earned Reward ad reward:");
    ASSERT_NE(paid, std::string::npos) << text;
    EXPECT_GT(paid, loaded) << text;
    // Starts one character past the first payment, so a second payment from the same press would
    // be found.
    EXPECT_EQ(text.find("User earned Reward ad reward:", paid + 1), std::string::npos) << text;
}

TEST_F(RunnerTest, WithTestModeOffTheDeviceExclusionRuleDecidesFromTheDevice) {
    // This run and the next differ in --ads-test-mode 0 alone; device model and API level are the
    // same, so any difference in the output comes from that switch.
    ASSERT_EQ(Run("--scene 1 --level 1 --frames 60 --ads-test-mode 0 --api-level 27 --device-model SM-J260F"), 0) << Output();
    EXPECT_NE(Output().find("This device shows no ads: SM-J260F, API level 27"), std::string::npos) << Output();
    ASSERT_EQ(Run("--scene 1 --level 1 --frames 60 --api-level 27 --device-model SM-J260F"), 0) << Output();  // test mode: level text empty
    // This relies on Output() holding the latest run's text, since the run before it printed this
    // very line.
    EXPECT_EQ(Output().find("This device shows no ads"), std::string::npos) << Output();
}

// Bad options exit with 2 (with the usage line), bad data and paths that cannot be written with 1;
// each names what is wrong. A store that cannot be opened is no reason to stop.
TEST_F(RunnerTest, BadOptionsAndBadPathsExitWithTheirCodeAndSaySo) {
    const fs::path data = dir / "data", oddData = dir / "odd-data", prefsFolder = dir / "prefs-folder";
    fs::create_directories(data / "scenes");
    // The roster names the scenes that are broken below, so that a run gets past the name lookup
    // and reaches the file with the problem.
    std::ofstream(data / "roster.json") << R"({"scenes": ["A", "F", "Link", "Huge", "Cube", "Old"]})";
    std::ofstream(data / "A.scene.json") << "";  // beside scenes/, where no scene is looked for
    // Opening a pipe for reading blocks until a writer appears, and there is none here. The
    // program has to look at the file type first, or this case would hang instead of failing.
    ASSERT_EQ(mkfifo((data / "scenes" / "F.scene.json").c_str(), 0600), 0);
    fs::create_directories(oddData);
    // 1e400 fits the JSON grammar but exceeds the range of a double, about 1.8e308. The expected
    // answer is the same as for text that is not JSON.
    std::ofstream(oddData / "roster.json") << R"({"scenes": ["A"], "version": 1e400})";
    fs::create_directories(prefsFolder);
    // The game's data with a picture the ads controller's template names missing, or not a picture.
    const fs::path noPicture = dir / "no-picture", badPicture = dir / "bad-picture";
    // Two full copies of the game's data, so that one picture can be damaged in each while the
    // source folder stays untouched and everything else in the copy still loads.
    for (const fs::path& copy : {noPicture, badPicture}) fs::copy(SR_SOURCE_DIR "/data", copy, fs::copy_options::recursive);
    fs::remove(noPicture / "textures" / "ad_background.png");
    // Opening for output empties the copied picture before the text goes in. The temporary stream
    // is destroyed at the end of the statement, so the file is complete before any run reads it.
    std::ofstream(badPicture / "textures" / "ad_background.png") << "not a picture";
    // Hostile scene data: a link out of the folder, a file over the size limit, a mesh name that is
    // no mesh, a model file of another glTF version.
    fs::create_directories(data / "models");
    // The content is a plain empty scene, so the location outside the data folder is left as the
    // one reason to refuse it.
    std::ofstream(dir / "outside.scene.json") << R"({"objects": []})";
    fs::create_symlink(dir / "outside.scene.json", data / "scenes" / "Link.scene.json");
    { std::ofstream(data / "scenes" / "Huge.scene.json"); }
    // 8u << 20 is 8388608 bytes, the 8 MiB limit itself; one more gives the 8388609 that the
    // expected message quotes. resize_file needs an existing file, hence the empty one made just
    // before.
    fs::resize_file(data / "scenes" / "Huge.scene.json", (8u << 20) + 1);  // sparse
    std::ofstream(data / "scenes" / "Cube.scene.json")
        << R"({"objects": [{"name": "C", "components": [{"type": "MeshDrawer", "mesh": "cube"}]}]})";
    // Unlike "cube", this mesh names a model file that exists, so the complaint must come from the
    // version inside the file and still point at the scene's own entry.
    std::ofstream(data / "scenes" / "Old.scene.json")
        << R"({"objects": [{"name": "C", "components": [{"type": "MeshDrawer", "mesh": "models/old.gltf"}]}]})";
    std::ofstream(data / "models" / "old.gltf") << R"({"asset": {"version": "1.0"}})";
    // The spaces at both ends matter, because the rows paste this directly in front of "--scene".
    const std::string at = " --data " + data.string() + " ";
    // One row is one run. To add a case, give the options, the exit code and a piece of text the
    // output must contain.
    const struct {
        std::string args;
        // The two --log rows differ on purpose. A path in a missing folder cannot be opened and
        // counts as a bad option, 2; /dev/full opens normally and refuses the writes, so the
        // problem appears during the run and gives 1.
        int exitCode;
        // Matched as a substring, so a row may stop before a part that varies, such as a temporary
        // path. The build index of twenty nines is larger than 64 bits can hold and must still be
        // quoted digit for digit.
        std::string message;
    } cases[] = {
        {"--frames nine", 2, "--frames expects an integer from 0 to 2147483647, not 'nine'"},
        {"--nonsense", 2, "unknown option '--nonsense'"},
        {"--frames 1 --scene", 2, "--scene needs a value"},
        {"--scene 1 --frames 9 --key bogus@5", 2, "--key: no key 'bogus'"},
        {"--scene 1 --frames 9 --key Escape@5", 2, "--key: no key 'Escape'"},
        {"--scene 1 --frames 9 --press GUI/HUD/InGamePanel/Pause@10", 2,
         "--press GUI/HUD/InGamePanel/Pause@10: frame 10 lies past the run's 9 frames (--frames)"},
        {"--scene 1 --frames 9 --chain", 2, "--chain needs --autopilot"},
        {"--scene 1 --frames 9 --linger 5", 2, "--linger needs --autopilot"},
        {"--scene 1 --scene Main --frames 9", 2, "--scene is given twice; it takes one value"},
        {"--scene 99999999999999999999 --frames 1", 1, "No scene has build index 99999999999999999999"},
        {"--scene 4000 --frames 1", 1, "No scene has build index 4000"},
        {"--scene Nowhere --frames 1", 1, "roster.json: /scenes: no scene named 'Nowhere'"},
        {at + "--scene A --frames 1", 1, "scenes/A.scene.json: /: cannot read the file (no such file)"},
        {at + "--scene F --frames 1", 1, "scenes/F.scene.json: /: cannot read the file (is not a regular file)"},
        {at + "--scene Link --frames 1", 1, "scenes/Link.scene.json: /: cannot read the file (leads outside the data folder)"},
        {at + "--scene Huge --frames 1", 1,
         "scenes/Huge.scene.json: /: cannot read the file (is 8388609 bytes, over the 8 MiB a data file may hold)"},
        {at + "--scene Cube --frames 1", 1,
         "scenes/Cube.scene.json: /objects/0/components/0/mesh: expected a built-in mesh (box, sphere, cylinder, capsule, "
         "plane) or a model file of the data folder (.glb, .gltf), not 'cube'"},
        {at + "--scene Old --frames 1", 1,
         "scenes/Old.scene.json: /objects/0/components/0/mesh: 'models/old.gltf': asset.version: '1.0' is not supported"},
        {"--data " + (dir / "nowhere").string(), 1, "roster.json: /: cannot read the file (no such file)"},
        {"--data " + oddData.string(), 1, "roster.json: /: not valid JSON"},
        {"--data " + noPicture.string() + " --scene 1 --frames 5", 1,
         "resources/AdsController.json: /object/components/0/tex: 'textures/ad_background.png': no such file"},
        {"--data " + badPicture.string() + " --scene 1 --frames 5", 1,
         "resources/AdsController.json: /object/components/0/tex: 'textures/ad_background.png' is not a picture"},
        {"--scene 1 --frames 1 --dump /dev/full", 1, "cannot write the snapshot '/dev/full'"},
        {"--scene 1 --frames 1 --dump " + (dir / "none" / "out.json").string(), 1, "cannot write the snapshot"},
        {"--scene 1 --frames 60 --log /dev/full", 1, "cannot write the log file '/dev/full'"},
        {"--scene 1 --frames 1 --log " + (dir / "none" / "out.log").string(), 2, "cannot write the log file"},
    };
    for (const auto& c : cases) {
        // Adds the row's options to any failure inside the loop, since all rows share the same two
        // checks.
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Run(c.args), c.exitCode) << Output();
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    }
    EXPECT_EQ(Run("--frames nine"), 2);
    EXPECT_NE(Output().find("usage: shuttle-run"), std::string::npos);

    // --prefs naming a folder: the folder stays as it was and the level is played unsaved; with
    // nothing won there is no progress to lose.
    EXPECT_EQ(RunWithPrefs(prefsFolder.string(), "--scene 1 --frames 1"), 0) << Output();
    EXPECT_NE(Output().find("progress cannot be saved"), std::string::npos) << Output();
    EXPECT_TRUE(fs::is_directory(prefsFolder));
    // Looks beside the folder, not inside it: a store set aside under a name with ".corrupt-"
    // would appear here, and a folder given by mistake must not be treated that way.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// A win whose unlock could not be saved is no clean exit: 4 and one line, whether the store met a
// lock, a full disk or could not be opened at all. Where outcomes meet, bad data (1) and a level
// not won (3) come first. One case a test, so that they run side by side.
enum class Store { Locked, Full, Folder };
struct UnsavedRun {
    // Also becomes the test's name suffix, so it has to be unique and made of letters and digits.
    const char* name;
    // Selects the obstacle: Locked holds a write lock from a second connection, Full asks the
    // fixture for a full disk, and Folder passes a directory as the store's path.
    Store store;
    std::string args;
    int exitCode;
    std::string message;  // "{prefs}" stands for the store's path; empty: no line about progress
};
// GoogleTest finds this by argument-dependent lookup. Without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const UnsavedRun& run, std::ostream* out) { *out << run.name; }

// Messages that end in a newline also pin the end of the line, so nothing may follow the path. The
// last row shows two outcomes meeting: the snapshot's failure decides the code, 1, and the line
// about progress is still printed.
const UnsavedRun kUnsavedRuns[] = {
    {"LockedBeyondTheBusyTimeout", Store::Locked, "--scene 1 --level 1 --autopilot", 4,
     "shuttle-run: won, but progress could not be saved: Level2, Best1, Stars1 could not be written to {prefs}\n"},
    {"FullDisk", Store::Full, "--scene 1 --level 1 --autopilot", 4,
     "shuttle-run: won, but progress could not be saved: Level2, Best1, Stars1 could not be written to {prefs}\n"},
    {"MemoryOnly", Store::Folder, "--scene 1 --level 1 --autopilot", 4,
     "shuttle-run: won, but progress could not be saved: Level2, Best1, Stars1 kept in memory only, no store opened at {prefs}\n"},
    {"MemoryOnlyNotWon", Store::Folder, "--scene 1 --level 1 --autopilot --frames 60", 3, ""},
    {"MemoryOnlyWonWithoutItsSnapshot", Store::Folder, "--scene 1 --level 1 --autopilot --dump /dev/full", 1,
     "shuttle-run: won, but progress could not be saved: Level2"},
};

// Takes the runner helpers from the fixture and GetParam from the interface, so the same Run calls
// work with a table row.
struct UnsavedRunTest : RunnerTest, ::testing::WithParamInterface<UnsavedRun> {};

TEST_P(UnsavedRunTest, ExitsWithItsCodeAndSaysSoInOneLine) {
    const UnsavedRun& run = GetParam();
    const std::string file = (dir / "prefs.sqlite").string(), folder = (dir / "prefs-folder").string();
    const std::string prefs = run.store == Store::Folder ? folder : file;
    fs::create_directories(folder);
    {  // the settings a first run writes are there already: only the unlock is left to write
        // The inner block ends this object's life before the lock is taken and the run starts, so
        // the seeding connection does not get in their way.
        SqlitePreferences seeded(file);
        for (const char* key : {"Level1", "MON"}) seeded.SetInt(key, 1);
        seeded.SetInt("isAdsPlay", 0);
    }
    sqlite3* other = nullptr;
    if (run.store == Store::Locked) {  // another program's write under way, for longer than the store waits
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN would wait for
        // the first write and leave the store free. Other connections can still start a write only
        // after this one lets go.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const int exitCode = RunWithPrefs(prefs, run.args, run.store == Store::Full);
    // Closing rolls back the open transaction and frees the lock, so the store can be opened for
    // the last check. It has to come after the run, or the lock would be gone while the win is
    // being saved.
    if (other) sqlite3_close(other);
    EXPECT_EQ(exitCode, run.exitCode) << Output();
    std::string message = run.message;
    // 7 is the length of "{prefs}". The path is known only at run time, so "written to {prefs}"
    // becomes "written to" plus the temporary file's path.
    if (size_t at = message.find("{prefs}"); at != std::string::npos) message.replace(at, 7, prefs);
    // An empty message needs its own branch, because searching for an empty string succeeds at
    // position 0 and would prove nothing. The text looked for is the "could not be saved" of the
    // end of a run, not the "cannot be saved" printed at the start.
    if (message.empty())
        EXPECT_EQ(Output().find("progress could not be saved"), std::string::npos) << Output();
    else
        EXPECT_NE(Output().find(message), std::string::npos) << Output();
    if (run.store == Store::Folder) {  // said at the start, before any level is played
        // Compares positions in the output. If the early notice is missing, its position is npos,
        // the largest value, and the check fails.
        EXPECT_LT(Output().find("progress cannot be saved"), Output().find("Autopilot: driving level 1")) << Output();
    }
    // Reads the file in all cases: an absent key reads as 0. For Folder the run was given another
    // path, so the seeded file must simply have stayed as it was.
    EXPECT_EQ(SqlitePreferences(file).GetInt("Level2"), 0);
}

// The names come from the table, so a failure reads as FullDisk or MemoryOnly instead of an index.
INSTANTIATE_TEST_SUITE_P(Stores, UnsavedRunTest, ::testing::ValuesIn(kUnsavedRuns),
                         [](const ::testing::TestParamInfo<UnsavedRun>& info) { return info.param.name; });

// From launch, through the screens.

// Every line of the log at warning or error level.
std::string WarningsAndErrors(const std::string& log) {
    std::string found;
    std::istringstream lines(log);
    // rfind with position 0 can match only at the start of the line, so a line that mentions
    // "[error]" further on is not collected.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) found += line + "\n";
    return found;
}

TEST_F(RunnerTest, WithoutASceneTheGameStartsOnTheStartUpScreenAndOpensTheMainMenuAfterThreeSeconds) {
    ASSERT_EQ(Run("--frames 400 --dump " + (dir / "d.json").string()), 0) << Output();
    std::ifstream in(dir / "d.json");
    EXPECT_EQ(nlohmann::json::parse(in)["scene"], "Main");
    // The text stops after "3.0", so 3.00 and 3.02 both match, while 3.1 does not.
    EXPECT_NE(Output().find("Start-up screen done at 3.0"), std::string::npos) << Output();
    // Comparing with an empty string, instead of testing for emptiness, makes a failure print the
    // offending lines.
    EXPECT_EQ(WarningsAndErrors(Output()), "");
}

TEST_F(RunnerTest, TheAutopilotReachesAnOpenLevelThroughTheScreensAndStopsAtALockedOne) {
    {
        SqlitePreferences store((dir / "prefs.sqlite").string());
        // Opens level 7 by writing the key as an earlier win would have. The store is the one Run
        // uses by default.
        store.SetInt("Level7", 7);
    }
    ASSERT_EQ(Run("--autopilot --level 7 --dump " + (dir / "won.json").string()), 0) << Output();
    for (const char* line : {"Autopilot: start-up screen", "Autopilot: main menu: pressing Play",
                             "Autopilot: level selection: pressing level 7", "Autopilot: driving level 7",
                             "Autopilot: level 7 won"})
        EXPECT_NE(Output().find(line), std::string::npos) << line << "\n" << Output();
    std::ifstream in(dir / "won.json");
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["Level8"], 8);

    fs::remove(dir / "prefs.sqlite");  // a fresh store: level 7 is locked
    EXPECT_EQ(Run("--autopilot --level 7"), 3) << Output();
    EXPECT_NE(Output().find("Autopilot: level 7 is locked"), std::string::npos) << Output();
    // A locked level must stop the run at the level selection; exit code 3 alone could also come
    // from a level that was driven and not won.
    EXPECT_EQ(Output().find("Autopilot: driving level"), std::string::npos) << Output();
}

// The tap goes to the middle of the button: 670 + 200 / 2 = 770 and 130 + 160 / 2 = 210. If the
// layout moves, these numbers have to follow.
TEST_F(RunnerTest, AHeadlessTapPressesALegacyLevelMenuButton) {
    {
        SqlitePreferences store((dir / "prefs.sqlite").string());
        store.SetInt("Level3", 3);
    }
    // Level 3's button stands at (670, 130), 200 x 160, in the menu's 1280 x 800 layout.
    ASSERT_EQ(Run("--scene LevelMenu --frames 6 --tap 770,210@2 --dump " + (dir / "d.json").string()), 0) << Output();
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["scene"], "scene2");
    std::map<std::string, bool> shown;
    for (auto& o : dump["objects"]) shown[o["path"]] = o["activeInTree"];
    // at() throws for a path that is not in the dump. With operator[] a missing level would be
    // created as false, and the check on Lev1 would pass for the wrong reason.
    EXPECT_TRUE(shown.at("Levels/Lev3"));
    EXPECT_FALSE(shown.at("Levels/Lev1"));
}

// The frame numbers form a script: the first press waits until frame 200, past the 3 s (180
// frames) of the start-up screen, and later steps leave room for the panel or scene they need to
// appear.
TEST_F(RunnerTest, PaintingTheVanInTheGaragePaintsTheDrivingVan) {
    // Offline, the picker shows at once. The swatch, then the middle of the hue strip (cyan) and the
    // field's top-right corner; done; play; level 1.
    ASSERT_EQ(Run("--network none --frames 460 --press Canvas/MainPanel/Paint@200 --tap 1000,140@210 "
                  "--tap 1218,333@220 --tap 1184,184@230 --press Canvas/PaintPanel/Back@240 "
                  "--press Canvas/MainPanel/Play@250 --press Canvas/Levels/Level1@290 --dump " +
                  (dir / "d.json").string()),
              0)
        << Output();
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    // Stops here if level 1 was not reached, since a van body from another scene would say nothing
    // about the colour being carried over.
    ASSERT_EQ(dump["scene"], "1");
    for (auto& o : dump["objects"]) {
        if (o["path"] != "Van/Body") continue;
        for (auto& c : o["components"]) {
            if (c["type"] != "MeshDrawer") continue;
            // Cyan at full strength is red 0, green 1, blue 1. The margins of 0.1 allow for a tap
            // that lands a little off the exact corner or hue.
            EXPECT_LT(c["color"][0].get<float>(), 0.1f) << c;
            EXPECT_GT(c["color"][1].get<float>(), 0.9f) << c;
            EXPECT_GT(c["color"][2].get<float>(), 0.9f) << c;
            // The return is the way to pass: the first mesh drawer on the body settles the test,
            // and reaching the end of the loops means there was none.
            return;
        }
    }
    FAIL() << "no Van/Body drawer in the dump";
}

TEST_F(RunnerTest, TheChainPlaysOnThroughTheLevelCompletePanelAndTheLevelSelectionToTheLastLevel) {
    {
        SqlitePreferences store((dir / "prefs.sqlite").string());
        // Level 15 is left locked in the store, so the chain can go on to it only if the win of
        // level 14 opens it.
        store.SetInt("Level14", 14);
    }
    ASSERT_EQ(Run("--autopilot --chain --level 14 --dump " + (dir / "d.json").string()), 0) << Output();
    for (const char* line : {"Autopilot: level 14 won (1 in this run): pressing Next",
                             "Autopilot: level selection: pressing level 15", "Autopilot: driving level 15",
                             "Autopilot: level 15 won; 2 levels won in this run"})
        EXPECT_NE(Output().find(line), std::string::npos) << line << "\n" << Output();
    std::ifstream in(dir / "d.json");
    EXPECT_EQ(nlohmann::json::parse(in)["prefs"]["Level15"], 15);
}

TEST_F(RunnerTest, AChainOfRoundsPlaysLevelOneAgainAfterTheLastLevelAndReportsTheResidentMemory) {
    {
        SqlitePreferences store((dir / "prefs.sqlite").string());
        // Starting on the last level makes round 1 a single win, which is why the expected line
        // reads "1 levels won" before the selection returns to level 1.
        store.SetInt("Level15", 15);
    }
    // Cut short in round 2's first level: not finished.
    EXPECT_EQ(Run("--autopilot --chain --chain-rounds 2 --level 15 --frames 6900"), 3) << Output();
    // The memory line is matched up to the figure, which differs from run to run.
    for (const char* line : {"Autopilot: level 15 won (1 in this run): pressing Next",
                             "Autopilot: round 1 of 2 done, 1 levels won; resident memory ",
                             "Autopilot: level selection: pressing level 1", "Autopilot: driving level 1"})
        EXPECT_NE(Output().find(line), std::string::npos) << line << "\n" << Output();
    // Together with exit code 3 this shows that the frame limit fell inside round 2, so the round
    // was begun but not counted as done.
    EXPECT_EQ(Output().find("round 2 of 2 done"), std::string::npos) << Output();
}

}  // namespace
