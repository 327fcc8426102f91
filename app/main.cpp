#include "app/Command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace app {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace app

namespace {

void PrintHelp() {
    std::cout << "Burrowfig " BURROWFIG_VERSION " - steer the snake to the exit.\n\nUsage:\n";
    auto commands = app::Commands();
    std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : commands) std::cout << "  burrowfig " << c.usage << "\n";
    std::cout << "  burrowfig --help | --version\n";
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandArgs args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "burrowfig " BURROWFIG_VERSION "\n";
        return 0;
    }
    std::string name;
    if (!args.empty() && !args[0].starts_with("-")) {
        name = args[0];
        args.erase(args.begin());
    }
    for (const auto& c : app::Commands())
        if (c.name == name) return c.run(args);
    std::cerr << "burrowfig: unknown command '" << name << "' (see burrowfig --help)\n";
    return 2;
}
