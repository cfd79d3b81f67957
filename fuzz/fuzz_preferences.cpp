// A preferences file of arbitrary bytes, with or without a rollback journal beside it, opened by the
// game's store. Whatever the bytes, the store must open (fresh, after moving real damage aside, or
// on memory); values set through it (a new key, and an existing one) must read back, after a
// reopen too when they were saved, and no other key may change.
//
// Input: byte 0 bit 0 says whether a journal follows; bytes 1-2 (little-endian) are the length of
// the store file's bytes, which come next; the journal is the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

fs::path Folder() {
    // Memory-backed where there is one: every saved write syncs the file.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("sr_fuzz_preferences_" + std::to_string(getpid()));
}

std::map<std::string, int> AsMap(const std::vector<std::pair<std::string, int>>& entries) {
    return {entries.begin(), entries.end()};
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = Folder();
    if (size < 3) return 0;
    const bool withJournal = data[0] & 1;
    const size_t storeSize = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path store = folder / "prefs.sqlite";
    Write(store, data + 3, storeSize);
    if (withJournal) Write(folder / "prefs.sqlite-journal", data + 3 + storeSize, size - 3 - storeSize);

    bool saved = false;
    std::map<std::string, int> expected;
    {
        SqlitePreferences prefs(store.string());
        for (auto& [key, value] : prefs.All()) {
            Check(prefs.HasKey(key) && prefs.GetInt(key) == value);
            expected[key] = value;
        }
        if (!expected.empty()) {
            auto& [key, value] = *expected.begin();
            value = value == 7 ? 8 : 7;
            prefs.SetInt(key, value);
        }
        expected["Level7"] = 7;
        prefs.SetInt("Level7", 7);
        Check(AsMap(prefs.All()) == expected);
        saved = prefs.IsPersistent() && prefs.CanSave();
    }
    if (saved) Check(AsMap(SqlitePreferences(store.string()).All()) == expected);
    return 0;
}
