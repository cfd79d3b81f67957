/*
 * Checks DesktopOs in three ways: its meminfo parser on fixed text, its values with and without a
 * SimulatedDevice, and its refusal of bad addresses and store ids, seen through a false result and
 * a logged warning.
 */
#include "platform/os/DesktopOs.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

TEST(DesktopOs, ReadsMemTotalFromMeminfoText) {
    struct Case {
        std::string text;
        std::optional<int> megabytes;
    };
    // Kilobytes are divided by 1024 and rounded down: 16318540 / 1024 is 15936.07, giving 15936.
    // The label must match from the start of a line, a number must follow and the unit must be kB;
    // otherwise there is no value.
    const Case cases[] = {
        {"MemTotal:       16318540 kB\nMemFree:         1234 kB\n", 15936},
        {"SwapCached: 0 kB\nMemTotal: 2048 kB\n", 2},
        {"MemFree: 1024 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"MemTotal: 2048 MB\n", std::nullopt},
        {"XMemTotal: 2048 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopOs::ParseMemTotalMb(c.text), c.megabytes) << c.text;
}

TEST(DesktopOs, ReportsTheMachinesMemoryUnlessTheDeviceSetsOne) {
    DesktopOs machine;
    EXPECT_GT(machine.systemMemorySizeMb(), 0);

    SimulatedDevice device;
    device.systemMemoryMb = 512;
    device.network = NetworkReachability::NotReachable;
    device.apiLevel = 27;
    DesktopOs set(device);
    EXPECT_EQ(set.systemMemorySizeMb(), 512);
    EXPECT_EQ(set.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(set.javaBridge().OpenClass(kAndroidBuildVersionClass)->GetStaticIntField(kAndroidSdkIntField), 27);
}

TEST(DesktopOs, RefusedAddressesNeverReachTheSystem) {
    LogCapture log;
    DesktopOs os;
    EXPECT_FALSE(os.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(os.OpenStoreDetailsPage("bad id"));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);
}
