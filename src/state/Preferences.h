// The game's way to the preferences store of the running engine: get (0 when absent), set, has.
// Components call it with the literal keys of Progress.h at each call site.
#pragma once

#include <string_view>

class Preferences {
public:
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
};
