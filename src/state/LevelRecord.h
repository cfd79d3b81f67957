// A level's result: its time from the level's first frame to the moment the van stops in the drop
// zone (game time, so paused time does not count; a restart starts a new time), the stars that
// time earns against the level's par times, and the best run kept in the preferences store:
// "Best<N>" (milliseconds) and "Stars<N>" (0 to 3), written in the same write as the unlock and
// never lowered by a worse run.
#pragma once

#include <optional>
#include <string>

// Par times in game seconds: a time at or under `threeStars` earns three stars, at or under
// `twoStars` two, any other win one.
struct LevelPars {
    float threeStars = 0;
    float twoStars = 0;
};

struct LevelResult {
    int level = 0;
    int timeMs = 0;
    int stars = 0;
    int bestMs = 0;     // the best time after this run
    int bestStars = 0;  // the most stars after this run
    bool newBest = false;  // this run beat the stored best time, or there was none
};

class LevelRecord {
public:
    static inline double startTime = 0;              // game time of the level's first frame
    static inline std::optional<LevelPars> pars;      // this level's, when its data has them
    static inline std::optional<LevelResult> result;  // once the van has stopped in the drop zone

    // The level's first frame: its clock starts and the last level's result is forgotten.
    static void BeginLevel(std::optional<LevelPars> levelPars);
    static void Reset();
    // Game seconds since the level's first frame; after the drop, the level's time.
    static double Elapsed();
    static int StarsFor(double seconds, const std::optional<LevelPars>& levelPars);
    // The van stopped in level `level`'s drop zone: writes the unlock value it earns together with
    // the level's best time and stars, in one write, and keeps the result. Outside 1..15: nothing.
    static void RecordWin(int level);

    // "48.25 s": seconds and hundredths.
    static std::string FormatTime(int milliseconds);

    static int StoredBestMs(int level);  // 0: never won
    static int StoredStars(int level);   // 0 to 3
};
