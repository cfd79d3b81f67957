// Preferences kept in memory only: the backend for tests, and the cache behind the SQLite store.
#pragma once

#include <functional>
#include <map>

#include "platform/prefs/PreferencesStore.h"

class MemoryPreferences : public PreferencesStore {
public:
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::pair<std::string, int>> All() const override;

private:
    // std::less<> lets string_view lookups run without building a std::string.
    std::map<std::string, int, std::less<>> values_;
};
