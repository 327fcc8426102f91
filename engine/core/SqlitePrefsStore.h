#pragma once
// Preferences kept in an SQLite file. Every row is read into memory when the store opens; a flush
// writes the pending changes in one transaction, synced to disk before it returns, so a flushed
// value survives the process being killed or the device losing power.
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/Prefs.h"

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
public:
    /// Opens or creates the store file. A file that is not a readable store (not SQLite, corrupt,
    /// another schema) is renamed to "<name>.corrupt-<UTC time>" with a warning, and the store
    /// starts empty. When the file cannot be opened at all (missing directory, no permission), the
    /// error is logged, nothing on disk is touched, and every flush fails (values stay in memory).
    /// busyTimeout is how long a flush waits for another connection's lock before failing.
    explicit SqlitePrefsStore(std::filesystem::path path,
                              std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
    ~SqlitePrefsStore() override;

    const std::filesystem::path& Path() const { return path_; }
    /// Whether the file is open, i.e. whether a flush can reach storage.
    bool IsOpen() const { return connection_ != nullptr; }

protected:
    bool Commit(const PrefsChanges& changes, std::string& error) override;

private:
    struct Connection;
    struct OpenAttempt;
    static OpenAttempt TryOpen(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace engine
