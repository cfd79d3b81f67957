// A handle to a class of the Android runtime, opened through a JavaClassBridge. Destroying the
// handle releases it, also when a read through it has thrown.
#pragma once

#include <string_view>

class JavaClass {
public:
    virtual ~JavaClass() = default;
    // Throws std::runtime_error when the field cannot be read.
    virtual int GetStaticIntField(std::string_view field) = 0;
};
