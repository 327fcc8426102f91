// `burrowfig app --headless`: the whole app driven by a script, traced (app/AppDriver.h).
#include <memory>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "app/AppDriver.h"
#include "app/Cli.h"
#include "game/services/HouseConsent.h"
#include "game/services/KV_Utils.h"

namespace {

// Adds the `app` subcommand to the command line. Setup binds each flag to one shared AppOptions,
// and parsing only stores a runner that works on it later. That runner checks the values, lets
// ApplyConsent turn the consent choice into a region, a preference or a forced outcome, and then
// hands the driver options to RunAppDriver. A bad value ends in a usage error before the driver
// starts.
struct AppOptions {
    app::AppDriverOptions driver;
    bool headless = false;
    std::optional<std::string> region;
    std::string consent = "settings";
};

// Splits at the first '=': "banner=0.5" passes, "banner=1.5" is out of range and "banner" has no
// '='. The driver later splits the same way and calls std::stod, which throws on text that is no
// number, so this check has to run first.
bool ValidFill(const std::string& f) {
    static const std::set<std::string> kFormats = {"interstitial", "rewarded", "banner", "mrec", "appOpen"};
    const size_t eq = f.find('=');
    if (eq == std::string::npos || !kFormats.count(f.substr(0, eq))) return false;
    const std::optional<double> fill = game::KV_Utils::TextToNumber(f.substr(eq + 1));
    return fill && *fill >= 0 && *fill <= 1;
}

/// What --consent sets up: where the form is asked for, an answer given before, or an outcome of
/// the consent service itself.
std::string ApplyConsent(AppOptions& o) {
    using Outcome = game::HouseConsent::Outcome;
    std::optional<Outcome> outcome;
    // form, none, accepted and declined replace a region given with --region; the other values
    // leave it as it was.
    if (o.consent == "form") o.region = "EEA";
    else if (o.consent == "none") o.region = "US";
    else if (o.consent == "accepted" || o.consent == "declined") {
        o.region = "EEA";
        // Goes in front because the driver writes preferences in list order: a --set of the same
        // key is written after this one.
        o.driver.set.insert(o.driver.set.begin(),
                            std::string(game::HouseConsent::kStatusKey) + "=" + (o.consent == "accepted" ? "1" : "2"));
    } else if (o.consent == "failed") outcome = Outcome::Failed;
    else if (o.consent == "no-ads") outcome = Outcome::AdsNotAllowed;
    else if (o.consent != "settings")
        return "--consent takes settings, form, none, accepted, declined, failed or no-ads, not '" + o.consent + "'";
    // Reached with an empty outcome for every value but failed and no-ads; an unknown value has
    // already returned its message.
    game::HouseConsent::OverrideOutcome(outcome);
    return {};
}

void Setup(CLI::App& root, app::Runner& run) {
    // Shared because the bound options and the stored runner use it after Setup has returned; the
    // callback and the runner each hold a copy of the pointer.
    auto options = std::make_shared<AppOptions>();
    CLI::App* cmd = root.add_subcommand("app", "Run the whole app from a script on the headless host, traced.");
    cmd->add_flag("--headless", options->headless, "run without a window (required)");
    cmd->add_option("--data-dir", options->driver.dataDir, "where progress, settings and the log live");
    cmd->add_option("--script", options->driver.script, "the script to run: a file, or - for stdin");
    cmd->add_option("--trace", options->driver.trace, "where the trace goes: a file, or - for stdout");
    cmd->add_option("--region", options->region,
                    "the device's region for the consent step (EEA asks for consent, US does not)");
    cmd->add_option("--seed", options->driver.seed, "the seed of every random draw of the run (default 1)");
    cmd->add_option("--clock", options->driver.clock,
                    "the device's local time at start, \"YYYY-MM-DD hh:mm\" (default \"" +
                        std::string(app::AppDriverOptions::kDefaultClock) + "\")");
    // Each --set takes exactly one value, and repeats add to the list instead of replacing it.
    cmd->add_option("--set", options->driver.set, "a preference written before the first scene, KEY=VALUE (repeatable)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->expected(1);
    cmd->add_option("--fill", options->driver.fill, "a house-ad fill for this run, FORMAT=FILL (0 to 1; repeatable)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->expected(1);
    cmd->add_option("--consent", options->consent,
                    "the consent step: settings (as the settings say), form, none, accepted, declined, failed, no-ads");
    cmd->add_option("--review", options->driver.review,
                    "the store's review: prompt (the game's own), shown, error, delay");
    cmd->callback([options, &run] {
        run = [options] {
            if (!options->headless)
                return app::UsageError("app", "the app driver runs on the headless host only: give --headless");
            // The driver dereferences ParseClock's result without a check of its own, so bad text
            // must stop here.
            if (!app::ParseClock(options->driver.clock))
                return app::UsageError("app", "--clock takes a local date and time \"YYYY-MM-DD hh:mm\", not '" +
                                                  options->driver.clock + "'");
            // An empty assignment has no '=', so front() is never called on it. "KEY=" passes,
            // with an empty value; "=1" does not.
            for (const std::string& assignment : options->driver.set)
                if (assignment.find('=') == std::string::npos || assignment.front() == '=')
                    return app::UsageError("app", "--set takes KEY=VALUE, not '" + assignment + "'");
            for (const std::string& f : options->driver.fill)
                if (!ValidFill(f))
                    return app::UsageError(
                        "app",
                        "--fill takes FORMAT=FILL (interstitial, rewarded, banner, mrec or appOpen; 0 to 1), not '" +
                            f + "'");
            // The driver's review service acts on "error" and "delay" and treats other modes as
            // "shown", so a misspelt mode would go unnoticed without this check.
            if (options->driver.review != "prompt" && options->driver.review != "shown" &&
                options->driver.review != "error" && options->driver.review != "delay")
                return app::UsageError(
                    "app", "--review takes prompt, shown, error or delay, not '" + options->driver.review + "'");
            // Comes before OverrideRegion and RunAppDriver because it may change both the region
            // and the preference list they receive.
            if (std::string error = ApplyConsent(*options); !error.empty()) return app::UsageError("app", error);
            game::HouseConsent::OverrideRegion(options->region);
            return app::RunAppDriver(options->driver);
        };
    });
}

const app::CommandRegistration kApp{Setup};

}  // namespace
