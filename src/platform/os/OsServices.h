// The mobile operating system's services as the game uses them: network reachability, device
// model, system memory, the Android API level (through the Java bridge), screen size, the screen
// sleep timeout and opening addresses with the system. HeadlessOs serves tests and headless runs,
// DesktopOs the desktop build.
//
//   bool online = os.internetReachability() != NetworkReachability::NotReachable;  // read anew
//   os.SetSleepTimeout(OsServices::kNeverSleep);
//   os.OpenStoreDetailsPage("com.example.game");   // false, with a warning, if refused
//   os.OpenUrl(addressFromSceneData);              // https, http or the store's scheme only
//
// Addresses go to the system as one argument, never through a shell (see LinkPolicy).
#pragma once

#include <string>
#include <vector>
#include <string_view>

#include "platform/os/JavaClassBridge.h"
#include "platform/os/LinkPolicy.h"
#include "platform/os/NetworkReachability.h"

class OsServices {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    OsServices(std::string storeScheme, std::string storeHost);
    virtual ~OsServices() = default;

    virtual NetworkReachability internetReachability() const = 0;
    virtual const std::string& deviceModel() const = 0;
    virtual int systemMemorySizeMb() const = 0;
    virtual JavaClassBridge& javaBridge() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Seconds, or kNeverSleep / kSystemSetting.
    virtual int sleepTimeout() const = 0;
    virtual void SetSleepTimeout(int timeout) = 0;

    // Each returns whether the address was handed to the system; a refused address is logged.
    bool OpenUrl(std::string_view address);
    bool OpenStoreDetailsPage(std::string_view packageId);
    bool OpenStoreDeveloperPage(std::string_view account);
    // Every address the system took, in order.
    const std::vector<std::string>& openedAddresses() const { return opened_; }

    // The game asks to be closed (the main menu's quit); the app ends after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

protected:
    // Hands a checked address to the system; returns whether the system took it.
    virtual bool OpenWithSystem(const std::string& address) = 0;

private:
    bool HandOver(const std::string& address);
    LinkPolicy links_;
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
};
