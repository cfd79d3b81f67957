// The command line of shuttle-run. Parse never exits: it returns the options or an error text,
// and main prints the usage and exits with code 2 on an error. Every value is checked: its form and
// range, key names, frames against --frames, options that need another, options given twice.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Input given on the command line, for checks from outside; frames count from 1.
struct ScriptedPress {  // --press PATH@FRAME: a tap at the centre of the UI element at PATH
    std::string path;
    int frame = 0;
};
struct ScriptedTap {  // --tap X,Y@FRAME: reference units of the 1280 x 800 screen
    float x = 0, y = 0;
    int frame = 0;
};
struct ScriptedKey {  // --key NAME@FIRST[-LAST]: held from the first frame to the last
    std::string name;
    int first = 0, last = 0;
};

struct Options {
    bool headless = false;
    bool help = false;
    std::string dataDir;        // empty: the data folder the game was built with
    std::string prefsFile;      // empty: the user's data folder
    std::string scene = "0";    // a name, or a build index when all digits
    std::optional<int> level;   // set before the first scene, as a level button does
    std::optional<int> frames;  // empty: run until the game quits (headless: a default length)
    int fps = 60;               // fixed frame rate of the virtual clock in headless runs
    int windowWidth = 1280;     // --window WIDTHxHEIGHT: the window's size in pixels
    int windowHeight = 800;
    bool fixedStep = false;     // a window run steps 1/fps s a frame, whatever real time does
    double renderScale = 1;     // --render-scale: the 3D scene's resolution as a share of the window's
    std::string logFile;
    std::string dumpFile;
    bool chain = false;         // with --autopilot: after each win play on through level 15
    int chainRounds = 1;        // with --chain: the fifteen levels this many times over
    bool autopilot = false;     // drive the selected level's mission; exit 0 won, 3 lost
    int linger = 0;             // frames run on after the autopilot's result
    double autopilotSlowdown = 1;  // the autopilot's speeds divided by this
    std::string screenshotFile;  // the window's last frame as PNG (window runs only)
    std::vector<ScriptedPress> presses;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedKey> keys;

    // The simulated device and ads network of desktop and headless runs.
    std::string network = "lan";  // none, carrier or lan
    int apiLevel = 30;
    std::string deviceModel = "Shuttle Run Simulated Phone";
    std::optional<int> memoryMb;  // empty: the machine's (desktop) or 4096 (headless)
    // The network from a frame of the run on (--network-at FRAME:NETWORK), in the order given.
    struct NetworkChange {
        int frame = 0;
        std::string network;
    };
    std::vector<NetworkChange> networkChanges;
    std::optional<bool> adsTestMode;  // empty: the ads controller template's own setting
    double adFill = 1.0;
    int adLatencyMs = 300;
    long long adSeed = 1;
    double adNetworkErrors = 0;
    double adInternalErrors = 0;
    double adShowFailures = 0;
    std::string adInit = "ready";   // ready, fail or timeout
    int adThrottle = 0;             // failed loads of one unit within the throttle window; 0: off
    int adBannerRefreshS = 60;      // 0: banners never refresh
    int adNetworkCheckMs = 100;     // 0: the SDK does not watch the network during loads
    bool adPausesGame = false;      // a full-screen ad sends the game to the background
    bool adThreadCheck = true;      // SDK calls off the main thread are reported
    // ask, personalised or non-personalised; empty: a window run without scripted input asks,
    // any other run gives the stored answer (non-personalised without one) and asks nothing.
    std::string consent;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
