#pragma once
// Reads a file the game did not write itself (a level named on the command line or watched for
// edits, a settings file, a file:// answer). Whatever the path names, the read ends at once: only
// a regular file is read, it is opened without blocking (a FIFO without a writer, a device) and
// never past a size cap (a growing file, a link to /dev/zero).
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct OutsideFileText {
    enum class Failure {
        None,
        Missing,  ///< no such file (or a part of the path is no directory): the system's text
        CannotOpen,  ///< no permission, an I/O error: `error` is the system's text
        NotRegular,  ///< a directory, FIFO, socket or device: `error` is "not a regular file"
        TooLarge,  ///< `error` is "larger than N bytes"
    };
    std::string text;  ///< the whole file; empty on failure
    Failure failure = Failure::None;
    std::string error;

    bool Ok() const { return failure == Failure::None; }
};

/// The file's whole contents when it is a regular file of at most `maxBytes`; otherwise why not.
OutsideFileText ReadOutsideFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
