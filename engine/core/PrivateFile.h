#pragma once
// Files the game writes in its data directory (preferences, the event outbox and its export):
// readable and writable by the player only, and never reached through a symbolic link that leads
// out of the directory they lie in. A link that stays in the directory is followed.
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

/// Where a symbolic link at `path` finally leads (the file itself need not exist), or `path` itself
/// when it is no link.
std::filesystem::path LinkTarget(const std::filesystem::path& path, std::error_code& ec);

/// Why `path` must not be opened: "is a symbolic link that leads out of its directory" (or one
/// that cannot be resolved); empty when it may.
std::string WhyNotFollowed(const std::filesystem::path& path);

/// Creates `path` empty with mode 0600 unless something is there already (never through a link);
/// false with `error` when it cannot.
bool CreatePrivateFile(const std::filesystem::path& path, std::string& error);

/// Opens the data file `path` with `flags` (O_CREAT makes it 0600) where WhyNotFollowed allows it,
/// a regular file only; a file that is readable by others is made private. -1 with `error` ("it is
/// a symbolic link that leads out of its directory", "it is not a regular file", the system's
/// text) otherwise.
int OpenPrivateFile(const std::filesystem::path& path, int flags, std::string& error);

/// Makes an existing file readable and writable by its owner only; false with `error` when it
/// cannot.
bool MakePrivate(const std::filesystem::path& path, std::string& error);

}  // namespace engine
