// The SQLite store's promises beyond get/set: durability, recovery from damaged files, failed writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferences.h"

namespace fs = std::filesystem;

namespace {

// Checks what the SQLite store does when processes die, files are damaged or cannot be opened, and
// writes fail. The tests prepare a file with raw bytes or a separate SQLite connection, open the
// store on it, then judge it by the captured log, the files left in the folder and a second store
// opened on the same path. Values read from the store that wrote them show only what is in memory;
// the reopened store shows what was saved. Tests that need a process to die or run under limits
// fork a child and learn the result from its exit status or a pipe.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes can be read back as
    // soon as this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program editing the file would.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal failure leaves only this helper; the calling test carries on.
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
        // A journal moved aside with its database bears the copy's name plus "-journal", so it is
        // left out to count each damaged store once.
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-journal"))
            copies.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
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

    // The store above is closed before the fork, because an open SQLite connection must not be
    // carried into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No destructors, no flush at exit: only what SetInt itself saved may survive.
        SqlitePreferences store(file_);
        store.SetInt("Level4", 4);
        store.SetInt("MON", 1);
        if (GetParam() == ChildEnd::Killed) raise(SIGKILL);
        // Returning instead would let the child run on into GoogleTest and delete the shared
        // folder through TempFolder's destructor.
        _exit(0);
    }
    int status = 0;
    // Waiting first makes sure the child is gone, along with its file locks, before the store is
    // reopened.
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
        // The inner scope closes the store, so the bytes are read only after all 15 writes are
        // finished and the connection is gone.
        SqlitePreferences store(scratch);
        for (int level = 1; level <= 15; ++level) store.SetInt("Level" + std::to_string(level), level);
    }
    return ReadBytes(scratch);
}

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         std::string bytes;
         // A fixed pattern starting 11, 48, 85, which cannot pass for the text header of an SQLite
         // file.
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 37 + 11);
         WriteBytes(path, bytes);
     }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         // The scratch file stays in the test's folder, but its name lacks ".corrupt-", so
         // CorruptCopies does not count it.
         const std::string bytes = ValidStoreBytes(path + ".scratch");
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
     }},
    {"DatabaseWithAnotherTable",
     [](const std::string& path) { ExecSql(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"PrefsTableNotStrict",
     [](const std::string& path) {
         // Without STRICT an INTEGER column accepts the text 'two', so this is a sound SQLite file
         // whose value is no integer.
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
    // Read before the store touches the file, to compare the moved copy with it byte for byte.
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
    // With exactly one error logged, the two checks below prove that this one message names both
    // the original path and the copy.
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file_, LogLevel::Error));
    EXPECT_TRUE(log.Contains(copies[0], LogLevel::Error));

    // Emptied so that the second opening is judged alone: the replacement must open without any
    // complaint.
    log.Clear();
    SqlitePreferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("Level2"), 2);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(SqlitePreferencesTest, DamagedStoreTakesItsJournalAlongAndNeverOverwritesAnEarlierCopy) {
    // SQLite pairs a journal with a database by name, so one left behind would be taken for the
    // replacement store's own.
    const std::string journal(512, '\0');
    // Sets make the final comparison independent of the order in which the copies are named. The
    // two contents differ, so if the second copy overwrote the first, `kept` would hold one entry
    // and not match.
    const std::set<std::string> damaged{"first damaged file " + std::string(2048, '#'),
                                        "second damaged file " + std::string(2048, '#')};
    for (const std::string& bytes : damaged) {
        WriteBytes(file_, bytes);
        WriteBytes(file_ + "-journal", journal);
        // Replaces the damaged file with a new store and closes it at the end of the pass; the
        // next pass then writes its damage over that store.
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
    // 1099511627776 is 2^40: it fits SQLite's 64-bit integers and so passes STRICT, but not an
    // int. Cut to 32 bits it would read as 0, hence the HasKey check below.
    ExecSql(file_, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT;"
                   "INSERT INTO prefs VALUES ('Level1', 1), ('Level2', 1099511627776)");
    LogCapture log;
    SqlitePreferences store(file_);
    EXPECT_EQ(store.GetInt("Level1"), 1);
    EXPECT_FALSE(store.HasKey("Level2"));
    EXPECT_TRUE(log.Contains("Level2", LogLevel::Warning));
    // One value out of range earns a warning, not the treatment of a damaged file; Level1 stays
    // readable in place.
    EXPECT_TRUE(CorruptCopies(folder_.Path()).empty());
}

TEST_F(SqlitePreferencesTest, AnIndexThatDisagreesWithItsTableIsRebuiltAndAWriteChangesOnlyItsOwnKey) {
    // The key index sends Level2 to Level3's row and back; quick_check finds nothing wrong with it.
    fs::copy_file(SR_SOURCE_DIR "/tests/platform/prefs/fixtures/index_disagrees_with_table.sqlite", file_);
    LogCapture log;
    {
        SqlitePreferences store(file_);
        EXPECT_TRUE(store.CanSave());
        // A write that finds its row through the wrong index would change Level3 instead, so the
        // reopened store must show 5 for Level2 and an untouched 3 for Level3.
        store.SetInt("Level2", 5);
    }
    SqlitePreferences reopened(file_);
    const std::vector<std::pair<std::string, int>> expected{{"Level2", 5}, {"Level3", 3}};
    EXPECT_EQ(reopened.All(), expected);
    EXPECT_TRUE(CorruptCopies(folder_.Path()).empty()) << "the values were sound: nothing to move aside";
    EXPECT_TRUE(log.Contains("rebuilt", LogLevel::Warning));
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

// What cannot be opened for another reason than damage is left where it is, and the game runs on.
struct Unopenable {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The first two are not regular files at all; the third is a valid store that may not be read, so
// moving it aside would lose good progress.
const Unopenable kUnopenables[] = {
    {"Folder", [](const std::string& path) { fs::create_directory(path); }},
    {"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"UnreadableFile",
     [](const std::string& path) {
         { SqlitePreferences(path).SetInt("Level2", 2); }
         // TempFolder can still delete it, since removal depends on the folder's permissions and
         // not the file's.
         fs::permissions(path, fs::perms::none);
     }},
};

void PrintTo(const Unopenable& u, std::ostream* out) { *out << u.name; }

class UnopenableStoreTest : public SqlitePreferencesTest, public testing::WithParamInterface<Unopenable> {};

TEST_P(UnopenableStoreTest, IsLeftAsItWasReportedOnceAndTheGameRunsOnMemory) {
    // Root could open the file in spite of its mode, and the store would then be persistent.
    if (std::string(GetParam().name) == "UnreadableFile" && geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    GetParam().make(file_);
    // Looks at the kind of entry without opening it, which works for all three cases. The same
    // kind afterwards shows that no new database took its place.
    const auto type = fs::symlink_status(file_).type();
    LogCapture log;
    {
        SqlitePreferences store(file_);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.CanSave());
        store.SetInt("Level3", 3);
        EXPECT_EQ(store.GetInt("Level3"), 3);
        // With nowhere to save, this must neither drop the key from the unsaved list nor log a
        // second error.
        store.SaveWaiting();
        EXPECT_EQ(store.UnsavedKeys(), std::vector<std::string>{"Level3"});
    }
    EXPECT_EQ(fs::symlink_status(file_).type(), type);
    EXPECT_TRUE(CorruptCopies(folder_.Path()).empty());
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("progress cannot be saved", LogLevel::Error));
    EXPECT_TRUE(log.Contains(file_, LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Paths, UnopenableStoreTest, testing::ValuesIn(kUnopenables),
                         [](const testing::TestParamInfo<Unopenable>& info) { return info.param.name; });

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
    // Opened and written before the lock is taken, so that only later writes can fail and the
    // prefs table exists for the reader's SELECT.
    SqlitePreferences store(file_);
    store.SetInt("Level2", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // Either statement leaves a transaction open on the other connection. In the reader's case the
    // finished SELECT still holds its shared lock until that transaction ends.
    ASSERT_EQ(sqlite3_exec(other, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    store.SetInt("Level3", 3);
    store.SetInt("MON", 1);
    EXPECT_EQ(store.GetInt("Level3"), 3);
    EXPECT_EQ(store.GetInt("MON"), 1);
    // Two writes failed but one error is logged, and it names the first key; UnsavedKeys below
    // lists both.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Level3", LogLevel::Error));
    EXPECT_TRUE(log.Contains(file_, LogLevel::Error));

    EXPECT_EQ(store.UnsavedKeys(), (std::vector<std::string>{"Level3", "MON"}));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Same value as in memory: still worth a transaction, because unsaved keys ride along.
    store.SetInt("MON", 1);
    // Still the one error from before, so the successful write added none.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_TRUE(store.UnsavedKeys().empty());

    SqlitePreferences reopened(file_);
    const std::vector<std::pair<std::string, int>> expected{{"Level2", 2}, {"Level3", 3}, {"MON", 1}};
    // Level3 was not set again after the lock went, so finding it here proves that MON's write
    // took it along.
    EXPECT_EQ(reopened.All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedStoreTest, testing::ValuesIn(kLocks),
                         [](const testing::TestParamInfo<Lock>& info) { return info.param.name; });

TEST_F(SqlitePreferencesTest, FolderThatCannotHoldAFileRunsOnMemoryOnly) {
    WriteBytes(folder_.File("not-a-folder"), "plain file");
    // A path through a plain file fails for every user, root included, so no skip is needed as
    // with file permissions.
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

// Runs `body` in a child process and expects it to exit 0; EXPECTs in the child print their failure.
void InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        body();
        // The child has its own copy of GoogleTest's state, so its failures reach the parent only
        // through this exit status. A fatal ASSERT in `body` returns from it and still ends up
        // here.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SqlitePreferencesTest, AStoreThatCannotBeWrittenKeepsThisRunsProgressSaysSoOnceAndSavesItLater) {
    { SqlitePreferences(file_).SetInt("Level2", 2); }
    // In a child, whose file size limit makes every write fail as on a full disk.
    InChild([&] {
        LogCapture log;
        // Opened before the limit is set, so that opening succeeds and only the writes fail.
        SqlitePreferences store(file_);
        // By default this signal ends the process at the first write past the limit; ignored, the
        // write returns an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 0. The hard limit stays unlimited, which lets the process
        // raise the soft one again further down.
        rlimit full{0, RLIM_INFINITY};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        store.SetInt("Level3", 3);
        store.SetInt("MON", 40);
        EXPECT_EQ(store.GetInt("Level3"), 3) << "the next level opens in this run";
        EXPECT_FALSE(store.CanSave());
        EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("progress cannot be saved", LogLevel::Error));

        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
        // Only MON is set, yet the file must end up with Level3 too, because the waiting key is
        // saved with this write.
        store.SetInt("MON", 50);
        EXPECT_TRUE(store.CanSave());
    });
    SqlitePreferences reopened(file_);
    const std::vector<std::pair<std::string, int>> expected{{"Level2", 2}, {"Level3", 3}, {"MON", 50}};
    EXPECT_EQ(reopened.All(), expected);
}

TEST_F(SqlitePreferencesTest, TwoGamesOnOneStoreBothKeepEveryWrite) {
    { SqlitePreferences(file_).SetInt("Level1", 1); }
    constexpr int kWrites = 40;
    std::vector<pid_t> games;
    // Both children are started before either is waited for, so their writes can overlap and
    // compete for the file.
    for (const char* prefix : {"A", "B"}) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SqlitePreferences store(file_);
            for (int i = 0; i < kWrites; ++i) store.SetInt(prefix + std::to_string(i), i);
            // Reports over the exit status whether the store could still save after its last
            // write.
            _exit(store.CanSave() ? 0 : 1);
        }
        games.push_back(child);
    }
    for (pid_t game : games) {
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SqlitePreferences reopened(file_);
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kWrites; ++i) EXPECT_EQ(reopened.GetInt(prefix + std::to_string(i)), i) << prefix << i;
    // 81 entries: 40 for each prefix plus the Level1 written at the start.
    EXPECT_EQ(reopened.All().size(), 2u * kWrites + 1);
}

// A child writes unlocks with their best runs through the store and reports each one whose write
// returned; it is killed at a random moment, many times over. Every reported write must be there,
// each win whole, and the store open clean.
TEST_F(SqlitePreferencesTest, KilledAtRandomMomentsTheStoreOpensCleanWithEveryWriteWhoseSetReturned) {
    constexpr int kKills = 50;
    std::mt19937 random(20261224);  // fixed: the same moments on every run
    // The first number without a confirmed write. Each child carries on from here in the same
    // file, so the store grows over all the kills.
    int next = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            SqlitePreferences store(file_);
            for (int i = next;; ++i) {
                // A level's win: its unlock and best run in one write.
                const std::string level = "Level" + std::to_string(i), best = "Best" + std::to_string(i),
                                  stars = "Stars" + std::to_string(i);
                const PreferenceValue win[] = {{level, i}, {best, 1000 + i}, {stars, i % 4}};
                store.SetInts(win);
                store.SetInt("Unlocked", i);
                // Sent only after both sets have returned. The pipe lives in the kernel, so
                // reports already written survive the child's death.
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must give up its write end, or the read loop below would wait forever instead
        // of seeing the end of the data.
        close(pipeFds[1]);
        // Between 5 and 65 ms, so kills can land while the store is opening as well as in the
        // middle of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Starts from the last number confirmed earlier, which covers a child killed before its
        // first report. With next = 7 and reports 7 and 8, last becomes 8 and next 9.
        int last = next - 1, done = 0;
        while (read(pipeFds[0], &done, sizeof done) == sizeof done) last = done;
        close(pipeFds[0]);

        LogCapture log;
        // This is the first opening after the kill, so any half-finished transaction is met here,
        // under the log capture.
        SqlitePreferences store(file_);
        ASSERT_EQ(log.CountAt(LogLevel::Error), 0) << "kill " << kill;
        ASSERT_TRUE(CorruptCopies(folder_.Path()).empty()) << "kill " << kill;
        // Goes back to 0 each time, so a later kill that damaged older entries is noticed as well.
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(store.GetInt("Level" + std::to_string(i)), i) << "kill " << kill;
            ASSERT_EQ(store.GetInt("Best" + std::to_string(i)), 1000 + i) << "kill " << kill;
            ASSERT_EQ(store.GetInt("Stars" + std::to_string(i)), i % 4) << "kill " << kill;
        }
        // The write the kill cut short is there whole or not at all.
        const std::string cut = std::to_string(last + 1);
        // The child may have saved this win without living to report it, so both presence and
        // absence are right, as long as all three keys agree.
        ASSERT_EQ(store.HasKey("Level" + cut), store.HasKey("Best" + cut)) << "kill " << kill;
        ASSERT_EQ(store.HasKey("Level" + cut), store.HasKey("Stars" + cut)) << "kill " << kill;
        // At least, not equal: the child may have raised it to last + 1 and died before reporting.
        ASSERT_GE(store.GetInt("Unlocked"), last);
        // If that unreported win was saved after all, the next child writes the same values over
        // it, so the checks still hold.
        next = last + 1;
    }
    // More than 10 confirmed wins over 50 kills are required; otherwise the loop could pass with
    // hardly a write interrupted.
    EXPECT_GT(next, kKills / 5) << "the children hardly wrote: the kills proved little";
}

// --- where the file lives ---------------------------------------------------------------------------

class ScopedEnv {
public:
    // Sets a variable for the current scope; a null value removes it. The name is kept as a bare
    // pointer, so it must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may no longer hold the old
        // value after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable did not exist, which is restored by unsetting it and not by
    // setting it to "".
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SqlitePreferencesTest, DefaultPathFollowsXdgDataHomeThenHomeAndCreatesTheFolder) {
    const std::string home = folder_.File("home"), dataHome = folder_.File("data");
    // Unset, empty and relative values of XDG_DATA_HOME all have to fall back to HOME; only an
    // absolute path counts.
    struct {
        const char* xdgDataHome;
        std::string expected;
    } cases[] = {
        {dataHome.c_str(), dataHome + "/shuttle-run/prefs.sqlite"},
        {nullptr, home + "/.local/share/shuttle-run/prefs.sqlite"},
        {"", home + "/.local/share/shuttle-run/prefs.sqlite"},
        {"relative/data", home + "/.local/share/shuttle-run/prefs.sqlite"},
    };
    // Points into the temporary folder, so the real home stays untouched and the fallback path has
    // to be built from nothing.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(SqlitePreferences::DefaultPath(), c.expected);
        // The last three cases share one folder, so only the first of them shows it being created.
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

}  // namespace
