// OS services of a machine that is not a phone: every value comes from a SimulatedDevice and can
// be changed while the game runs (the next read sees the change). Base of HeadlessOs and DesktopOs,
// which differ in how they open addresses and where the memory size comes from.
#pragma once

#include <atomic>
#include <string>

#include "platform/os/OsServices.h"
#include "platform/os/SimulatedDevice.h"
#include "platform/os/SimulatedJavaBridge.h"

class SimulatedOs : public OsServices {
public:
    // Safe from any thread: the ads SDK reads it on its worker.
    NetworkReachability internetReachability() const override { return network_.load(); }
    const std::string& deviceModel() const override { return deviceModel_; }
    int systemMemorySizeMb() const override { return memoryMb_; }
    SimulatedJavaBridge& javaBridge() override { return bridge_; }
    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    int sleepTimeout() const override { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }

    void SetNetworkReachability(NetworkReachability network) { network_ = network; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void SetSystemMemorySizeMb(int megabytes) { memoryMb_ = megabytes; }
    void SetApiLevel(int apiLevel);
    void SetScreenSize(int width, int height);

protected:
    SimulatedOs(const SimulatedDevice& device, int memoryMb);

private:
    std::atomic<NetworkReachability> network_;
    std::string deviceModel_;
    int memoryMb_;
    SimulatedJavaBridge bridge_;
    int screenWidth_;
    int screenHeight_;
    int sleepTimeout_ = kSystemSetting;
};
