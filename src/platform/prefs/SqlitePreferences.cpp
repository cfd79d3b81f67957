#include "platform/prefs/SqlitePreferences.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT";
constexpr const char* kTableShapeQuery =
    "SELECT (SELECT iif(strict, 'strict', 'not strict') FROM pragma_table_list('prefs') WHERE schema = 'main')"
    " || '; ' || (SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, ', ')"
    " FROM pragma_table_info('prefs'))";
constexpr std::string_view kExpectedTableShape = "strict; key TEXT 1 1, value INTEGER 1 0";
// Long enough to ride out another process's commit on slow, busy flash storage (a second was
// seen to fall short with the disk under load), short enough not to freeze the game for long.
constexpr int kBusyTimeoutMs = 3000;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// Renames a damaged store and its rollback journal to "<path>.corrupt-<UTC time>[-n]", never over an
// existing file, so earlier damaged copies survive too.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string stem = path + ".corrupt-" + UtcTimestamp();
    aside = stem;
    for (int n = 1; Exists(aside) || Exists(aside + "-journal"); ++n) aside = stem + "-" + std::to_string(n);

    // The journal goes first: left behind, it would be played back into the fresh store.
    const std::string journal = path + "-journal";
    const bool hasJournal = Exists(journal);
    std::error_code ec;
    if (hasJournal) {
        fs::rename(journal, aside + "-journal", ec);
        if (ec) {
            error = "renaming " + journal + ": " + ec.message();
            return false;
        }
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = "renaming " + path + ": " + ec.message();
        if (hasJournal) fs::rename(aside + "-journal", journal, ec);
        return false;
    }
    return true;
}

// Steps a statement that returns no rows and makes it ready for the next run.
int Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

}  // namespace

void SqlitePreferences::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePreferences::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {
    OpenResult opened = TryOpen();
    if (opened.outcome == OpenOutcome::Damaged) {
        std::string aside, error;
        if (!MoveAside(path_, aside, error)) {
            Log::Error("Preferences store " + path_ + " is unreadable (" + opened.reason +
                       ") and could not be moved aside (" + error + "); progress is kept in memory only");
            return;
        }
        Log::Error("Preferences store " + path_ + " was unreadable (" + opened.reason + "); moved it to " + aside +
                   " and started a fresh store");
        opened = TryOpen();
    }
    if (opened.outcome != OpenOutcome::Ready)
        Log::Error("Could not open preferences store " + path_ + " (" + opened.reason +
                   "); progress cannot be saved: it is kept in memory for this run only");
}

// A last try for what is waiting in memory, so a write that met a lock is not lost at exit.
SqlitePreferences::~SqlitePreferences() {
    if (!savedWaiting_) SaveWaiting();
}

void SqlitePreferences::SaveWaiting() {
    savedWaiting_ = true;
    if (unsaved_.empty() || !db_) return;  // a store on memory only said so when it opened
    const std::string last = unsaved_.back();
    const PreferenceValue value{last, values_.GetInt(last)};
    if (!Persist({&value, 1})) {
        unsaved_.clear();
        lastFailure_.reset();
        return;
    }
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "" : ", ") + key;
    Log::Error(std::to_string(unsaved_.size()) + " preferences could not be saved to " + path_ + " and are lost: " + keys);
}

std::string SqlitePreferences::DefaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else if (char* platformFolder = SDL_GetPrefPath("", "shuttle-run")) {
        // No XDG folders (a phone): the platform's own place for app data, already created.
        const fs::path folder = platformFolder;
        SDL_free(platformFolder);
        return (folder / "prefs.sqlite").string();
    } else {
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set and the platform has no data folder; keeping "
                     "preferences in the working folder");
        base = ".";
    }
    const fs::path folder = base / "shuttle-run";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("Could not create the save folder " + folder.string() + ": " + ec.message());
    return (folder / "prefs.sqlite").string();
}

int SqlitePreferences::GetInt(std::string_view key) const { return values_.GetInt(key); }

bool SqlitePreferences::HasKey(std::string_view key) const { return values_.HasKey(key); }

std::vector<std::pair<std::string, int>> SqlitePreferences::All() const { return values_.All(); }

void SqlitePreferences::SetInt(std::string_view key, int value) {
    const PreferenceValue one{key, value};
    SetInts({&one, 1});
}

