// The events an ad object reports to its handlers; used to script hostile event sequences.
#pragma once

#include <cstddef>

enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, FailedToShow, Paid, RewardEarned };

inline constexpr size_t kAdEventCount = 7;
