// The SQLite store's promises beyond get/set: durability, recovery from damaged files, failed writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferences.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program editing the file would.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> CorruptCopies(const fs::path& folder) {
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-journal"))
            copies.push_back(entry.path().string());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

class SqlitePreferencesTest : public testing::Test {
protected:
    TempFolder folder_;
    std::string file_ = folder_.File("prefs.sqlite");
};

// --- durability -------------------------------------------------------------------------------------

enum class ChildEnd { Exit, Killed };

class DurabilityTest : public SqlitePreferencesTest, public testing::WithParamInterface<ChildEnd> {};

TEST_P(DurabilityTest, ValueWrittenBeforeTheProcessDiesIsThereOnReopen) {
    { SqlitePreferences(file_).SetInt("Level3", 3); }

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No destructors, no flush at exit: only what SetInt itself saved may survive.
        SqlitePreferences store(file_);
        store.SetInt("Level4", 4);
        store.SetInt("MON", 1);
        if (GetParam() == ChildEnd::Killed) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam() == ChildEnd::Killed)
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    LogCapture log;
    SqlitePreferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("Level3"), 3);
    EXPECT_EQ(reopened.GetInt("Level4"), 4);
    EXPECT_EQ(reopened.GetInt("MON"), 1);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(ChildEnds, DurabilityTest, testing::Values(ChildEnd::Exit, ChildEnd::Killed),
                         [](const testing::TestParamInfo<ChildEnd>& info) {
                             return info.param == ChildEnd::Exit ? "Exit" : "Sigkill";
                         });

// --- damaged files ----------------------------------------------------------------------------------

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

std::string ValidStoreBytes(const std::string& scratch) {
    {
        SqlitePreferences store(scratch);
        for (int level = 1; level <= 15; ++level) store.SetInt("Level" + std::to_string(level), level);
    }
    return ReadBytes(scratch);
}

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 37 + 11);
         WriteBytes(path, bytes);
     }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         const std::string bytes = ValidStoreBytes(path + ".scratch");
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
     }},
    {"DatabaseWithAnotherTable",
     [](const std::string& path) { ExecSql(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"PrefsTableNotStrict",
     [](const std::string& path) {
         ExecSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO prefs VALUES ('Level2', 'two')");
     }},
    {"PrefsTableWithOtherColumns",
     [](const std::string& path) {
         ExecSql(path, "CREATE TABLE prefs (name TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT");
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public SqlitePreferencesTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideIntactReportedOnceAndReplaced) {
    GetParam().apply(file_);
    const std::string damaged = ReadBytes(file_);

    LogCapture log;
    {
        SqlitePreferences store(file_);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Level2", 2);
    }
    const auto copies = CorruptCopies(folder_.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), damaged);
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file_, LogLevel::Error));
    EXPECT_TRUE(log.Contains(copies[0], LogLevel::Error));

    log.Clear();
    SqlitePreferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("Level2"), 2);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(SqlitePreferencesTest, DamagedStoreTakesItsJournalAlongAndNeverOverwritesAnEarlierCopy) {
    const std::string journal(512, '\0');
    const std::set<std::string> damaged{"first damaged file " + std::string(2048, '#'),
                                        "second damaged file " + std::string(2048, '#')};
    for (const std::string& bytes : damaged) {
        WriteBytes(file_, bytes);
        WriteBytes(file_ + "-journal", journal);
        SqlitePreferences store(file_);
        EXPECT_TRUE(store.IsPersistent());
    }
    std::set<std::string> kept;
    for (const auto& copy : CorruptCopies(folder_.Path())) {
        kept.insert(ReadBytes(copy));
        EXPECT_EQ(ReadBytes(copy + "-journal"), journal) << copy;
    }
    EXPECT_EQ(kept, damaged);
    EXPECT_FALSE(fs::exists(file_ + "-journal"));
}

TEST_F(SqlitePreferencesTest, ValueOutsideTheIntegerRangeReadsAsNeverWritten) {
    ExecSql(file_, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT;"
                   "INSERT INTO prefs VALUES ('Level1', 1), ('Level2', 1099511627776)");
    LogCapture log;
    SqlitePreferences store(file_);
    EXPECT_EQ(store.GetInt("Level1"), 1);
    EXPECT_FALSE(store.HasKey("Level2"));
    EXPECT_TRUE(log.Contains("Level2", LogLevel::Warning));
    EXPECT_TRUE(CorruptCopies(folder_.Path()).empty());
}

// --- failed writes ----------------------------------------------------------------------------------

struct Lock {
    const char* name;
    const char* sql;  // run by another connection and held until the test lets go
};

const Lock kLocks[] = {
    // Our BEGIN IMMEDIATE times out.
    {"AnotherWriter", "BEGIN EXCLUSIVE"},
    // Our BEGIN succeeds but COMMIT times out waiting for the reader, leaving our transaction open.
    {"ReaderMidRead", "BEGIN; SELECT count(*) FROM prefs"},
};

void PrintTo(const Lock& lock, std::ostream* out) { *out << lock.name; }

class LockedStoreTest : public SqlitePreferencesTest, public testing::WithParamInterface<Lock> {};

TEST_P(LockedStoreTest, WritesStayInMemoryLogOnceAndAreSavedByTheNextWrite) {
    SqlitePreferences store(file_);
    store.SetInt("Level2", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store.SetInt("Level3", 3);
    store.SetInt("MON", 1);
    EXPECT_EQ(store.GetInt("Level3"), 3);
    EXPECT_EQ(store.GetInt("MON"), 1);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Level3", LogLevel::Error));
    EXPECT_TRUE(log.Contains(file_, LogLevel::Error));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Same value as in memory: still worth a transaction, because unsaved keys ride along.
    store.SetInt("MON", 1);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);

    SqlitePreferences reopened(file_);
    const std::vector<std::pair<std::string, int>> expected{{"Level2", 2}, {"Level3", 3}, {"MON", 1}};
    EXPECT_EQ(reopened.All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedStoreTest, testing::ValuesIn(kLocks),
                         [](const testing::TestParamInfo<Lock>& info) { return info.param.name; });

TEST_F(SqlitePreferencesTest, FolderThatCannotHoldAFileRunsOnMemoryOnly) {
    WriteBytes(folder_.File("not-a-folder"), "plain file");
    const std::string impossible = folder_.File("not-a-folder") + "/prefs.sqlite";

    LogCapture log;
    SqlitePreferences store(impossible);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(impossible, LogLevel::Error));

    store.SetInt("Level2", 2);
    EXPECT_EQ(store.GetInt("Level2"), 2);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
}

// --- where the file lives ---------------------------------------------------------------------------

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SqlitePreferencesTest, DefaultPathFollowsXdgDataHomeThenHomeAndCreatesTheFolder) {
    const std::string home = folder_.File("home"), dataHome = folder_.File("data");
    struct {
        const char* xdgDataHome;
        std::string expected;
    } cases[] = {
        {dataHome.c_str(), dataHome + "/shuttle-run/prefs.sqlite"},
        {nullptr, home + "/.local/share/shuttle-run/prefs.sqlite"},
        {"", home + "/.local/share/shuttle-run/prefs.sqlite"},
        {"relative/data", home + "/.local/share/shuttle-run/prefs.sqlite"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(SqlitePreferences::DefaultPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

}  // namespace
