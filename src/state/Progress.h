// Preference keys and the level unlock rule. Level K (2..15) is open exactly when "Level<K>"
// holds K; level 1 is always open. Winning level N unlocks N+1, and levels 14 and 15 both
// unlock 15: there is no sixteenth level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Progress {

inline constexpr int kLevelCount = 15;
inline constexpr const char* kAdsSwitchKey = "isAdsPlay";  // 0: ads allowed
inline constexpr const char* kMusicKey = "MON";            // 1: music on
inline constexpr const char* kSoundKey = "SON";            // 1: sound on
// The player's answer to the ads consent dialog; absent until answered.
inline constexpr const char* kAdsConsentKey = "AdsConsent";
inline constexpr int kConsentNonPersonalised = 1;
inline constexpr int kConsentPersonalised = 2;

// "Level" followed by the decimal number, e.g. LevelKey(4) == "Level4".
inline std::string LevelKey(int level) { return "Level" + std::to_string(level); }

// The best run of a level: "Best7" its best time in milliseconds, "Stars7" its most stars (0 to 3).
inline std::string BestKey(int level) { return "Best" + std::to_string(level); }
inline std::string StarsKey(int level) { return "Stars" + std::to_string(level); }

bool IsLevelOpen(int level);

// The keys of the player's progress, as against settings: the unlock values "Level2".."Level15",
// the best times "Best1".."Best15" and the stars "Stars1".."Stars15". A run that could not save one
// of them ends with its own exit code.
bool IsProgressKey(std::string_view key);

// The level whose unlock value winning `level` writes, if any.
inline std::optional<int> LevelUnlockedBy(int level) {
    if (level >= 1 && level <= 13) return level + 1;
    if (level == 14 || level == 15) return kLevelCount;
    return std::nullopt;
}

}  // namespace Progress
