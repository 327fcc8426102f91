#include "game/flow/LevelFileWatch.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"

namespace game {

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

LevelFileWatch::LevelFileWatch(std::filesystem::path file, std::string resourcePath)
    : file_(std::move(file)), resourcePath_(std::move(resourcePath)), contents_(ReadAll(file_).value_or("")) {}

LevelFileWatch::Change LevelFileWatch::Poll(double now) {
    if (now < nextPoll_) return Change::None;
    nextPoll_ = now + kPollInterval;
    // An editor may save by writing a new file and renaming it: compare contents, not times.
    std::optional<std::string> contents = ReadAll(file_);
    if (!contents) {
        const std::string error = file_.string() + ": error: cannot read the level file; keeping the last good level";
        if (error_ == error) return Change::None;
        error_ = error;
        contents_.clear();  // whatever comes back is read as an edit
        engine::Log::Error(error_);
        return Change::Broken;
    }
    if (*contents == contents_) return Change::None;
    contents_ = std::move(*contents);
    const LevelParseResult parsed = LoadLevelFile(file_);
    if (!parsed) {
        error_ = parsed.error;
        engine::Log::Error(error_ + " (keeping the last good level)");
        return Change::Broken;
    }
    std::optional<std::string> registered = LevelResources::RegisterLevelFile(file_);
    if (!registered) {  // the file changed again between the two reads; the next look sees it
        contents_.clear();
        return Change::None;
    }
    resourcePath_ = *registered;
    error_.clear();
    engine::Log::Info("Level file changed, restarting: " + file_.string());
    return Change::Reloaded;
}

}  // namespace game
