/*
 * Records each address it is asked to open and reports success, so nothing reaches a real system.
 */
#include "platform/os/HeadlessOs.h"

HeadlessOs::HeadlessOs(const SimulatedDevice& device)
    : SimulatedOs(device, device.systemMemoryMb.value_or(SimulatedDevice::kDefaultMemoryMb)) {}

bool HeadlessOs::OpenWithSystem(const std::string& address) {
    openedUrls_.push_back(address);
    return true;
}
