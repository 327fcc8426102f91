// `burrowfig app --headless`: the whole app driven by a script, traced (app/AppDriver.h).
#include <memory>
#include <optional>
#include <string>

#include "app/AppDriver.h"
#include "app/Cli.h"
#include "game/services/HouseConsent.h"

namespace {

// Registers the app subcommand and turns its flags into a deferred run. Parsing fills one shared
// AppOptions, the callback stores a closure in the runner, and that closure refuses to start
// without --headless, then applies the region before the driver starts.
struct AppOptions {
    app::AppDriverOptions driver;
    bool headless = false;
    std::optional<std::string> region;
};

void Setup(CLI::App& root, app::Runner& run) {
    // Shared ownership keeps the options alive after Setup returns: CLI11 writes into these fields
    // while parsing, and the stored runner reads them later through its own copy of the pointer.
    auto options = std::make_shared<AppOptions>();
    CLI::App* cmd = root.add_subcommand("app", "Run the whole app from a script on the headless host, traced.");
    cmd->add_flag("--headless", options->headless, "run without a window (required)");
    cmd->add_option("--data-dir", options->driver.dataDir, "where progress, settings and the log live");
    cmd->add_option("--script", options->driver.script, "the script to run: a file, or - for stdin");
    cmd->add_option("--trace", options->driver.trace, "where the trace goes: a file, or - for stdout");
    cmd->add_option("--region", options->region, "the device's region for the consent step (EEA asks for consent, US does not)");
    cmd->callback([options, &run] {
        run = [options] {
            if (!options->headless)
                return app::UsageError("app", "the app driver runs on the headless host only: give --headless");
            game::HouseConsent::OverrideRegion(options->region);
            return app::RunAppDriver(options->driver);
        };
    });
}

const app::CommandRegistration kApp{Setup};

}  // namespace
