// The bridge from game code to the classes of the Android runtime. The game reads only the OS
// API level through it:
//
//   std::unique_ptr<JavaClass> version = os.javaBridge().OpenClass(kAndroidBuildVersionClass);
//   int apiLevel = version->GetStaticIntField(kAndroidSdkIntField);   // may throw; handle released
//
// Failures throw std::runtime_error and are meant to reach the caller.
#pragma once

#include <memory>
#include <string_view>

#include "platform/os/JavaClass.h"

inline constexpr std::string_view kAndroidBuildVersionClass = "android.os.Build$VERSION";
inline constexpr std::string_view kAndroidSdkIntField = "SDK_INT";

class JavaClassBridge {
public:
    virtual ~JavaClassBridge() = default;
    // Throws std::runtime_error when the class cannot be opened.
    virtual std::unique_ptr<JavaClass> OpenClass(std::string_view className) = 0;
};
