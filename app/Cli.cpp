/*
 * Static CommandRegistration objects queue setup functions before main starts. Main hands each one
 * the CLI11 root, parses the command line, then runs the single Runner that a parse callback
 * stored. A command line that cannot be run goes to UsageError and its status instead.
 * RunInDesktopModule replays the arguments Main saved, so it works only from inside a Runner. The
 * remaining helpers resolve a level request, hold a scratch directory and validate option values.
 */
#include "app/Cli.h"

#include <stdlib.h>
#if BURROWFIG_DESKTOP_MODULE
#include <dlfcn.h>
#endif

#include <iostream>
#include <vector>

#include "engine/core/TextEscape.h"
#include "game/flow/GameRuntime.h"
#include "tools/solver/RuleModel.h"

namespace app {

namespace {
// The list is built on first use, because registrations in other source files run during static
// initialisation, in no fixed order between files. A plain global might not be constructed yet.
std::vector<CommandSetup>& Setups() {
    static std::vector<CommandSetup> setups;
    return setups;
}

// The command line main() was given, for the desktop module to parse again.
int gArgc = 0;
char** gArgv = nullptr;
}  // namespace

CommandRegistration::CommandRegistration(CommandSetup setup) { Setups().push_back(setup); }

int Main(int argc, char** argv) {
    gArgc = argc;
    gArgv = argv;
    CLI::App root{"Burrowfig " BURROWFIG_VERSION
                  " - steer the snake to the exit.\n"
                  "Without a command the game opens in a window.",
                  "burrowfig"};
    root.set_version_flag("--version", "burrowfig " BURROWFIG_VERSION);
    root.require_subcommand(0, 1);
    // Setups keep a reference to this in their parse callbacks, so it has to be alive before they
    // run and until parsing ends.
    Runner run;
    for (CommandSetup setup : Setups()) setup(root, run);
    try {
        root.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // CLI::Success derives from CLI::ParseError, so it must be caught first, or --help would
        // end as a usage error.
        return root.exit(e);  // --help (of the command given, if any) or --version
    } catch (const CLI::ParseError& e) {
        std::string command;
        for (const CLI::App* sub : root.get_subcommands()) command = sub->get_name();
        return UsageError(command, e.what());
    }
    if (!run) return UsageError("", "nothing to run");
    return run();
}

int UsageError(const std::string& command, const std::string& message) {
    const std::string name = command.empty() ? "burrowfig" : "burrowfig " + command;
    std::cerr << name << ": error: " << message << "\n(see '" << name << " --help')\n";
    return kUsageStatus;
}

#if BURROWFIG_DESKTOP_MODULE
int RunInDesktopModule() {
    // Beside the binary in the build tree; in lib/burrowfig when installed.
    std::error_code ec;
    // If the link cannot be read, the path is empty, both candidates are skipped and the default
    // error is printed.
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    std::string error = "not found beside the binary nor in its ../lib/burrowfig";
    for (const std::filesystem::path& path :
         {bin / kDesktopModuleFile, bin / ".." / "lib" / "burrowfig" / kDesktopModuleFile}) {
        if (bin.empty() || !std::filesystem::exists(path, ec)) continue;
        using Entry = int (*)(int, char**);
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (auto entry = module ? reinterpret_cast<Entry>(dlsym(module, kDesktopModuleEntry)) : nullptr)
            return entry(gArgc, gArgv);
        error = dlerror();
        // A module that exists but fails to load ends the search, so its own error is the one
        // shown.
        break;
    }
    std::cerr << "burrowfig: the game window needs " << kDesktopModuleFile << ": " << error << "\n";
    return 1;
}
#endif

void LevelRequest::AddOptions(CLI::App& command) {
    CLI::Option* level = command.add_option("--level", number, "a campaign level by number")->check(Positive());
    CLI::Option* levelFile = command.add_option("--level-file", file, "a level file");
    level->excludes(levelFile);
}

std::string LevelRequest::Missing() const { return Given() ? std::string() : "give one of --level and --level-file"; }

// With neither option given this falls back to level 1, so commands that need a level ask
// Missing() first.
std::filesystem::path LevelRequest::Path() const { return file ? *file : game::CampaignLevelFile(number.value_or(1)); }

game::LevelParseResult LevelRequest::Load() const {
    game::LevelParseOptions options;
    options.requireSolution = !file;
    return game::LoadLevelFile(Path(), options);
}

game::LevelParseResult LevelRequest::LoadForModel() const {
    game::LevelParseResult parsed = Load();
    if (!parsed) return parsed;
    if (std::string limit = tools::RuleModel::LimitError(*parsed.level); !limit.empty()) {
        std::string error = engine::EscapeText(Path().string()) + ": error: " + limit;
        // Carries no level, so callers handle it just like a failed read.
        return {std::nullopt, error, {error}, {}};
    }
    return parsed;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrowfig-run-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure path_ stays empty, and the destructor then
    // removes nothing.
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
            // "12x" stops after 2 of 3 characters and "0" is below 1, so both are refused;
            // overflow throws and arrives here with used at 0.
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
