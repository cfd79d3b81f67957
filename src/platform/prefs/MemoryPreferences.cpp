/*
 * Holds integers in a sorted map, where reading a missing key gives 0 without adding it, so HasKey
 * still tells it from a stored 0.
 */
#include "platform/prefs/MemoryPreferences.h"

int MemoryPreferences::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    // Searching first means a std::string is built only for a new key.
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, int>> MemoryPreferences::All() const {
    return {values_.begin(), values_.end()};
}
