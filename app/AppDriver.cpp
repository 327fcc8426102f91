#include "app/AppDriver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/TextEscape.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoreReview.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCoordinates.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/SaveNotice.h"
#include "game/puzzle/SnakeController.h"
#include "game/services/AdsConfig.h"
#include "game/services/KV_Utils.h"

namespace app {

namespace {

/// Without the white space that splits a line into words, so a line of it alone reads as blank.
std::string Trim(const std::string& s) {
    constexpr const char* kSpace = " \t\r\v\f";
    const size_t b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

/// Seconds from 0 to a day, written as every number the game reads from text is ("1.5", not
/// "0x10", "+1" or "1e"); false for anything else.
bool ReadSeconds(const std::string& word, double& seconds) {
    const std::optional<double> number = game::KV_Utils::TextToNumber(word);
    if (!number || *number < 0 || *number > 86400) return false;
    seconds = *number;
    return true;
}

// Case matters: "u" is not a pad letter. Pad relies on this check, because its lookup throws for
// other letters.
bool IsPadLetter(const std::string& w) { return w == "U" || w == "D" || w == "L" || w == "R"; }

/// Script text as a message or the trace shows it: escaped, and cut with its length when long, so a
/// script line can put no control byte on the terminal, no invalid UTF-8 in the trace's JSON, and
/// no megabytes into either.
std::string Shown(std::string_view text) { return engine::EscapeText(text, engine::kQuotedTextBytes); }

}  // namespace

std::optional<engine::DateTime> ParseClock(const std::string& text) {
    engine::DateTime t;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &used) != 5 ||
        used != static_cast<int>(text.size()) || text.size() != 16)
        return std::nullopt;
    // A real date: it survives the round trip through the calendar unchanged.
    const engine::DateTime back = engine::Clock::ToLocal(engine::Clock::FromLocal(t));
    if (t.year < 1970 || t.year > 9999 || back.year != t.year || back.month != t.month || back.day != t.day ||
        t.hour > 23 || t.minute > 59 || t.hour < 0 || t.minute < 0)
        return std::nullopt;
    return t;
}

