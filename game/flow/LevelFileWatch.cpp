#include "game/flow/LevelFileWatch.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/TextEscape.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"

namespace game {

LevelFileWatch::LevelFileWatch(std::filesystem::path file, std::string resourcePath)
    : file_(std::move(file)),
      resourcePath_(std::move(resourcePath)),
      contents_(engine::ReadOutsideFile(file_, kMaxLevelFileBytes).text) {}

LevelFileWatch::Change LevelFileWatch::Poll(double now) {
    if (now < nextPoll_) return Change::None;
    nextPoll_ = now + kPollInterval;
    // An editor may save by writing a new file and renaming it: compare contents, not times. The
    // reader looks at what the path names before reading it, so a directory, a FIFO, a device or
    // a file over the cap costs one fstat a look, never a read.
    engine::OutsideFileText read = engine::ReadOutsideFile(file_, kMaxLevelFileBytes);
    if (!read.Ok()) {
        contents_.clear();  // whatever comes back is read as an edit, so its error clears
        return Broken(engine::EscapeText(file_.string()) + ": error: " + LevelFileReadError(read));
    }
    if (read.text == contents_) return Change::None;
    contents_ = std::move(read.text);
    LevelParseResult parsed = ParseLevelText(contents_, file_.string());
    if (!parsed) return Broken(parsed.error);
    resourcePath_ = LevelResources::RegisterLevelFile(file_, std::move(*parsed.level));
    error_.clear();
    engine::Log::Info("Level file changed, restarting: " + engine::EscapeText(file_.string()));
    return Change::Reloaded;
}

LevelFileWatch::Change LevelFileWatch::Broken(std::string error) {
    if (error == error_) return Change::None;  // said once, not at every look
    error_ = std::move(error);
    engine::Log::Error(error_ + " (keeping the last good level)");
    return Change::Broken;
}

}  // namespace game
