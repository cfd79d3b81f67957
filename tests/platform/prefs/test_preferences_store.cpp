// Get/set/has behaviour every preferences backend shares, run against each of them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

// Runs one set of get, set, has and list checks against every preferences backend through the
// PreferencesStore interface. A table of backends supplies the factory and says whether to reopen
// before reading; a table of cases supplies writes and expected reads. Each test writes through
// one store, passes it through OpenForReading and checks what comes back, so the same expectations
// cover values held by the instance and values read from the file.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const std::string& file)> open;
    // Reads go to a second instance opened on the same file, so what is checked is what was saved.
    bool reopenBeforeReading;
};

std::unique_ptr<PreferencesStore> OpenMemory(const std::string&) { return std::make_unique<MemoryPreferences>(); }
std::unique_ptr<PreferencesStore> OpenSqlite(const std::string& file) {
    return std::make_unique<SqlitePreferences>(file);
}

// Memory has no reopened variant: its factory ignores the file, so a second instance could not see
// what the first was given.
const Backend kBackends[] = {
    {"Memory", OpenMemory, false},
    {"Sqlite", OpenSqlite, false},
    {"SqliteReopened", OpenSqlite, true},
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

struct Expected {
    std::string key;
    bool present;
    int value;
};
struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> writes;
    std::vector<Expected> expected;
};

const std::string kSqlLookingKey = "x'); DROP TABLE prefs; --";
// The length of 7 is needed because construction from a plain literal would stop at the NUL and
// give "Level". The literal is split so that the 1 is not read as part of the octal escape.
const std::string kKeyWithNul("Level\0" "1", 7);

const Case kCases[] = {
    {"a key never written reads 0 and is absent", {}, {{"Level3", false, 0}}},
    {"a written key reads back", {{"Level3", 3}}, {{"Level3", true, 3}, {"Level4", false, 0}}},
    {"the last write wins, and 0 still counts as present",
     {{"MON", 1}, {"MON", 0}},
     {{"MON", true, 0}}},
    {"the whole integer range round-trips",
     {{"low", INT_MIN}, {"high", INT_MAX}, {"minus", -1}},
     {{"low", true, INT_MIN}, {"high", true, INT_MAX}, {"minus", true, -1}}},
    {"keys differ by case and by prefix",
     {{"Level1", 1}, {"mon", 1}},
     {{"Level1", true, 1}, {"Level15", false, 0}, {"Level", false, 0}, {"MON", false, 0}, {"mon", true, 1}}},
    {"a key that looks like SQL is a plain key",
     {{"Level1", 1}, {kSqlLookingKey, 7}},
     {{"Level1", true, 1}, {kSqlLookingKey, true, 7}, {"x", false, 0}}},
    {"keys are compared as whole byte strings",
     {{kKeyWithNul, 5}, {"", 4}, {"Läufer Ünï", 9}},
     {{kKeyWithNul, true, 5}, {"Level", false, 0}, {"", true, 4}, {"Läufer Ünï", true, 9}}},
};

class PreferencesStoreTest : public testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<PreferencesStore> OpenForWriting() { return GetParam().open(file_); }
    // Takes over the writing store. When reopening, it is destroyed before the second one opens,
    // so the two never hold the file together.
    std::unique_ptr<PreferencesStore> OpenForReading(std::unique_ptr<PreferencesStore> written) {
        if (!GetParam().reopenBeforeReading) return written;
        written.reset();
        return GetParam().open(file_);
    }

    TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it.
    std::string file_ = folder_.File("prefs.sqlite");
};

TEST_P(PreferencesStoreTest, GetSetHasCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder within a test, so the previous case's file has to go first. A
        // missing file is no error here.
        std::filesystem::remove(file_);
        LogCapture log;
        auto store = OpenForWriting();
        for (const auto& [key, value] : c.writes) store->SetInt(key, value);
        store = OpenForReading(std::move(store));
        for (const Expected& e : c.expected) {
            EXPECT_EQ(store->HasKey(e.key), e.present) << "key '" << e.key << "'";
            EXPECT_EQ(store->GetInt(e.key), e.value) << "key '" << e.key << "'";
        }
        EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
    }
}

TEST_P(PreferencesStoreTest, AllListsEveryEntrySortedByKey) {
    auto store = OpenForWriting();
    store->SetInt("SON", 1);
    store->SetInt("Level2", 2);
    store->SetInt("Level15", 15);
    store->SetInt("MON", 1);
    store->SetInt("Level1", 1);
    store->SetInt("MON", 0);
    store = OpenForReading(std::move(store));
    // Plain byte order puts Level15 before Level2, and MON appears once with its last value.
    const std::vector<std::pair<std::string, int>> expected{
        {"Level1", 1}, {"Level15", 15}, {"Level2", 2}, {"MON", 0}, {"SON", 1}};
    EXPECT_EQ(store->All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferencesStoreTest, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

}  // namespace
