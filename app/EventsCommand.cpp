// `burrowfig events`: the analytics, attribution and game-analytics events recorded in a data
// directory, one a line, or a summary of them.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Cli.h"
#include "engine/core/DataDirectory.h"
#include "game/flow/GameRuntime.h"
#include "game/services/EventReport.h"
#include "game/services/ServiceSettings.h"

namespace {

struct EventsOptions {
    std::optional<std::string> dataDir;
    bool summary = false;
};

// Events go to stdout and problems to stderr, so the list can be piped. Problems met while reading
// are warnings and leave the status at 0; only an unresolved directory gives 1.
int RunEvents(const EventsOptions& options) {
    const engine::DataDirectory::Result dir = engine::DataDirectory::Resolve(options.dataDir);
    if (!dir.Ok()) {
        std::cerr << "burrowfig events: error: " << dir.error << "\n";
        return 1;
    }
    // The settings come first because they name the export file that the reader needs. They lie in
    // `services`, next to the levels directory.
    const game::ServiceSettings settings = game::ServiceSettings::Load(
        (game::LevelsDirectory().parent_path() / "services" / "ServiceSettings.json").string(), dir.path.string());
    std::vector<std::string> problems;
    const auto events = game::ReadRecordedEvents(dir.path, settings.analytics.exportFile, problems);
    for (const std::string& p : problems) std::cerr << "burrowfig events: warning: " << p << "\n";
    if (options.summary) {
        std::cout << game::EventReport::Summarise(events).Text();
        return 0;
    }
    // Empty params add nothing to the line, and "(outbox)" marks an event not yet exported.
    for (const auto& e : events)
        std::cout << e.id << "  " << e.time << "  " << e.service << "  " << e.name
                  << (e.params.empty() ? "" : "  " + e.params.dump()) << (e.exported ? "" : "  (outbox)") << "\n";
    return 0;
}

void Setup(CLI::App& root, app::Runner& run) {
    // Shared ownership, because the parser writes into the options after Setup has returned and
    // the runner reads them later still.
    auto options = std::make_shared<EventsOptions>();
    CLI::App* cmd = root.add_subcommand("events", "List the events recorded in the data directory, or sum them up.");
    cmd->add_option("--data-dir", options->dataDir, "the data directory (default: the player's)");
    cmd->add_flag("--summary", options->summary,
                  "level starts, wins and losses per level; ad impressions and revenue per format");
    // Parsing only stores the runner, so a bad command line is reported before any work starts.
    // `run` belongs to Main and outlives the parse.
    cmd->callback([options, &run] { run = [options] { return RunEvents(*options); }; });
}

const app::CommandRegistration kEvents{Setup};

}  // namespace
