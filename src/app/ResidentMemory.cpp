/*
 * Scans the process's status text for the VmRSS line and converts its figure.
 */
#include "app/ResidentMemory.h"

#include <fstream>
#include <string>

std::optional<double> ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            // stod skips the padding and stops at the unit: "204800 kB" gives 200.
            return std::stod(line.substr(6)) / 1024;  // given in kB
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
