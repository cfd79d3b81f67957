// OS services of the desktop build: a SimulatedOs (reachability, device model and API level are
// settings, as a desktop is no phone) whose memory size is the machine's, from /proc/meminfo,
// unless the device sets one. Addresses open through SDL_OpenURL, which hands them to the
// desktop's opener as one argument, without a shell; "never sleep" turns the screen saver off.
// The app passes the window size in through SetScreenSize when it changes.
//
//   DesktopOs os(device);          // device: SimulatedDevice from the command line
//   os.OpenStoreDetailsPage("com.example.game");
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/SimulatedOs.h"

class DesktopOs final : public SimulatedOs {
public:
    explicit DesktopOs(const SimulatedDevice& device = {});

    void SetSleepTimeout(int timeout) override;

    // MemTotal of a /proc/meminfo text in megabytes; nullopt when it is missing or malformed.
    static std::optional<int> ParseMemTotalMb(std::string_view meminfo);

protected:
    bool OpenWithSystem(const std::string& address) override;

private:
    static int MachineMemoryMb();
};
