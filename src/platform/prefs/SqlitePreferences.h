// Preferences saved in an SQLite file in the player's data folder.
//
// Durability: every SetInt that changes a value runs one transaction (BEGIN IMMEDIATE, upsert, COMMIT),
// and SetInts one for all its values,
// with journal_mode=DELETE and synchronous=EXTRA, so the value is on disk when SetInt returns.
// Reads are served from a copy loaded at open and never touch the file.
//
// Failures never stop the game:
// - A file whose contents are damaged (not a database, fails integrity_check, wrong table shape)
//   is renamed to "<path>.corrupt-<UTC time>" with its -journal, reported once through Log::Error
//   and replaced by a fresh store. The damaged file is kept for inspection, never deleted. Damage
//   only an index carries (an index that disagrees with its table) is mended by rebuilding it.
// - A write that fails (disk full, read-only file, locked by another process) still updates the
//   value in memory, so the game goes on. The failure is logged once ("progress cannot be saved"),
//   not again until a different failure happens or a write succeeds; CanSave() is false meanwhile.
//   Every later SetInt retries the unsaved keys with its own, and so does the destructor.
//   A write that would change a row of another key (a damaged index) is rolled back.
// - If no store can be opened for another reason than damage (a folder or FIFO at the path, no
//   permission, folder not writable, file locked at open), the file is left as it is and the store
//   runs on memory only for this session, saying so once.
// - On its way out the game calls SaveWaiting, a last try for what waits in memory, and asks
//   UnsavedKeys what is lost (the runner's exit code says so); the destructor tries too when the
//   game did not.
// Two games on one file both keep every write: a busy timeout waits out the other's commit.
// Not thread-safe: use it from the game thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/prefs/MemoryPreferences.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferences : public PreferencesStore {
public:
    explicit SqlitePreferences(std::string path);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // $XDG_DATA_HOME (or ~/.local/share)/shuttle-run/prefs.sqlite, creating the folders; where
    // neither is set (phones), prefs.sqlite in SDL_GetPrefPath's folder for the game.
    static std::string DefaultPath();

    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetInts(std::span<const PreferenceValue> values) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::pair<std::string, int>> All() const override;

    // False when the store runs on memory only because no file could be opened.
    bool IsPersistent() const { return db_ != nullptr; }
    // False also while the last write failed (read-only file, full disk, locked): unsaved values wait in memory.
    bool CanSave() const override { return db_ && !lastFailure_; }
    // Writes every value still waiting in memory, in one transaction; logs the keys lost if that fails.
    void SaveWaiting();
    // The keys whose latest value is not in the file (all keys set in this run when memory-only).
    const std::vector<std::string>& UnsavedKeys() const { return unsaved_; }
    const std::string& Path() const { return path_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenOutcome { Ready, Damaged, Unavailable };
    struct OpenResult {
        OpenOutcome outcome;
        std::string reason;
    };
    enum class WriteStage { Begin, Upsert, Commit };
    struct WriteFailure {
        WriteStage stage;
        int code;
        bool operator==(const WriteFailure&) const = default;
    };

    OpenResult TryOpen();
    OpenResult CheckAndLoad();
    OpenResult Failed(int code, std::string_view during) const;
    OpenResult CheckIntegrity();
    OpenResult CheckTableShape();
    OpenResult LoadValues();
    void Close();

    std::optional<WriteFailure> Persist(std::span<const PreferenceValue> values);
    int Upsert(std::string_view key, int value);
    WriteFailure AbandonTransaction(WriteStage stage, int code);
    void ReportWriteFailure(const WriteFailure& failure, std::string_view key);

    std::string path_;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    Statement begin_, upsert_, commit_, rollback_;
    MemoryPreferences values_;
    // Keys whose latest value is only in memory because their write failed (or there is no file).
    std::vector<std::string> unsaved_;
    std::optional<WriteFailure> lastFailure_;
    bool savedWaiting_ = false;  // SaveWaiting ran and nothing was set since
};
