#include "app/Cli.h"

#include <stdlib.h>

#include <iostream>

#include "game/flow/GameRuntime.h"

namespace app {

int UsageError(const std::string& command, const std::string& message) {
    const std::string name = command.empty() ? "burrowfig" : "burrowfig " + command;
    std::cerr << name << ": error: " << message << "\n(see '" << name << " --help')\n";
    return kUsageStatus;
}

void LevelRequest::AddOptions(CLI::App& command) {
    CLI::Option* level =
        command.add_option("--level", number, "a campaign level by number")->check(Positive());
    CLI::Option* levelFile = command.add_option("--level-file", file, "a level file");
    level->excludes(levelFile);
}

std::string LevelRequest::Missing() const { return Given() ? std::string() : "give one of --level and --level-file"; }

std::filesystem::path LevelRequest::Path() const { return file ? *file : game::CampaignLevelFile(number.value_or(1)); }

game::LevelParseResult LevelRequest::Load() const {
    game::LevelParseOptions options;
    options.requireSolution = !file;
    return game::LoadLevelFile(Path(), options);
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrowfig-run-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

const CLI::Validator& Positive() {
    static const CLI::Validator positive(
        [](std::string& text) -> std::string {
            long long n = 0;
            std::size_t used = 0;
            try {
                n = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || used == 0 || n < 1) return "'" + text + "' is not a whole number above 0";
            return {};
        },
        "N>0");
    return positive;
}

std::string CheckMoves(const std::string& moves, const std::string& option) {
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (!game::IsMoveLetter(moves[i]))
            return "bad move letter '" + std::string(1, moves[i]) + "' at position " + std::to_string(i + 1) + " of " +
                   option + " (use U, D, L, R)";
    return {};
}

}  // namespace app
