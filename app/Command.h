#pragma once
// Subcommands of the `burrowfig` binary. Each lives in its own file under app/ and registers itself
// with a static `CommandRegistration`; main() dispatches on the first argument.
#include <functional>
#include <string>
#include <vector>

namespace app {

/// Arguments after the subcommand name.
using CommandArgs = std::vector<std::string>;
/// Returns the process exit status.
using CommandFunction = std::function<int(const CommandArgs&)>;

struct Command {
    std::string name;   ///< first argument that selects it; empty for the default (no subcommand)
    std::string usage;  ///< one line for --help
    CommandFunction run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace app