void SqlitePreferences::SetInts(std::span<const PreferenceValue> values) {
    // Unchanged values are already on disk; with nothing waiting for a retry they need no transaction.
    const bool changed = std::any_of(values.begin(), values.end(), [&](const PreferenceValue& v) {
        return !values_.HasKey(v.key) || values_.GetInt(v.key) != v.value;
    });
    if (!changed && unsaved_.empty()) return;
    for (const PreferenceValue& v : values) values_.SetInt(v.key, v.value);
    if (values.empty()) return;
    savedWaiting_ = false;
    auto keepUnsaved = [&] {
        for (const PreferenceValue& v : values)
            if (std::find(unsaved_.begin(), unsaved_.end(), v.key) == unsaved_.end()) unsaved_.emplace_back(v.key);
    };
    if (!db_) {
        keepUnsaved();
        return;
    }

    if (auto failure = Persist(values)) {
        keepUnsaved();
        if (failure != lastFailure_) ReportWriteFailure(*failure, values.front().key);
        lastFailure_ = failure;
        return;
    }
    unsaved_.clear();
    if (lastFailure_) {
        Log::Info("Preferences are being saved to " + path_ + " again");
        lastFailure_.reset();
    }
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen() {
    const bool existed = Exists(path_);
    std::error_code ec;
    if (existed && !fs::is_regular_file(path_, ec)) return {OpenOutcome::Unavailable, "not a file"};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);
    OpenResult result = rc == SQLITE_OK ? CheckAndLoad() : Failed(rc, "open");
    if (result.outcome != OpenOutcome::Ready) {
        Close();
        values_ = MemoryPreferences();
        // Only an existing file can be damaged; otherwise the folder is the problem.
        if (!existed) result.outcome = OpenOutcome::Unavailable;
    }
    return result;
}

SqlitePreferences::OpenResult SqlitePreferences::Failed(int code, std::string_view during) const {
    // Only damage to the contents moves a file aside; a file that cannot be opened, read or written
    // (permissions, locks, a full disk) is left as it is.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return {OpenOutcome::Damaged, std::string(during) + ": " + sqlite3_errmsg(db_.get())};
        default: return {OpenOutcome::Unavailable, std::string(during) + ": " + sqlite3_errmsg(db_.get())};
    }
}

SqlitePreferences::OpenResult SqlitePreferences::CheckAndLoad() {
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Neither pragma is stored in the file, so both are set on every open.
    Statement statement;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK || (rc = sqlite3_step(raw)) != SQLITE_ROW) return Failed(rc, "setting the journal mode");
    if (std::string mode = ColumnText(raw, 0); mode != "delete")
        return {OpenOutcome::Unavailable, "journal mode stays '" + mode + "'"};
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return Failed(rc, "setting synchronous mode");

    if (OpenResult checked = CheckIntegrity(); checked.outcome != OpenOutcome::Ready) return checked;
    if (OpenResult shape = CheckTableShape(); shape.outcome != OpenOutcome::Ready) return shape;

    const struct {
        Statement& statement;
        const char* sql;
    } writes[] = {{begin_, "BEGIN IMMEDIATE"},
                  {upsert_, "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                            " ON CONFLICT (key) DO UPDATE SET value = excluded.value RETURNING key"},
                  {commit_, "COMMIT"},
                  {rollback_, "ROLLBACK"}};
    for (const auto& write : writes) {
        rc = sqlite3_prepare_v3(db, write.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        write.statement.reset(raw);
        if (rc != SQLITE_OK) return Failed(rc, write.sql);
    }
    return LoadValues();
}

// integrity_check, unlike quick_check, compares each index with its table: a key index that points
// at another key's row would make a write change the wrong level. The table is small, so the full
// check costs little. Damage the indexes alone carry is mended by rebuilding them, keeping every value.
SqlitePreferences::OpenResult SqlitePreferences::CheckIntegrity() {
    std::string verdict;
    for (bool rebuilt = false;; rebuilt = true) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA integrity_check(1)", -1, &raw, nullptr);
        Statement check(raw);
        if (rc != SQLITE_OK || (rc = sqlite3_step(raw)) != SQLITE_ROW) return Failed(rc, "integrity_check");
        std::string found = ColumnText(raw, 0);
        if (found == "ok") {
            if (rebuilt) Log::Warning("Preferences store " + path_ + " had a damaged index (" + verdict + "); rebuilt it");
            return {OpenOutcome::Ready, {}};
        }
        if (rebuilt) return {OpenOutcome::Damaged, "integrity_check: " + verdict + "; after rebuilding the indexes: " + found};
        verdict = found;
        check.reset();
        // A table too damaged to index (or holding one key twice) fails here, or fails the check again.
        rc = sqlite3_exec(db_.get(), "REINDEX", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return {OpenOutcome::Damaged, "integrity_check: " + found};
        if (rc != SQLITE_OK) return Failed(rc, "rebuilding the indexes");
    }
}

SqlitePreferences::OpenResult SqlitePreferences::CheckTableShape() {
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &raw, nullptr);
    Statement schema(raw);
    if (rc != SQLITE_OK) return Failed(rc, "reading the schema");
    bool hasTable = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string type = ColumnText(raw, 0), name = ColumnText(raw, 1);
        if (type == "table" && name == "prefs")
            hasTable = true;
        else if (type != "index" || name != "sqlite_autoindex_prefs_1")
            return {OpenOutcome::Damaged, "unexpected " + type + " '" + name + "'"};
    }
    if (rc != SQLITE_DONE) return Failed(rc, "reading the schema");

    if (!hasTable) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenResult{OpenOutcome::Ready, {}} : Failed(rc, "creating the table");
    }
    rc = sqlite3_prepare_v2(db, kTableShapeQuery, -1, &raw, nullptr);
    Statement shape(raw);
    if (rc != SQLITE_OK || (rc = sqlite3_step(raw)) != SQLITE_ROW) return Failed(rc, "reading the table shape");
    if (std::string found = ColumnText(raw, 0); found != kExpectedTableShape)
        return {OpenOutcome::Damaged, "table prefs is '" + found + "'"};
    return {OpenOutcome::Ready, {}};
}

