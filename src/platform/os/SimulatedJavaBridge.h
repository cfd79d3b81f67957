// The Java bridge of builds without an Android runtime: classes and their static int fields are
// values set in code (the OS backends register the API level). SetFailing makes every read
// throw, as a broken bridge would; openHandleCount() lets tests check that handles are released.
// The bridge must outlive the handles it opens.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/os/JavaClassBridge.h"

class SimulatedJavaBridge final : public JavaClassBridge {
public:
    void SetStaticIntField(std::string_view className, std::string_view field, int value);
    void SetFailing(bool failing) { failing_ = failing; }
    int openHandleCount() const { return openHandles_; }

    std::unique_ptr<JavaClass> OpenClass(std::string_view className) override;

private:
    class Handle;
    std::map<std::pair<std::string, std::string>, int, std::less<>> fields_;
    bool failing_ = false;
    int openHandles_ = 0;
};
