/*
 * Collects the setups handed over by CommandRegistration constructors, applies each to one parser
 * and one shared runner, then parses the arguments and calls that runner.
 */
#include <vector>

#include "app/Cli.h"

namespace app {

namespace {
// Built on first call, so registrations made during static initialization find the list ready in
// whatever order source files initialize.
std::vector<CommandSetup>& Setups() {
    static std::vector<CommandSetup> setups;
    return setups;
}
}  // namespace

CommandRegistration::CommandRegistration(CommandSetup setup) { Setups().push_back(setup); }

}  // namespace app

int main(int argc, char** argv) {
    CLI::App root{"Burrowfig " BURROWFIG_VERSION " - steer the snake to the exit.\n"
                  "Without a command the game opens in a window.",
                  "burrowfig"};
    root.set_version_flag("--version", "burrowfig " BURROWFIG_VERSION);
    root.require_subcommand(0, 1);
    app::Runner run;
    for (app::CommandSetup setup : app::Setups()) setup(root, run);
    try {
        root.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return root.exit(e);  // --help (of the command given, if any) or --version
    } catch (const CLI::ParseError& e) {
        std::string command;
        // At most one command is accepted; with none parsed, the name stays empty.
        for (const CLI::App* sub : root.get_subcommands()) command = sub->get_name();
        return app::UsageError(command, e.what());
    }
    if (!run) return app::UsageError("", "nothing to run");
    return run();
}