ScriptParseResult ParseScript(std::istream& in, const std::string& fileName) {
    ScriptParseResult result;
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string text = raw.substr(0, raw.find('#'));
        text = Trim(text);
        if (text.empty()) continue;
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        auto fail = [&](const std::string& message) {
            result.error = engine::EscapeText(fileName) + ":" + std::to_string(line) + ": error: " + message;
            result.errorLine = line;
            result.commands.clear();
            return result;
        };
        ScriptCommand c;
        c.line = line;
        c.text = text;
        const std::string& verb = w[0];
        const size_t args = w.size() - 1;
        if (verb == "wait" || verb == "background") {
            if (args != 1 || !ReadSeconds(w[1], c.seconds))
                return fail(verb + " takes a number of seconds from 0 to 86400 (" + verb + " SECONDS)");
            c.verb = verb == "wait" ? ScriptCommand::Verb::Wait : ScriptCommand::Verb::Background;
        } else if (verb == "tap") {
            // One word, or a quoted path for names with spaces: tap "Screen Shield".
            const std::string rest = Trim(text.substr(3));
            const bool quoted = rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
                                rest.find('"', 1) == rest.size() - 1;
            if (quoted) c.target = rest.substr(1, rest.size() - 2);
            else if (args == 1 && w[1].find('"') == std::string::npos) c.target = w[1];
            if (c.target.empty() || c.target.find_first_not_of('/') == std::string::npos)
                return fail("tap takes one object path, quoted when a name has a space (tap Home/PlayButton, tap \"Screen Shield\")");
            c.verb = ScriptCommand::Verb::Tap;
        } else if (verb == "press") {
            if (args != 1 || !IsPadLetter(w[1])) return fail("press takes one of U, D, L, R");
            c.verb = ScriptCommand::Verb::Press;
            c.target = w[1];
        } else if (verb == "hold") {
            if (args != 2 || !IsPadLetter(w[1]) || !ReadSeconds(w[2], c.seconds))
                return fail("hold takes one of U, D, L, R and a number of seconds (hold R 0.5)");
            c.verb = ScriptCommand::Verb::Hold;
            c.target = w[1];
        } else if (verb == "key") {
            if (args != 1 || w[1] != "back") return fail("the only key is back (key back)");
            c.verb = ScriptCommand::Verb::KeyBack;
        } else if (verb == "offline") {
            if (args != 1 || (w[1] != "on" && w[1] != "off")) return fail("offline takes on or off (offline on)");
            c.verb = ScriptCommand::Verb::Offline;
            c.target = w[1];
        } else if (verb == "quit") {
            if (args != 0) return fail("quit takes nothing");
            c.verb = ScriptCommand::Verb::Quit;
        } else {
            return fail("unknown command '" + Shown(verb) + "' (wait, tap, press, hold, key, background, offline, quit)");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

namespace {

/// The objects whose path ends with the given names: the first name anywhere, each next one a
/// child of the one before ("Home/PlayButton").
void FindByPath(engine::SceneObject& object, const std::vector<std::string>& names, std::vector<engine::SceneObject*>& out) {
    // Skips the whole subtree, so nothing below an object awaiting destruction can be matched
    // either.
    if (object.IsPendingDestroy()) return;
    if (object.Name() == names[0]) {
        engine::SceneObject* at = &object;
        // Walks down from the candidate one name at a time. Each step takes the first live direct
        // child with that name, and a missing child sets at to null, which ends the loop without a
        // match.
        for (size_t i = 1; at && i < names.size(); ++i) {
            engine::SceneObject* next = nullptr;
            for (size_t k = 0; k < at->ChildCount() && !next; ++k)
                if (at->Child(k).Name() == names[i] && !at->Child(k).IsPendingDestroy()) next = &at->Child(k);
            at = next;
        }
        if (at) out.push_back(at);
    }
    // The search goes on below a match as well, so nested objects with the same name are found
    // too. Parents come before their children in the results, and callers try them in that order.
    for (size_t i = 0; i < object.ChildCount(); ++i) FindByPath(object.Child(i), names, out);
}

// Splits the path at slashes and searches the root objects of each loaded scene, then those of the
// persistent scene. The result holds raw pointers into the scenes, so use it before another frame
// runs.
std::vector<engine::SceneObject*> FindByPath(engine::Engine& engine, const std::string& path) {
    std::vector<std::string> names;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (!part.empty()) names.push_back(part);
    std::vector<engine::SceneObject*> found;
    // The recursive search reads names[0], so a path such as "/" has to stop here.
    if (names.empty()) return found;
    auto visit = [&](engine::Scene& scene) {
        for (size_t i = 0; i < scene.RootCount(); ++i) FindByPath(scene.Root(i), names, found);
    };
    for (auto& scene : engine.Scenes().LoadedScenes()) visit(*scene);
    visit(engine.Scenes().PersistentScene());
    return found;
}

/// Answers that the driver's device gives some seconds of real time late.
struct LateAnswers : engine::Subsystem {
    std::vector<std::pair<double, std::function<void()>>> due;
    void OnAnimate() override {
        const double now = engine::Time::UnscaledNow();
        std::vector<std::function<void()>> ready;
        std::erase_if(due, [&](auto& d) { return d.first <= now && (ready.push_back(std::move(d.second)), true); });
        for (auto& answer : ready) answer();
    }
};

/// The store's review service as --review says: its flow runs ("shown"), the request fails
/// ("error", so the game falls back to its store page), or each answer comes 2 s late ("delay").
class DriverStoreReview : public engine::StoreReview {
public:
    static constexpr double kDelaySeconds = 2;
    static constexpr const char* kRequestError = "REVIEW_REQUEST_FAILED";
    explicit DriverStoreReview(std::string mode) : mode_(std::move(mode)) {}

    void RequestReviewFlow(RequestCallback done) override {
        if (mode_ == "error") return done(std::nullopt, kRequestError);
        Answer([done] { done(engine::ReviewTicket{"ticket"}, {}); });
    }
    void LaunchReviewFlow(const engine::ReviewTicket&, LaunchCallback done) override {
        Answer([done] { done({}); });
    }

private:
    void Answer(std::function<void()> answer) {
        if (mode_ != "delay") return answer();
        engine::Engine::Current().GetOrAddSubsystem<LateAnswers>().due.emplace_back(
            engine::Time::UnscaledNow() + kDelaySeconds, std::move(answer));
    }
    std::string mode_;
};

/// A run that stops: the message on standard error and, as the trace's last record, an `error`.
int Fail(int status, const std::string& message, int line = 0) {
    std::cerr << message << "\n";
    if (engine::Trace::Enabled()) {
        nlohmann::json fields = {{"status", status}, {"text", message}};
        if (line > 0) fields["line"] = line;
        engine::Trace::Record("error", std::move(fields));
    }
    return status;
}

class Driver {
public:
    Driver(const AppDriverOptions& options, std::ostream* trace, std::string scriptName)
        : host_(engine_), trace_(trace), scriptName_(std::move(scriptName)) {}

    int Run(const std::vector<ScriptCommand>& commands, const AppDriverOptions& options) {
        game::AddGameSubsystems(engine_);
        // Nothing draws the driver's frames: no draw list is built (a tap lays the UI out itself).
        if (auto* render = engine_.GetSubsystem<engine::RenderSystem>()) render->SetBuildsEachFrame(false);
        std::unique_ptr<engine::PrefsStore> scratch;
        if (options.dataDir) {
            game::DataDirectoryResult data = game::OpenDataDirectory(options.dataDir);
            if (!data.error.empty()) return Fail(1, "burrowfig app: error: " + data.error);
        }
        // The driver runs frames as fast as it can, so a request answered on another thread would
        // land on a different frame every run: here each one is answered within the frame that
        // makes it.
        engine::HttpTransfer::SetInline(true);
        // Every random draw (reminder texts, house-ad fills, replay levels) follows the seed.
        engine::Random::Seed(options.seed);
        engine::Vibrator::Install(std::make_unique<engine::RecordingVibrator>());
        // The device services answer as a script says, never as this machine happens to be: online
        // until `offline on`, links and settings recorded. The reminders are kept as the desktop
        // keeps them, in the preferences (so `burrowfig reminders` finds them), and the driver's
        // device shows each one that falls due, while the app runs or while it is away.
        auto reachability = std::make_unique<engine::ScriptedReachability>();
        reachability_ = reachability.get();
        engine::Reachability::Install(std::move(reachability));
        engine::UrlOpener::Install(std::make_unique<engine::RecordingUrlOpener>());
        engine::NotificationService::Install(std::make_unique<engine::StoredNotificationSchedule>(
            [](const engine::LocalNotification&, std::string&) { return true; }));
        // No store review of its own (--review prompt): the first scene installs the game's prompt.
        if (options.review != "prompt") engine::StoreReview::Install(std::make_unique<DriverStoreReview>(options.review));
        // The device clock starts at --clock and runs with the frame clock and the time spent in the
        // background, so every run sees the same dates.
        const auto start = engine::Clock::FromLocal(*ParseClock(options.clock));
        engine::Clock::SetSource([this, start] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(engine_.GetTime().unscaledTime + backgroundSeconds_));
        });
        for (const std::string& assignment : options.set) SetPreference(assignment);
        if (!options.fill.empty()) {
            game::AdsConfig ads = game::AdsConfig::Get();
            for (const std::string& f : options.fill) {
                const std::string format = f.substr(0, f.find('='));
                ads.house[format] = ads.House(format);
                ads.house[format].fill = std::stod(f.substr(f.find('=') + 1));
            }
            game::AdsConfig::Set(std::move(ads));
        }
        game::RegisterGameResources();
        game::FlowScreens::RegisterScenes(engine_);
        game::SaveNotice::Watch();
        if (engine::Trace::Enabled()) engine::Trace::Record("app.start", {{"scene", game::FlowScreens::kEntryScene}});
        engine_.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
        // As a phone does: the app is told it resumed once its first scene is in.
        host_.SendStartupResume();
        host_.RunFrame();

        for (const ScriptCommand& c : commands) {
            if (engine::Trace::Enabled()) engine::Trace::Record("script", {{"line", c.line}, {"command", Shown(c.text)}});
            if (c.verb == ScriptCommand::Verb::Quit) break;
            if (std::string error = Execute(c); !error.empty()) {
                engine::Prefs::Save();  // what the run changed so far is kept, as on a quit
                return Fail(1, engine::EscapeText(scriptName_) + ":" + std::to_string(c.line) + ": error: " + error, c.line);
            }
            if (trace_) trace_->flush();  // what happened so far survives a crash of a later step
        }
        Quit();
        return 0;
    }

    ~Driver() {
        engine::Trace::SetSink({});
        game::CloseServices();  // an upload under way is answered before the outbox closes
        // The clock reads this driver's time away; the device services go with the engine.
        engine::Clock::ResetSource();
        if (trace_) trace_->flush();
    }

private:
    /// "KEY=VALUE": an integer is stored as an int, anything else as text.
    static void SetPreference(const std::string& assignment) {
        const size_t eq = assignment.find('=');
        const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error == std::errc() && end == value.data() + value.size() && !value.empty())
            engine::Prefs::SetInt(key, number);
        else
            engine::Prefs::SetString(key, value);
    }

    /// Empty when done, else why it could not be.
    std::string Execute(const ScriptCommand& c) {
        using V = ScriptCommand::Verb;
        switch (c.verb) {
            case V::Wait: host_.RunFor(c.seconds); return {};
            case V::Tap: return Tap(c.target);
            case V::Press: return Pad(c.target, 0);
            case V::Hold: return Pad(c.target, c.seconds);
            case V::KeyBack:
                host_.Back();
                host_.RunFrame();
                return {};
            case V::Background:
                if (engine::Trace::Enabled()) engine::Trace::Record("app.paused", {{"seconds", c.seconds}});
                host_.SetAppFocused(false);
                host_.SetAppPaused(true);
                engine::Prefs::Save();  // as the device's hosts do when the app goes away
                host_.RunFrame();
                backgroundSeconds_ += c.seconds;
                // The device shows what fell due while the app was away, before it comes back.
                if (auto* reminders = engine::NotificationService::Device())
                    reminders->ShowDue(std::chrono::floor<std::chrono::seconds>(
                                           engine::Clock::NowTimePoint().time_since_epoch()).count());
                if (engine::Trace::Enabled()) engine::Trace::Record("app.resumed");
                host_.SetAppPaused(false);
                host_.SetAppFocused(true);
                host_.RunFrame();
                return {};
            case V::Offline:
                reachability_->Set(c.target == "on" ? engine::NetworkReachability::NotReachable
                                                    : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
                host_.RunFrame();
                return {};
            case V::Quit: return {};
        }
        return {};
    }

    std::string Tap(const std::string& path) {
        if (auto* ui = engine::UiSystem::Current()) ui->UpdateLayout();
        // A live, interactable button on top comes first; then anything a tap at its centre reaches
        // (a shield, a popup's panel).
        const std::vector<engine::SceneObject*> found = FindByPath(engine_, path);
        engine::SceneObject* target = nullptr;
        std::optional<engine::Vec2> point;
        for (int pass = 0; pass < 2 && !target; ++pass) {
            for (engine::SceneObject* o : found) {
                auto* b = o->GetComponent<engine::Button>();
                if (pass == 0 && (!b || !b->IsInteractable())) continue;
                point = pass == 0 ? engine::UiCoordinates::TapPoint(*o) : ReachablePoint(*o);
                if (!point) continue;
                target = o;
                break;
            }
        }
        if (!target) {
            std::string why = "no live, interactable button '" + Shown(path) + "' on top, nor an object there that a tap reaches";
            // Something lies over it (a shield, a popup): say what a finger at its centre meets.
            for (engine::SceneObject* o : found) {
                const auto centre = o->ActiveInHierarchy() ? engine::UiCoordinates::ScreenCentre(*o) : std::nullopt;
                if (!centre) continue;
                const engine::Graphic* hit = engine::UiSystem::Current() ? engine::UiSystem::Current()->Raycast(*centre) : nullptr;
                return why + ": a tap at its centre reaches " + (hit ? ObjectPath(hit->Object()) : std::string("nothing"));
            }
            return why;
        }
        const engine::Graphic* hit = engine::UiSystem::Current() ? engine::UiSystem::Current()->Raycast(*point) : nullptr;
        if (engine::Trace::Enabled())
            engine::Trace::Record("tap", {{"path", Shown(path)}, {"reached", hit ? ObjectPath(hit->Object()) : ObjectPath(*target)}});
        host_.PointerDown(*point);
        host_.PointerUp(*point);
        host_.RunFrame();
        return {};
    }

    /// A screen point where a tap reaches the object: its centre, else the first point of a grid
    /// over its rectangle that nothing above covers (a shield round a popup).
    static std::optional<engine::Vec2> ReachablePoint(const engine::SceneObject& object) {
        if (auto centre = engine::UiCoordinates::TapPoint(object)) return centre;
        const auto* rect = object.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        engine::UiSystem* ui = engine::UiSystem::Current();
        if (!canvas || !ui) return std::nullopt;
        const engine::Rect area = rect->CanvasRect();
        constexpr int kSteps = 8;
        for (int j = 1; j < kSteps; ++j)
            for (int i = 1; i < kSteps; ++i) {
                const engine::Vec2 at = canvas->CanvasToScreen(
                    {area.x + area.width * float(i) / kSteps, area.y + area.height * float(j) / kSteps});
                const engine::Graphic* hit = ui->Raycast(at);
                for (const engine::SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent())
                    if (o == &object) return at;
            }
        return std::nullopt;
    }

    /// Where an object lies: its name after those of its parents ("GeneralManager/Canvas/...").
    static std::string ObjectPath(const engine::SceneObject& object) {
        std::string path = object.Name();
        for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
        return path;
    }

    std::string Pad(const std::string& letter, double seconds) {
        static const std::map<std::string, std::string> kButtons = {
            {"U", "ButtonUp"}, {"D", "ButtonDown"}, {"L", "ButtonLeft"}, {"R", "ButtonRight"}};
        const std::string& name = kButtons.at(letter);
        if (auto* ui = engine::UiSystem::Current()) ui->UpdateLayout();
        for (engine::SceneObject* o : FindByPath(engine_, name)) {
            if (!o->ActiveInHierarchy()) continue;
            auto centre = engine::UiCoordinates::ScreenCentre(*o);
            if (!centre) continue;
            // A press there must reach the button, as a finger's would.
            if (!engine::UiCoordinates::TapPoint(*o)) {
                const engine::Graphic* hit = engine::UiSystem::Current() ? engine::UiSystem::Current()->Raycast(*centre) : nullptr;
                return "pad button " + name + " is covered: a press at its centre reaches " +
                       (hit ? ObjectPath(hit->Object()) : std::string("nothing"));
            }
            // Whether the game took the press: a step (or a growth, or the exit run) started. A
            // press while the snake moves or falls is dropped by the game, as a finger's would be.
            game::SnakeController* snake = engine_.FindFirst<game::SnakeController>();
            const char* busy = !snake ? "no snake" : snake->IsDeath ? "dead" : snake->isMoving ? "moving" : nullptr;
            int moves = 0;
            engine::ScopedConnection counting;
            if (snake) counting = snake->moveStarted.Connect([&moves] { ++moves; });
            host_.PointerDown(*centre);
            host_.RunFrame();
            const bool taken = moves > 0;
            if (seconds > 0) host_.RunFor(seconds);
            host_.PointerUp(*centre);
            host_.RunFrame();
            if (engine::Trace::Enabled()) {
                nlohmann::json fields = {{"button", letter}, {"taken", taken}, {"moves", moves}};
                if (!taken) fields["why"] = busy ? busy : "blocked";
                engine::Trace::Record("press", std::move(fields));
            }
            return {};
        }
        return "no pad button " + name + " (the gameplay scene is not showing)";
    }

    void Quit() {
        // As the hosts do on quit: what the player changed is saved.
        engine::Prefs::Save();
        if (engine::Trace::Enabled()) engine::Trace::Record("quit");
    }

    // Declared before host_, which is constructed from it; members are destroyed in reverse, so
    // the host goes first.
    engine::Engine engine_;
    engine::HeadlessHost host_;
    // Null when no trace was asked for; not owned.
    std::ostream* trace_;
    std::string scriptName_;
    // Sum of all background commands so far, read by the clock source on each call.
    double backgroundSeconds_ = 0;
    engine::ScriptedReachability* reachability_ = nullptr;
};

}  // namespace

