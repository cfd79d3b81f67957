// The scenes the code names and the two ways of reaching them. Build indexes come from the
// roster file of the data folder; only 0 (the start-up scene) and 1 ("Main") are fixed.
#pragma once

#include <string_view>

namespace SceneRoster {

inline constexpr int kStartupBuildIndex = 0;
inline constexpr int kMainBuildIndex = 1;
inline constexpr const char* kMain = "Main";
inline constexpr const char* kLevels = "levels";
inline constexpr const char* kDriving = "1";
inline constexpr const char* kLegacy = "scene2";

// Direct loads: the switch happens at the end of this frame, without a loading screen.
void LoadDirect(std::string_view scene);
void LoadDirect(int buildIndex);
// Through the current scene's loader object, behind its loading screen; without a loader, a
// warning is logged and nothing happens.
void LoadThroughLoader(std::string_view scene);

}  // namespace SceneRoster
