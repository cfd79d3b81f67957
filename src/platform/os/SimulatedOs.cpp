/*
 * Copies the device description into members that the setters can change later, but keeps the API
 * level in the Java bridge, where readers look for it.
 */
#include "platform/os/SimulatedOs.h"

SimulatedOs::SimulatedOs(const SimulatedDevice& device, int memoryMb)
    : OsServices(device.storeScheme, device.storeHost),
      network_(device.network),
      deviceModel_(device.deviceModel),
      memoryMb_(memoryMb),
      screenWidth_(device.screenWidth),
      screenHeight_(device.screenHeight) {
    SetApiLevel(device.apiLevel);
}

// A second call overwrites the same map entry, so handles already open read the new level.
void SimulatedOs::SetApiLevel(int apiLevel) {
    bridge_.SetStaticIntField(kAndroidBuildVersionClass, kAndroidSdkIntField, apiLevel);
}

void SimulatedOs::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}