int RunAppDriver(const AppDriverOptions& options) {
    // The trace is started fresh before anything else, so that a run stopped by a bad script
    // leaves its error there and never an earlier run's records.
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.trace == "-") {
        trace = &std::cout;
    } else if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "burrowfig app: error: cannot write the trace " << engine::EscapeText(options.trace) << "\n";
            return 2;
        }
        trace = &traceFile;
    }
    struct SinkGuard {
        explicit SinkGuard(std::ostream* out) {
            // Any text that is not UTF-8, from whatever reported it, is written as U+FFFD.
            if (out)
                engine::Trace::SetSink([out](const engine::TraceRecord& record) {
                    *out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
                });
        }
        ~SinkGuard() { engine::Trace::SetSink({}); }
    } sink(trace);
    std::vector<ScriptCommand> commands;
    const std::string scriptName = options.script == "-" ? "<stdin>" : options.script;
    if (!options.script.empty()) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (options.script != "-") {
            file.open(options.script);
            if (!file) return Fail(2, "burrowfig app: error: cannot read the script " + engine::EscapeText(options.script));
            in = &file;
        }
        ScriptParseResult parsed = ParseScript(*in, scriptName);
        if (!parsed.error.empty()) return Fail(2, parsed.error, parsed.errorLine);
        commands = std::move(parsed.commands);
    }
    Driver driver(options, trace, scriptName);
    return driver.Run(commands, options);
}

}  // namespace app
