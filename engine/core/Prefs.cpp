/*
 * Keeps preferences in an in-memory map and tracks what storage has yet to learn: the keys touched
 * since the last successful flush, and whether everything was wiped. Setters and deletions change
 * the map at once; Flush turns those marks into one PrefsChanges and hands it to the store's
 * Commit. The current store is held by a subsystem of the current engine and created in memory on
 * first use if none is there.
 */
#include "engine/core/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

// Null when the key is absent or holds another type, so a key set with SetInt reads as absent
// through GetFloat. The pointer leads into the map and is good only until that entry is erased.
template <typename T>
const T* Find(const std::map<std::string, PrefsValue, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Returns the owning pointer by reference so that Store can fill it in place.
std::unique_ptr<PrefsStore>& Installed() {
    return Engine::Current().GetOrAddSubsystem<InstalledService<PrefsStore>>().service;
}

}  // namespace

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(values_, key);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(values_, key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(values_, key);
    return value ? *value : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
// Copied into a std::string, since the variant cannot hold a view.
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // Marked although it has left the map: Flush takes a dirty key without a value for a deletion.
    dirty_.emplace(key);
    if (Trace::Enabled()) Trace::Record("prefs.delete", {{"key", key}});
}

void PrefsStore::DeleteAll() {
    values_.clear();
    // The wipe covers all earlier changes, so their marks can go. Keys set afterwards are marked
    // anew and written after the wipe.
    dirty_.clear();
    clearPending_ = true;
    if (Trace::Enabled()) Trace::Record("prefs.delete", {{"all", true}});
}

bool PrefsStore::Flush() {
    if (!HasPendingChanges()) return true;
    PrefsChanges changes;
    changes.deleteAll = clearPending_;
    // Only the final state counts: setting "a" to 1 and then 2 gives a single write of 2, and
    // setting it and then deleting it gives a single deletion.
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end())
            changes.deletions.push_back(key);
        else
            changes.writes.emplace_back(key, it->second);
    }
    std::string error;
    if (!Commit(changes, error)) {
        if (Trace::Enabled()) Trace::Record("prefs.flush", {{"failed", error}});
        Log::Error("Preferences not saved: " + error + "; the changes are kept for the next save");
        // Moved last, once the trace and the log have used the text.
        flushError_ = std::move(error);
        return false;
    }
    // The marks may go only after Commit has succeeded; dropped earlier, a failed flush would have
    // nothing left to retry.
    dirty_.clear();
    clearPending_ = false;
    flushError_.clear();
    if (Trace::Enabled()) Trace::Record("prefs.flush", {{"writes", changes.writes.size()}, {"deletions", changes.deletions.size()}});
    return true;
}

// Leaves dirty_ alone, so values just read are not written back by the next flush.
void PrefsStore::Load(std::string key, PrefsValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }

void PrefsStore::Set(std::string_view key, PrefsValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_.emplace(key);
    if (Trace::Enabled()) {
        nlohmann::json v;
        // Unwraps the variant so that the trace shows the plain number or text.
        std::visit([&](const auto& x) { v = x; }, values_.find(key)->second);
        Trace::Record("prefs.write", {{"key", key}, {"value", v}});
    }
}

bool MemoryPrefsStore::Commit(const PrefsChanges&, std::string&) { return true; }

std::unique_ptr<PrefsStore> Prefs::Install(std::unique_ptr<PrefsStore> store) {
    return InstallService(std::move(store));
}

// A reference kept across Install still names the previous store, which then belongs to whoever
// called Install.
PrefsStore& Prefs::Store() {
    std::unique_ptr<PrefsStore>& store = Installed();
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    return *store;
}

}  // namespace engine
