#pragma once
// Watches a level file given on the command line, so that a designer sees an edit at once: when
// the file's contents change, the edit is parsed; a good one is registered in place of the old
// template (the caller then restarts the level), a broken one is reported and the last good
// template stays.
#include <filesystem>
#include <string>

namespace game {

class LevelFileWatch {
public:
    /// Real seconds between looks at the file.
    static constexpr double kPollInterval = 0.25;

    enum class Change {
        None,  ///< the file reads as it did
        Reloaded,  ///< a good edit: the template at ResourcePath() is the new level
        Broken,  ///< a bad edit, or the path gives no level file: Error() says why; the old template stays
    };

    /// Starts from the file as it is now, whose template is registered at `resourcePath`.
    LevelFileWatch(std::filesystem::path file, std::string resourcePath);

    /// Looks at the file when kPollInterval has passed since the last look (`now` in real
    /// seconds) and reports what changed since then.
    Change Poll(double now);

    const std::string& ResourcePath() const { return resourcePath_; }
    /// Why the file gives no level: the parse error of the last broken edit
    /// ("<path>:<line>:<column>: error: ...") or why it cannot be read ("<path>: error: cannot read
    /// the level file: not a regular file", "... is larger than 65536 bytes"); empty after a good one.
    const std::string& Error() const { return error_; }

private:
    /// Reports `error` unless it is the one reported last.
    Change Broken(std::string error);

    std::filesystem::path file_;
    std::string resourcePath_;
    std::string contents_;
    std::string error_;
    double nextPoll_ = 0;
};

}  // namespace game
