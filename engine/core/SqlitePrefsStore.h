#pragma once
// Preferences kept in an SQLite file. Every row is read into memory when the store opens; a flush
// writes the pending changes in one transaction, synced to disk before it returns, so a flushed
// value survives the process being killed or the device losing power.
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/DataDirectory.h"
#include "engine/core/Prefs.h"

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
public:
    /// Opens or creates the store file (created with mode 0600), keeping what it can:
    /// - A file that is not a sound store (damaged, rows that hold no valid value, not SQLite,
    ///   another program's database, a store without its version or of another table layout) is
    ///   renamed to "<name>.corrupt-<UTC time>" with a warning, and the store starts again with the
    ///   rows that could still be read (those of a `prefs(key, kind, value)` table).
    /// - A store written by a newer version of the game is read but never written: every flush
    ///   fails, so nothing the newer version needs is overwritten.
    /// - When the file or its directory cannot be written, the stored values are read and every
    ///   flush fails; a warning says that preferences will not be saved.
    /// - A symbolic link at the path that leads out of its directory is not followed.
    /// When the file cannot be opened at all, the error is logged, nothing on disk is touched, and
    /// every flush fails (values stay in memory). busyTimeout is how long a flush waits for another
    /// connection's lock before failing. A scratch store's flushes are not synced to disk.
    explicit SqlitePrefsStore(std::filesystem::path path,
                              std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000),
                              StoreDurability durability = StoreDurability::Synced);
    ~SqlitePrefsStore() override;

    const std::filesystem::path& Path() const { return path_; }
    /// Whether a flush can reach storage: the file is open for writing.
    bool IsOpen() const { return connection_ != nullptr; }
    /// Why flushes cannot reach storage, empty while they can.
    const std::string& NotSavedReason() const { return notSaved_; }

protected:
    bool Commit(const PrefsChanges& changes, std::string& error) override;

private:
    struct Connection;
    struct OpenAttempt;
    static OpenAttempt TryOpen(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout, bool readOnly,
                               StoreDurability durability);
    void Open(std::chrono::milliseconds busyTimeout);
    /// Keeps the store's values in memory only, for the reason given.
    void StayInMemory(std::string reason);

    std::filesystem::path path_;
    StoreDurability durability_;
    std::unique_ptr<Connection> connection_;
    std::string notSaved_;
};

}  // namespace engine
