#pragma once
// Where the game keeps what it writes (preferences, log file): chosen once at start-up.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Whether a store's commits are flushed to disk. A scratch store (a run without a data directory
/// of the player's, thrown away at exit) skips the flushes: nothing in it must outlive the process.
enum class StoreDurability { Synced, Scratch };

class DataDirectory {
public:
    struct Result {
        std::filesystem::path path;  ///< absolute; empty on failure
        std::string error;  ///< empty on success, else says which directory failed and why
        /// The directory exists and can be read but not written: what is stored there can be read,
        /// nothing new will be saved.
        bool readOnly = false;

        bool Ok() const { return error.empty(); }
    };

    /// Picks the first of: overridePath (the --data-dir argument), $BURROWFIG_DATA_DIR,
    /// $XDG_DATA_HOME/burrowfig, $HOME/.local/share/burrowfig. Empty variables and a relative
    /// XDG_DATA_HOME are ignored. Creates the directory and any missing parents with mode 0700;
    /// an existing directory keeps its mode. An existing directory that cannot be written is used
    /// read-only.
    static Result Resolve(std::optional<std::string> overridePath);

    DataDirectory() = delete;
};

}  // namespace engine