SqlitePreferences::OpenResult SqlitePreferences::LoadValues() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "SELECT key, value FROM prefs", -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) return Failed(rc, "reading the values");
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
        // Only an outside edit can store a value the game cannot hold; such a key reads as never written.
        if (value < INT_MIN || value > INT_MAX) {
            Log::Warning("Preference '" + key + "' in " + path_ + " holds " + std::to_string(value) +
                         ", outside the integer range; ignoring it");
            continue;
        }
        values_.SetInt(key, static_cast<int>(value));
    }
    if (rc != SQLITE_DONE) return Failed(rc, "reading the values");
    return {OpenOutcome::Ready, {}};
}

void SqlitePreferences::Close() {
    begin_.reset();
    upsert_.reset();
    commit_.reset();
    rollback_.reset();
    db_.reset();
}

std::optional<SqlitePreferences::WriteFailure> SqlitePreferences::Persist(std::span<const PreferenceValue> values) {
    if (int rc = Run(begin_.get()); rc != SQLITE_DONE) return AbandonTransaction(WriteStage::Begin, rc);
    for (const std::string& pending : unsaved_) {
        const bool written = std::any_of(values.begin(), values.end(), [&](const PreferenceValue& v) { return v.key == pending; });
        if (written) continue;
        if (int rc = Upsert(pending, values_.GetInt(pending)); rc != SQLITE_DONE)
            return AbandonTransaction(WriteStage::Upsert, rc);
    }
    for (const PreferenceValue& v : values)
        if (int rc = Upsert(v.key, v.value); rc != SQLITE_DONE) return AbandonTransaction(WriteStage::Upsert, rc);
    if (int rc = Run(commit_.get()); rc != SQLITE_DONE) return AbandonTransaction(WriteStage::Commit, rc);
    return std::nullopt;
}

int SqlitePreferences::Upsert(std::string_view key, int value) {
    sqlite3_stmt* statement = upsert_.get();
    if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // SQLITE_STATIC: the key outlives the step, and skipping the copy keeps writes allocation-free.
    int rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        // The row written names its key: any other key means the file's index is damaged, and the
        // transaction is rolled back rather than committed over another level's value.
        const auto* written = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        const bool own = static_cast<size_t>(sqlite3_column_bytes(statement, 0)) == key.size() &&
                         (key.empty() || std::memcmp(written, key.data(), key.size()) == 0);
        rc = sqlite3_step(statement);
        if (!own) rc = SQLITE_CORRUPT;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

SqlitePreferences::WriteFailure SqlitePreferences::AbandonTransaction(WriteStage stage, int code) {
    // A failed COMMIT (e.g. SQLITE_BUSY) leaves the transaction open; it must not swallow the next write.
    if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
    return {stage, code};
}

void SqlitePreferences::ReportWriteFailure(const WriteFailure& failure, std::string_view key) {
    const char* stage = failure.stage == WriteStage::Begin    ? "begin"
                        : failure.stage == WriteStage::Upsert ? "upsert"
                                                              : "commit";
    Log::Error("Could not save preference '" + std::string(key) + "' to " + path_ + " (" + stage + ": " +
               sqlite3_errstr(failure.code) + ", code " + std::to_string(failure.code) +
               "); progress cannot be saved for now: it is kept in memory and saved with the next write that succeeds");
}
