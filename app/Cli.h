#pragma once
// The `burrowfig` command line: one CLI11 parser for every command. Each command lives in its own
// file under app/ and registers a setup function with a static `CommandRegistration`; the setup adds
// its subcommand (the window adds the root's own options) and, from the subcommand's parse
// callback, sets the function main() runs. Shared here: the level request (a campaign number or a
// file), the campaign's file paths and the one error form.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/assets/LevelFile.h"

namespace app {

/// What main() runs once the command line is parsed; returns the process exit status.
using Runner = std::function<int()>;
/// Adds a command to `root`; its parse callback sets `run`.
using CommandSetup = void (*)(CLI::App& root, Runner& run);

struct CommandRegistration {
    explicit CommandRegistration(CommandSetup setup);
};

/// Parses the command line and runs the command it names; returns the process exit status.
int Main(int argc, char** argv);

/// For the commands that open a window, in a binary that leaves SDL to the desktop module
/// (burrowfig-desktop.so): loads the module and has it run this process's command line, which it
/// parses again with its own copy of these commands. Headless commands thus never load SDL's
/// libraries. Returns the exit status; 1, with a one-line error, when the module cannot be loaded.
int RunInDesktopModule();
inline constexpr const char* kDesktopModuleFile = "burrowfig-desktop.so";
/// The module's one exported function: `int burrowfig_desktop_main(int argc, char** argv)`.
inline constexpr const char* kDesktopModuleEntry = "burrowfig_desktop_main";

/// Exit status of a command line that cannot be run (bad argument, unreadable level).
inline constexpr int kUsageStatus = 2;

/// Prints "burrowfig <command>: error: <message>" and where to find the usage; returns kUsageStatus.
int UsageError(const std::string& command, const std::string& message);

/// A level named on the command line: `--level N` (campaign) or `--level-file PATH`.
struct LevelRequest {
    std::optional<int> number;
    std::optional<std::filesystem::path> file;

    /// Adds --level and --level-file (mutually exclusive).
    void AddOptions(CLI::App& command);
    bool Given() const { return number || file; }
    /// For commands that need a level: the error when neither was given, else empty.
    std::string Missing() const;
    /// The file to read: the named file, or the campaign's.
    std::filesystem::path Path() const;
    /// Reads it; a campaign level must carry a solution.
    game::LevelParseResult Load() const;
    /// Reads it as Load does, for the commands that build the rule model from it: a level past the
    /// model's limits (more apples than it holds) is refused here, as "<path>: error: ...", before
    /// anything is built.
    game::LevelParseResult LoadForModel() const;
};

/// A data directory of its own for one run, removed with everything in it when the run ends.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// A whole number above zero, for counts and level numbers.
const CLI::Validator& Positive();

/// Checks that `moves` holds only U, D, L, R; returns an error message naming the first bad letter.
std::string CheckMoves(const std::string& moves, const std::string& option);

}  // namespace app
