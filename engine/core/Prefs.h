#pragma once
// The device's preferences store: int, float and string values by key. Writes live in memory until
// Flush, which commits every change since the last flush as one atomic step. Not thread-safe: use
// from the main thread.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One stored value; a key holds exactly one of these.
using PrefsValue = std::variant<int, float, std::string>;

/// What a flush must write: first the wipe (when deleteAll), then deletions and writes.
struct PrefsChanges {
    bool deleteAll = false;
    std::vector<std::string> deletions;
    std::vector<std::pair<std::string, PrefsValue>> writes;
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The getters return defaultValue when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The setters replace whatever the key held, of any type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Commits every change since the last successful flush in one atomic step. On failure logs an
    /// error and keeps the changes pending, so a later flush retries them; returns false.
    bool Flush();
    /// Whether there are changes that no flush has committed yet.
    bool HasPendingChanges() const { return clearPending_ || !dirty_.empty(); }
    /// Why the last flush failed, naming the storage; empty once a flush has succeeded.
    const std::string& FlushError() const { return flushError_; }

protected:
    PrefsStore() = default;
    /// Sets a value read from storage, without making it a pending change.
    void Load(std::string key, PrefsValue value);
    /// Sets a value as a pending change, for the next flush to write.
    void Set(std::string_view key, PrefsValue value);
    /// Writes changes to storage atomically: all of them or none. On failure sets error to a message
    /// naming the storage and returns false.
    virtual bool Commit(const PrefsChanges& changes, std::string& error) = 0;

private:
    std::map<std::string, PrefsValue, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
    bool clearPending_ = false;  // DeleteAll since the last flush
    std::string flushError_;
};

/// Keeps values in memory only; flushing always succeeds. For tests and hosts without storage.
class MemoryPrefsStore final : public PrefsStore {
protected:
    bool Commit(const PrefsChanges& changes, std::string& error) override;
};

/// The store the game calls. Forwards to the current engine's installed store; until one is
/// installed, an in-memory store is used. The store goes with its engine. Hosts call Save on quit
/// and on app pause.
class Prefs {
public:
    /// Makes store the current one (null means a fresh in-memory store) and returns the previous
    /// one, unflushed, so the caller can flush or drop it.
    static std::unique_ptr<PrefsStore> Install(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    /// Flushes the current store; false when it failed (Store().FlushError() says why).
    static bool Save() { return Store().Flush(); }

    Prefs() = delete;
};

}  // namespace engine
