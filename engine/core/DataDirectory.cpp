/*
 * Chooses one directory for the game's saved data, makes it if needed and reports whether it can
 * be written. Resolve takes the first usable source, turns it into an absolute, normalised path
 * and hands it to CreateDirectories, which walks it from the root down. A failure comes back as
 * text with an empty path, and a source that fails is not replaced by the next one.
 */
#include "engine/core/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A variable set to nothing counts as unset, so Resolve moves on to the next source.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

/// Creates every missing directory along path with mode 0700 (exactly, whatever the umask).
std::string CreateDirectories(const std::filesystem::path& path, bool& readOnly) {
    std::filesystem::path partial;
    for (const auto& part : path) {
        partial /= part;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return partial.string() + " is not a directory";
            continue;
        }
        if (errno != ENOENT) return partial.string() + ": " + std::strerror(errno);
        // EEXIST is accepted because another process may have made the entry since stat looked.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + partial.string() + ": " + std::strerror(errno);
        // mkdir's mode is cut by the umask: under 0277 it would leave 0500. Directories found by
        // stat never get here.
        if (::chmod(partial.c_str(), 0700) != 0)
            return "cannot set the mode of " + partial.string() + ": " + std::strerror(errno);
    }
    if (::access(path.c_str(), R_OK | X_OK) != 0) return path.string() + " cannot be read: " + std::strerror(errno);
    readOnly = ::access(path.c_str(), W_OK) != 0;
    return {};
}

}  // namespace

DataDirectory::Result DataDirectory::Resolve(std::optional<std::string> overridePath) {
    std::filesystem::path chosen;
    std::string source;
    if (overridePath) {
        if (overridePath->empty()) return {{}, "The data directory given by --data-dir is empty"};
        chosen = *overridePath;
        source = "--data-dir";
    } else if (auto dir = Env("BURROWFIG_DATA_DIR")) {
        chosen = *dir;
        source = "BURROWFIG_DATA_DIR";
    } else if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        chosen = std::filesystem::path(*xdg) / "burrowfig";
        source = "XDG_DATA_HOME";
    } else if (auto home = Env("HOME")) {
        chosen = std::filesystem::path(*home) / ".local" / "share" / "burrowfig";
        source = "HOME";
    } else {
        return {{}, "Cannot choose a data directory: neither XDG_DATA_HOME nor HOME is set"};
    }

    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(chosen, ec).lexically_normal();
    // A trailing slash leaves an empty last part: /a/b/ becomes /a/b, while / has no relative path
    // and stays.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    if (ec) return {{}, "Cannot use data directory " + chosen.string() + " (from " + source + "): " + ec.message()};
    bool readOnly = false;
    if (std::string error = CreateDirectories(absolute, readOnly); !error.empty())
        return {{}, "Cannot use data directory " + absolute.string() + " (from " + source + "): " + error};
    return {absolute, {}, readOnly};
}

}  // namespace engine
