// The player's saved progress and settings: integers by string key that outlive the process.
// Game code reads and writes it with literal keys ("Level7", "MON", ...); nothing is ever deleted.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One key and the value to store under it, for writing several at once.
struct PreferenceValue {
    std::string_view key;
    int value;
};

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // 0 when the key was never written.
    virtual int GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    // Several values that belong together (a level's unlock and its best run): a store that saves
    // to disk saves all of them or none.
    virtual void SetInts(std::span<const PreferenceValue> values) {
        for (const PreferenceValue& v : values) SetInt(v.key, v.value);
    }
    // True once the key has been written, even with 0.
    virtual bool HasKey(std::string_view key) const = 0;
    // Every entry, sorted by key (byte order); for dumps and debugging, not for per-frame use.
    virtual std::vector<std::pair<std::string, int>> All() const = 0;
    // False while progress set now would be lost when the game ends (the store cannot be written):
    // the game goes on with it in memory, and a display may tell the player progress cannot be saved.
    virtual bool CanSave() const { return true; }
};
