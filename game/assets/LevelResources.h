#pragma once
// Level templates from level files: the resource paths "Level/Level_" + N answer with the template
// built from <levels folder>/Level_N.txt. A file that cannot be read or parsed logs its error line
// ("<path>:<line>:<column>: error: ...") and loads as no template, like a missing one.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

struct LevelFile;

class LevelResources {
public:
    LevelResources() = delete;

    static constexpr const char* kLevelPrefix = "Level/Level_";
    /// Where templates registered from arbitrary files live.
    static constexpr const char* kFilePrefix = "LevelFile/";

    /// Answers "Level/Level_" + N from `levelsDirectory` / "Level_N.txt". Campaign files must carry
    /// a solution.
    static void RegisterCampaign(const std::filesystem::path& levelsDirectory);
    /// Parses the file now and registers its template; returns its resource path, or none after
    /// logging the error line.
    static std::optional<std::string> RegisterLevelFile(const std::filesystem::path& file);
    /// Registers `level`, already read from `file`, as RegisterLevelFile(file) would; returns its
    /// resource path.
    static std::string RegisterLevelFile(const std::filesystem::path& file, LevelFile level);
    /// Registers the template of an already parsed level under kFilePrefix + `name`; returns that
    /// resource path.
    static std::string RegisterLevel(LevelFile level, const std::string& name);
    /// The file name of campaign level `n` in the levels folder: "Level_N.txt".
    static std::string CampaignFileName(int n) { return "Level_" + std::to_string(n) + ".txt"; }
    /// The level number of a path "Level/Level_N" (N a decimal without leading zeros), or none.
    static std::optional<int> LevelNumber(const std::string& path);
};

}  // namespace game
