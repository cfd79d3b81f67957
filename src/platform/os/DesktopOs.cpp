/*
 * Adapts the simulated OS services to a desktop by replacing three things: the memory size, the
 * screen saver setting and the opening of addresses. Memory is settled once, during construction,
 * and falls back to a default with a warning if the system's figure cannot be read.
 */
#include "platform/os/DesktopOs.h"

#include <SDL.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

DesktopOs::DesktopOs(const SimulatedDevice& device)
    : SimulatedOs(device, device.systemMemoryMb ? *device.systemMemoryMb : MachineMemoryMb()) {}

std::optional<int> DesktopOs::ParseMemTotalMb(std::string_view meminfo) {
    constexpr std::string_view key = "MemTotal:";
    size_t at = meminfo.find(key);
    // The key must start the text or a line, so a longer name that merely ends in it is refused.
    if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n')) return std::nullopt;
    std::string_view rest = meminfo.substr(at + key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    long long kilobytes = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    if (error != std::errc() || kilobytes <= 0) return std::nullopt;
    std::string_view unit = rest.substr(static_cast<size_t>(end - rest.data()));
    // The number must be followed directly by " kB"; otherwise the division below would rest on an
    // unknown unit. For example, "MemTotal: 16384000 kB" gives 16000.
    if (!unit.starts_with(" kB")) return std::nullopt;
    return static_cast<int>(kilobytes / 1024);
}

int DesktopOs::MachineMemoryMb() {
    std::ifstream file("/proc/meminfo");
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened leaves the text empty, which fails to parse and so ends in the
    // same fallback as malformed content.
    if (auto megabytes = ParseMemTotalMb(text.str())) return *megabytes;
    Log::Warning("Could not read MemTotal from /proc/meminfo; reporting " +
                 std::to_string(SimulatedDevice::kDefaultMemoryMb) + " MB");
    return SimulatedDevice::kDefaultMemoryMb;
}

void DesktopOs::SetSleepTimeout(int timeout) {
    SimulatedOs::SetSleepTimeout(timeout);
    if (timeout == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool DesktopOs::OpenWithSystem(const std::string& address) {
    // Zero means the address was handed over, not that a page was actually shown.
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("The system could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}
