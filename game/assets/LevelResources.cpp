/*
 * Connects level files to the engine's resource system, so that a level loads by a path string
 * like any other template. Campaign levels are answered on demand: the provider turns the
 * requested path into a number, the number into a file name, and parses that file at that moment.
 * Other levels are parsed beforehand and registered under a second prefix. Both ways end in
 * LevelTemplate::Make, which takes the level as a shared pointer to const.
 */
#include "game/assets/LevelResources.h"

#include <charconv>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelTemplate.h"

namespace game {

std::optional<int> LevelResources::LevelNumber(const std::string& path) {
    const std::string_view prefix = kLevelPrefix;
    if (!path.starts_with(prefix)) return std::nullopt;
    std::string_view digits(path);
    digits.remove_prefix(prefix.size());
    // At most nine digits, so the largest number, 999999999, fits a 32-bit int. Refusing a leading
    // zero keeps "Level_7" and "Level_07" from naming the same level.
    if (digits.empty() || digits.front() == '0' || digits.size() > 9) return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops quietly at the first character it cannot use: "12b" gives 12 without an
    // error, and it is the end check that refuses it.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

void LevelResources::RegisterCampaign(const std::filesystem::path& levelsDirectory) {
    // The folder is captured by value because the provider is called after this function has
    // returned.
    engine::Resources::RegisterTemplateProvider(
        kLevelPrefix, [levelsDirectory](const std::string& path) -> std::optional<engine::ObjectTemplate> {
            std::optional<int> n = LevelNumber(path);
            if (!n) return std::nullopt;
            const auto file = levelsDirectory / CampaignFileName(*n);
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) return std::nullopt;  // loads as a missing template
            LevelParseOptions options;
            options.requireSolution = true;
            LevelParseResult parsed = LoadLevelFile(file, options);
            if (!parsed) {
                engine::Log::Error(parsed.error);
                return std::nullopt;
            }
            return LevelTemplate::Make(std::make_shared<const LevelFile>(std::move(*parsed.level)),
                                       "Level_" + std::to_string(*n));
        });
}

std::optional<std::string> LevelResources::RegisterLevelFile(const std::filesystem::path& file) {
    LevelParseResult parsed = LoadLevelFile(file);
    if (!parsed) {
        engine::Log::Error(parsed.error);
        return std::nullopt;
    }
    return RegisterLevelFile(file, std::move(*parsed.level));
}

std::string LevelResources::RegisterLevelFile(const std::filesystem::path& file, LevelFile level) {
    // For "levels/Cave.txt" the path is "LevelFile/levels/Cave.txt", while the template's name is
    // just "Cave".
    const std::string path = kFilePrefix + file.string();
    engine::ObjectTemplate made =
        LevelTemplate::Make(std::make_shared<const LevelFile>(std::move(level)), file.stem().string());
    engine::Resources::RegisterTemplate(path, made.name, made.build);
    return path;
}

std::string LevelResources::RegisterLevel(LevelFile level, const std::string& name) {
    const std::string path = kFilePrefix + name;
    engine::ObjectTemplate made = LevelTemplate::Make(std::make_shared<const LevelFile>(std::move(level)), name);
    engine::Resources::RegisterTemplate(path, made.name, made.build);
    return path;
}

}  // namespace game
