// `burrowfig events`: the analytics, attribution and game-analytics events recorded in a data
// directory, one a line, or a summary of them.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "app/Command.h"
#include "engine/core/DataDirectory.h"
#include "game/flow/GameRuntime.h"
#include "game/services/EventReport.h"
#include "game/services/ServiceSettings.h"

namespace {

int RunEvents(const app::CommandArgs& args) {
    CLI::App command{"Lists the events recorded in the data directory, or sums them up.", "burrowfig events"};
    std::optional<std::string> dataDir;
    bool summary = false;
    command.add_option("--data-dir", dataDir, "the data directory (default: the player's)");
    command.add_flag("--summary", summary, "level starts, wins and losses per level; ad impressions and revenue per format");
    std::vector<std::string> argv(args.rbegin(), args.rend());
    try {
        command.parse(argv);
    } catch (const CLI::ParseError& e) {
        return command.exit(e) == 0 ? 0 : 2;
    }
    const engine::DataDirectory::Result dir = engine::DataDirectory::Resolve(dataDir);
    if (!dir.Ok()) {
        std::cerr << "burrowfig events: error: " << dir.error << "\n";
        return 1;
    }
    const game::ServiceSettings settings = game::ServiceSettings::Load(
        (game::LevelsDirectory().parent_path() / "services" / "ServiceSettings.json").string(), dir.path.string());
    std::vector<std::string> problems;
    const auto events = game::ReadRecordedEvents(dir.path, settings.analytics.exportFile, problems);
    for (const std::string& p : problems) std::cerr << "burrowfig events: warning: " << p << "\n";
    if (summary) {
        std::cout << game::EventReport::Summarise(events).Text();
        return 0;
    }
    for (const auto& e : events)
        std::cout << e.id << "  " << e.time << "  " << e.service << "  " << e.name
                  << (e.params.empty() ? "" : "  " + e.params.dump()) << (e.exported ? "" : "  (outbox)") << "\n";
    return 0;
}

const app::CommandRegistration registration{
    {"events", "events [--data-dir DIR] [--summary]", RunEvents}};

}  // namespace
