// The game's way to the preferences store of the running engine: get (0 when absent), set, has.
// Components call it with the literal keys of Progress.h at each call site.
#pragma once

#include <span>
#include <string_view>

struct PreferenceValue;

class Preferences {
public:
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    // Values that belong together, saved in one write: all of them or none.
    static void SetInts(std::span<const PreferenceValue> values);
    static bool HasKey(std::string_view key);
};
