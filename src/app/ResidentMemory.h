// How much of the game's memory is resident, for soaks that watch it grow.
#pragma once

#include <optional>

// The process's resident set (VmRSS of /proc/self/status) in megabytes of 2^20 bytes, as the
// README's memory figures; empty where the system does not say.
std::optional<double> ResidentMegabytes();
