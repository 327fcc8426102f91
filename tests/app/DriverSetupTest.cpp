// The app driver sets up the cases the flows need and gives the same trace every run: the example
// scripts of docs/app-driver.md and the README, the repeat of one script, and the flows around
// full-screen ads, reconnects and a start without a connection, all under the shipped settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SqlitePrefsStore.h"
#include "engine/platform/NotificationService.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;
using Records = std::vector<nlohmann::json>;

// The parent of the tests directory named at compile time. The service settings, the docs and the
// README read below are all found under it.
const std::string kSource = std::string(BURROWFIG_TESTS_DIR) + "/..";

// One run's result, with the trace kept twice: `traceText` for comparing runs byte for byte,
// `trace` for searching by record. Iterators from Find, Count and Line point into `trace`, so the
// ScriptRun must stay alive and unchanged while they are in use.
struct ScriptRun {
    int status = -1;
    std::string err;
    std::string traceText;
    Records trace;
};

/// Runs `script` with `options` under the shipped service settings and a fresh data directory (or
/// `dataDir`, kept by the caller).
ScriptRun RunApp(const std::string& script, const std::string& options, std::filesystem::path dataDir = {}) {
    // The script, the trace and, unless the caller gives a directory, the app's data lie under
    // this local directory. A test that looks at the store after the run must therefore pass its
    // own `dataDir`.
    const testing_support::TempDir temp("burrowfig-setup");
    // The unnamed stream is destroyed at the end of the statement, so the script is flushed and
    // closed before the binary reads it.
    std::ofstream(temp.path / "s.txt") << script;
    const auto trace = temp.path / "t.jsonl";
    if (dataDir.empty()) dataDir = temp.path / "data";
    const auto r =
        RunBurrowfig("app --headless " + options + " --data-dir " + ShellQuoted(dataDir.string()) + " --script " +
                         ShellQuoted((temp.path / "s.txt").string()) + " --trace " + ShellQuoted(trace.string()),
                     60, "BURROWFIG_SERVICES=" + ShellQuoted(kSource + "/assets/services/ServiceSettings.json"));
    ScriptRun out{r.status, r.err, {}, {}};
    // A trace that was never written reads as empty text and gives no records, which is why
    // callers check `status` before they search.
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    out.traceText = text.str();
    std::istringstream lines(out.traceText);
    // One JSON value a line. A line that is not JSON, even an empty one, throws here and fails the
    // test.
    for (std::string line; std::getline(lines, line);) out.trace.push_back(nlohmann::json::parse(line));
    return out;
}

using It = Records::const_iterator;
// Finds the first record in [from, to) of this kind that holds all of `fields`; other keys in the
// record are ignored. A nested object must match whole, not in part. Without a match it returns
// `to`, so the result has to be compared with the same end that was passed in, which is not always
// the end of the trace.
It Find(It from, It to, const std::string& kind, const nlohmann::json& fields = nlohmann::json::object()) {
    return std::find_if(from, to, [&](const nlohmann::json& x) {
        if (x["kind"] != kind) return false;
        for (const auto& [key, value] : fields.items())
            if (!x.contains(key) || x[key] != value) return false;
        return true;
    });
}
// Counts by restarting Find one past each hit. `from` must not lie after `to`, or the search would
// run past its end; callers assert that order or take `from` out of the same range.
long Count(It from, It to, const std::string& kind, const nlohmann::json& fields = nlohmann::json::object()) {
    long n = 0;
    for (It at = Find(from, to, kind, fields); at != to; at = Find(at + 1, to, kind, fields)) ++n;
    return n;
}
// Finds the trace record of a script line by its exact text, at or after `from`. Scripts repeat
// commands such as "wait 2", so `from` decides which of them is meant. Gives the trace's end if
// there is none.
It Line(const Records& r, const std::string& command, It from) {
    return Find(from, r.end(), "script", {{"command", command}});
}

/// "kind name=JSON name=JSON": the fields as JSON, a bare word as text.
std::pair<std::string, nlohmann::json> ParseExpectation(const std::string& text) {
    // A value is either a quoted JSON string, which may hold blanks and escaped quotes, or a run
    // of non-blank characters. The quoted form is tried first, as the other would cut "a b" at its
    // blank.
    static const std::regex kField(R"re((\w+)=("(?:[^"\\]|\\.)*"|\S+))re");
    std::istringstream words(text);
    std::string kind;
    words >> kind;
    nlohmann::json fields = nlohmann::json::object();
    // The text has to begin with its kind: reading a word skips leading blanks, but this offset
    // counts from the first character.
    const std::string rest = text.substr(kind.size());
    for (std::sregex_iterator m(rest.begin(), rest.end(), kField), end; m != end; ++m) {
        const std::string value = (*m)[2];
        // What parses as JSON keeps its JSON type, and the rest becomes a string. So level=36 is a
        // number, scene=Home is the text "Home", and a string of digits has to be written in
        // quotes to match a string in the trace.
        fields[(*m)[1].str()] = nlohmann::json::accept(value) ? nlohmann::json::parse(value) : nlohmann::json(value);
    }
    return {kind, fields};
}

// One fenced example: the command-line options it asks for, its script, and the records its trace
// has to hold, in the form ParseExpectation reads.
struct Example {
    std::string options, script;
    std::vector<std::string> expectations;
};

// Collects the blocks that open with a line of exactly "```script"; other fences are passed over.
// A document that cannot be opened gives an empty list, which the caller's minimum count catches.
std::vector<Example> DocExamples() {
    std::ifstream doc(kSource + "/docs/app-driver.md");
    std::vector<Example> examples;
    bool inside = false;
    for (std::string line; std::getline(doc, line);) {
        if (!inside && line == "```script") {
            inside = true;
            examples.emplace_back();
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            Example& e = examples.back();
            // 7 is the length of "# run: " and 13 that of "# trace has: ". Expectations add up,
            // while a second run line would replace the first.
            if (line.starts_with("# run: ")) e.options = line.substr(7);
            else if (line.starts_with("# trace has: ")) e.expectations.push_back(line.substr(13));
            // The marker lines stay in the script as comments, so line numbers in an error match
            // the lines of the block.
            e.script += line + "\n";
        }
    }
    return examples;
}

TEST(DriverSetupTest, EveryExampleScriptOfTheDocsRunsAndTracesWhatItSays) {
    const std::vector<Example> examples = DocExamples();
    // Without a minimum, a moved document or a renamed fence would leave the loop empty and the
    // test passing.
    ASSERT_GE(examples.size(), 10u) << "docs/app-driver.md lost its set-up examples";
    for (const Example& e : examples) {
        SCOPED_TRACE(e.options + "\n" + e.script);
        // An example that names no record would show nothing beyond its exit status, so it counts
        // as a failure.
        ASSERT_FALSE(e.expectations.empty());
        const ScriptRun r = RunApp(e.script, e.options);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& expected : e.expectations) {
            const auto [kind, fields] = ParseExpectation(expected);
            // Each expectation is searched from the start of the trace, so their order in the docs
            // does not matter.
            EXPECT_NE(Find(r.trace.begin(), r.trace.end(), kind, fields), r.trace.end()) << expected;
        }
    }
}

TEST(DriverSetupTest, TheReadmeExampleRunsAsWritten) {
    std::ifstream readme(kSource + "/README.md");
    std::string script;
    for (std::string line; std::getline(readme, line);) {
        const size_t at = line.find("printf '");
        if (at == std::string::npos || line.find("burrowfig app --headless --script - --trace -") == std::string::npos)
            continue;
        // Takes the text between the single quotes; 8 is the length of "printf '". With `at` 2 the
        // text begins at 10, and a closing quote at 30 gives 30 - 2 - 8 = 20 characters. If
        // several lines match, the last one wins.
        script = line.substr(at + 8, line.find('\'', at + 8) - at - 8);
    }
    ASSERT_FALSE(script.empty()) << "the README's app example";
    // The shell's printf would turn each backslash-n pair into a line break; here the script goes
    // through a file, so the test does it. The replacement holds no such pair, so the loop ends.
    for (size_t nl; (nl = script.find("\\n")) != std::string::npos;) script.replace(nl, 2, "\n");
    const ScriptRun r = RunApp(script, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Find(r.trace.begin(), r.trace.end(), "scene.load.done", {{"scene", "GamePlay"}}), r.trace.end());
}

// Consent, a level won, the win popup's next, a day away: reminders, fills and clock all drawn.
const char* kSession = R"(wait 2
tap ConsentForm/Panel/AcceptButton
wait 3
tap Home/PlayButton
wait 1.5
press R
wait 0.3
press R
wait 0.3
press R
wait 0.3
press R
wait 0.3
press R
wait 2
tap WinPopup/Panel/NextButton
wait 3
background 30
wait 2
)";

TEST(DriverSetupTest, OneScriptRunTwiceGivesTheSameTraceByteForByteAndTheSeedDecidesTheDraws) {
    const ScriptRun first = RunApp(kSession, "");
    const ScriptRun second = RunApp(kSession, "");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    // Two empty or cut-off traces would also be equal, so the run first has to show a real length.
    EXPECT_GT(first.trace.size(), 150u);
    // The raw text is compared, not the parsed records, so key order and number formatting have to
    // repeat as well.
    EXPECT_EQ(first.traceText, second.traceText);

    // Another seed draws other reminder texts or fills: the run is set by the seed, not by chance.
    const ScriptRun other = RunApp(kSession, "--seed 2");
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(first.traceText, other.traceText);
}

TEST(DriverSetupTest, TheFirstReturnFromTheBackgroundRestartsTheMusicAndTheWinReportsItsLevel) {
    // The hosts' order: the first scene loads over several frames, the start-up resume comes once
    // it is in, and the player's first return is a real one.
    const ScriptRun r = RunApp(kSession, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const It resumed = Find(r.trace.begin(), r.trace.end(), "app.resumed");
    ASSERT_NE(resumed, r.trace.end());
    EXPECT_NE(Find(resumed, Line(r.trace, "wait 2", resumed), "music", {{"name", "BGM"}}), r.trace.end())
        << "the first return starts the music again";
    // `values` is compared as a whole object: the level is the string "1", and a further entry
    // beside it would fail the match.
    EXPECT_NE(Find(r.trace.begin(), r.trace.end(), "attribution.event",
                   {{"event", "af_achieved_level"}, {"values", {{"complete_level", "1"}}}}),
              r.trace.end());
}

// Level 35 lost on its spikes: the head moved right runs into them (the banner off, so that it
// leaves the pad free).
const char* kLoseLevel35 = R"(wait 3
tap Home/PlayButton
wait 1.5
press R
wait 2
)";

// Five steps right win level 1. The 0.3 s between presses is longer than the 0.14 s a step holds
// the pad, so no press is lost, and the script ends with the win popup up. There is no consent
// tap, so runs that use it pass `--consent none`.
const char* kWinLevel1 = R"(wait 3
tap Home/PlayButton
wait 1.5
press R
wait 0.3
press R
wait 0.3
press R
wait 0.3
press R
wait 0.3
press R
wait 2
)";

// Each case brings up one kind of ad, presses back twice while it shows and then lets it end. The
// checks look at the stretch of trace between the first back key and the ad's end.
TEST(DriverSetupTest, TheBackKeyUnderEveryFullScreenAdIsTheAdsAndReachesNoScreen) {
    struct Case {
        const char* name;
        std::string options, script, format;
    };
    const Case cases[] = {
        {"rewarded over the lose popup", "--consent none --set CurrentLevel=35 --set show_banner_max=0",
         std::string(kLoseLevel35) + "tap Lose/Panel/SkipButton\nwait 1\nkey back\nwait 1\nkey back\nwait 16\n",
         "rewarded"},
        {"interstitial after the win", "--consent none --set level_show_inter=1 --set ads_interval=0",
         std::string(kWinLevel1) +
             "tap WinPopup/Panel/NextButton\nwait 0.5\nkey back\nkey back\nwait 5.5\ntap HouseAd/CloseButton\nwait 1\n",
         "interstitial"},
        {"app-open ad on return", "--consent none --fill appOpen=1",
         "wait 3\ntap Home/PlayButton\nwait 2\nbackground 10\nwait 0.5\nkey back\nkey back\nwait 3.5\ntap "
         "HouseAd/CloseButton\nwait 1\n",
         "appOpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun r = RunApp(c.script, c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        // `format` ties the search to the case's own ad, so an ad of another kind in the same run
        // cannot stand in for it.
        const It shown = Find(r.trace.begin(), r.trace.end(), "ad.show", {{"format", c.format}});
        ASSERT_NE(shown, r.trace.end()) << "the ad is shown";
        // Its end: closed, or for the rewarded ad its reward (the ad stays up until it is closed).
        const It closed =
            Find(shown, r.trace.end(), c.format == "rewarded" ? "ad.reward" : "ad.closed", {{"format", c.format}});
        ASSERT_NE(closed, r.trace.end());
        const It back = Line(r.trace, "key back", shown);
        // This also guards the counts below, which need `back` before `closed`. Both iterators
        // come from the same trace, so their order is the order of events.
        ASSERT_LT(back, closed) << "the back key comes while the ad shows";
        // Exactly two, one for each back key in the script. `closed` is left out of the range, so
        // what follows the ad's end does not count.
        EXPECT_EQ(Count(back, closed, "log", {{"text", "==> back key: kept by the full-screen ad"}}), 2);
        EXPECT_EQ(Count(back, closed, "screen.closed"), 0) << "no screen beneath closes";
        EXPECT_EQ(Count(back, closed, "scene.load.start"), 0);
    }
    // The rewarded ad watched to its end skips the level: the lose popup was there for it.
    const ScriptRun r = RunApp(std::string(kLoseLevel35) + "tap Lose/Panel/SkipButton\nkey back\nwait 17\n",
                               "--consent none --set CurrentLevel=35 --set show_banner_max=0");
    ASSERT_EQ(r.status, 0) << r.err;
    const It reward = Find(r.trace.begin(), r.trace.end(), "ad.reward");
    ASSERT_NE(reward, r.trace.end());
    // 35 + 1 gives the event for level 36, padded to three digits. Searching from the reward shows
    // that the level starts after it, not before.
    EXPECT_NE(Find(reward, r.trace.end(), "analytics.event", {{"event", "start_level_036"}}), r.trace.end());
}

// Going offline covers the win popup and coming back uncovers it. Only the first showing may play
// the sound and send the event.
TEST(DriverSetupTest, TheWinPopupShownAgainAfterAReconnectPlaysAndReportsOnce) {
    const ScriptRun r = RunApp(
        std::string(kWinLevel1) + "offline on\nwait 2\noffline off\nwait 2\ntap WinPopup/Panel/HomeButton\nwait 1\n",
        "--consent none");
    ASSERT_EQ(r.status, 0) << r.err;
    const It win = Find(r.trace.begin(), r.trace.end(), "screen.opened", {{"name", "WinPopup"}});
    ASSERT_NE(win, r.trace.end());
    const It back = Line(r.trace, "offline off", win);
    // The search starts at the "offline off" line, so the popup's first showing cannot satisfy it.
    ASSERT_NE(Find(back, r.trace.end(), "screen.shown", {{"name", "WinPopup"}}), r.trace.end()) << "uncovered again";
    // Both counts run over the whole trace, so they take in the first showing and the one after
    // the reconnect; a repeat would make 2.
    EXPECT_EQ(Count(r.trace.begin(), r.trace.end(), "sound", {{"name", "win"}}), 1);
    EXPECT_EQ(Count(r.trace.begin(), r.trace.end(), "analytics.event", {{"event", "win_level_001"}}), 1);
}

TEST(DriverSetupTest, AStartWithoutAConnectionWaitsEndsLoadingByItsTimeOutAndStartsTheServicesOnReturn) {
    const ScriptRun r = RunApp("offline on\nwait 14\noffline off\nwait 3\n", "--consent none");
    ASSERT_EQ(r.status, 0) << r.err;
    // `back` splits the trace into its offline and online parts. Searches in the offline part end
    // at `back`, so there "not found" is `back` and not the end of the trace.
    const It back = Line(r.trace, "offline off", r.trace.begin());
    ASSERT_NE(back, r.trace.end());
    EXPECT_NE(Find(r.trace.begin(), back, "services.waiting"), back);
    EXPECT_EQ(Count(r.trace.begin(), back, "remote.fetch"), 0) << "nothing is fetched offline";
    EXPECT_EQ(Count(r.trace.begin(), back, "ad.init"), 0) << "no ads layer offline";
    // The loading bar runs its 10 s, completes in 0.5 s, and Home loads behind the no-internet popup.
    const It home = Find(r.trace.begin(), back, "scene.load.start", {{"scene", "Home"}});
    ASSERT_NE(home, back);
    // Accepts 10.7 to 10.9 s. The script stays offline for 14 s, so that this load falls well
    // before the connection returns.
    EXPECT_NEAR((*home)["t"].get<double>(), 10.8, 0.1);
    EXPECT_NE(Find(home, back, "screen.opened", {{"name", "NoInternetPopup"}}), back);
    // Back online: the services start and the ads layer with them.
    EXPECT_NE(Find(back, r.trace.end(), "remote.fetch", {{"fetch", "first"}}), r.trace.end());
    EXPECT_NE(Find(back, r.trace.end(), "ad.init"), r.trace.end());
}

// `clock` sets the time the run starts at and `during` names the command in which 09:00 passes.
// From 08:55, 1 s and then 600 s away reach 09:05:01; from 08:59, 1 s and then 90 s of waiting
// reach 09:00:31.
TEST(DriverSetupTest, AReminderDueWhileAwayOrWhileWaitingIsShownAndTheScheduleIsStored) {
    struct Case {
        const char* clock;
        std::string script, during;
    };
    const Case cases[] = {
        {"2027-03-01 08:55", "wait 1\nbackground 600\nwait 1\n", "background 600"},
        {"2027-03-01 08:59", "wait 1\nwait 90\n", "wait 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const testing_support::TempDir temp("burrowfig-due");
        // The data directory belongs to the test, because the store is opened again once the run
        // is over.
        const ScriptRun r =
            RunApp(c.script, std::string("--consent none --clock \"") + c.clock + "\"", temp.path / "data");
        ASSERT_EQ(r.status, 0) << r.err;
        const It morning =
            Find(r.trace.begin(), r.trace.end(), "notification.scheduled", {{"time", "2027-03-01 09:00:00"}});
        ASSERT_NE(morning, r.trace.end());
        const It during = Line(r.trace, c.during, r.trace.begin());
        // The title is taken from the scheduled record, since the reminder texts are drawn; this
        // ties the reminder shown to the one scheduled for 09:00.
        const It shown =
            Find(during, r.trace.end(), "notification.shown", {{"title", (*morning)["title"]}, {"shown", true}});
        ASSERT_NE(shown, r.trace.end()) << "shown while the command runs";
        // The range stops at the command itself, so a reminder shown ahead of its time would be
        // found here.
        EXPECT_EQ(Find(r.trace.begin(), during, "notification.shown"), during) << "not before it fell due";
        EXPECT_EQ(Count(r.trace.begin(), r.trace.end(), "notification.shown"), 1) << "the evening one is not due";
        if (c.during.starts_with("background")) {
            EXPECT_LT(shown, Find(during, r.trace.end(), "app.resumed")) << "shown while the app is away";
        }

        // The schedule is in the data directory for `burrowfig reminders`: the morning one moved to
        // the next day, the evening one still waiting.
        engine::SqlitePrefsStore store(temp.path / "data" / "prefs.sqlite");
        // The schedule is stored as one JSON array in a string value, with the morning reminder
        // first.
        const auto list = nlohmann::json::parse(store.GetString(engine::StoredNotificationSchedule::kScheduleKey));
        ASSERT_EQ(list.size(), 2u);
        const std::int64_t fired = (*shown)["fireTime"];
        // 86400 s is one day, so the morning reminder waits for 09:00 on 2 March. The evening one
        // is 12 hours after the time just fired, 21:00 the same day.
        EXPECT_EQ(list[0]["fireTime"].get<std::int64_t>(), fired + 86400);
        EXPECT_EQ(list[1]["fireTime"].get<std::int64_t>(), fired + 12 * 3600);
    }
}

TEST(DriverSetupTest, EveryRunStartsItsTraceFreshAndAStoppedRunEndsItWithItsError) {
    // `line` 0 means that no line is checked, as there is no script to point into. In these cases
    // status 2 is a run refused before its first command and 1 a run stopped at a command.
    struct Case {
        const char* name;
        std::string script;  // empty: no script file at all
        int status, line;
        std::string text;
    };
    const Case cases[] = {
        {"a bad script line", "wait 1\nwiat 2\n", 2, 2, "s.txt:2: error: unknown command 'wiat'"},
        {"no script file", "", 2, 0, "error: cannot read the script"},
        {"a command that cannot be carried out", "wait 1\ntap Home/NoSuchButton\n", 1, 2,
         "s.txt:2: error: no live, interactable button 'Home/NoSuchButton'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempDir temp("burrowfig-stop");
        if (!c.script.empty()) std::ofstream(temp.path / "s.txt") << c.script;
        const auto trace = temp.path / "t.jsonl";
        // The stale record is valid JSON with a kind, so if the driver appended to the file, the
        // count below would find it.
        std::ofstream(trace) << "{\"kind\":\"stale\"}\n";
        const auto r =
            RunBurrowfig("app --headless --consent none --script " + ShellQuoted((temp.path / "s.txt").string()) +
                         " --trace " + ShellQuoted(trace.string()));
        EXPECT_EQ(r.status, c.status) << r.err;
        // Matched as a part of the message, which may begin with the path of the temporary
        // directory.
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
        Records records;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(Count(records.begin(), records.end(), "stale"), 0) << "the earlier run's trace is gone";
        const nlohmann::json& last = records.back();
        EXPECT_EQ(last["kind"], "error");
        EXPECT_EQ(last["status"], c.status);
        EXPECT_NE(last["text"].get<std::string>().find(c.text), std::string::npos);
        if (c.line > 0) {
            EXPECT_EQ(last["line"], c.line);
        }
        EXPECT_EQ(Count(records.begin(), records.end(), "quit"), 0) << "a stopped run is no quit";
        if (c.status == 2) {
            // The bad script's first line, "wait 1", is valid, yet it leaves no record: the whole
            // script is checked before any of it runs.
            EXPECT_EQ(records.size(), 1u) << "nothing runs";
        }
    }
}

// The second press comes 0.05 s after the first, inside its 0.14 s step, and is refused as
// "moving". The third comes 0.20 s after the first and is taken. L then points straight back and
// is "blocked". The held R adds three steps to the two already made, five in all, as many as
// kWinLevel1 takes to win the level.
TEST(DriverSetupTest, EveryPadPressSaysWhetherTheGameTookItAndWhyNot) {
    // Level 1: a step's press leaves the pad free again 0.14 s later (the docs' timing); straight
    // back is refused.
    const ScriptRun r = RunApp(
        "wait 3\ntap Home/PlayButton\nwait 1.5\npress R\nwait 0.05\npress R\nwait 0.15\n"
        "press R\nwait 0.15\npress L\nwait 0.15\nhold R 0.5\n",
        "--consent none");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> presses;
    for (const auto& x : r.trace)
        if (x["kind"] == "press") presses.push_back(x);
    // Refused presses are recorded too, and a hold is one record whatever its number of steps, so
    // five commands give five records.
    ASSERT_EQ(presses.size(), 5u);
    const nlohmann::json expected[] = {
        {{"button", "R"}, {"taken", true}, {"moves", 1}},
        {{"button", "R"}, {"taken", false}, {"moves", 0}, {"why", "moving"}},
        {{"button", "R"}, {"taken", true}, {"moves", 1}},
        {{"button", "L"}, {"taken", false}, {"moves", 0}, {"why", "blocked"}},
        {{"button", "R"}, {"taken", true}, {"moves", 3}},  // held: a step each time the pad is free
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        // Just the listed keys are compared. A missing one reads as null and shows up as a
        // mismatch with the whole record printed.
        for (const auto& [key, value] : expected[i].items()) EXPECT_EQ(presses[i][key], value) << presses[i].dump();
        if (!expected[i].contains("why")) {
            EXPECT_FALSE(presses[i].contains("why"));
        }
    }
}

TEST(DriverSetupTest, APressOrATapThatSomethingCoversStopsTheRunAndSaysWhatItReaches) {
    // The settings popup lies over Home, its shield over the pad: the error names what a finger meets.
    struct Case {
        // The number after "s.txt:" is the script's own line, counted from 1: the pad press is the
        // sixth line of the first script, the covered tap the fourth of the second.
        std::string script, error;
    };
    const Case cases[] = {
        {"wait 3\ntap Home/PlayButton\nwait 1.5\ntap GamePlayScreen/SettingsButton\nwait 1\npress D\n",
         "s.txt:6: error: pad button ButtonDown is covered: a press at its centre reaches "
         "GeneralManager/ScreenContainer/Screen Shield"},
        {"wait 3\ntap Home/SettingsButton\nwait 1\ntap Home/PlayButton\n",
         "s.txt:4: error: no live, interactable button 'Home/PlayButton' on top, nor an object there that a tap "
         "reaches: a tap at its centre reaches GeneralManager/ScreenContainer/Settings/Panel/HomeButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = RunApp(c.script, "--consent none");
        // Both scripts are well formed, so they pass the check before the run and stop at the
        // covered command, with status 1 and not 2.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST(DriverSetupTest, AStoreWrittenByHandWithoutItsExactFormIsSetAsideWithItsValuesKept) {
    // One row, shared by both forms of the table: it is the "1 readable value" of the warning, and
    // its level 12 is the one that has to start after the repair.
    const char* kValues = "INSERT INTO prefs VALUES('CurrentLevel', 'int', 12);";
    const std::string cases[] = {
        // The table's columns, without the version.
        std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);") + kValues,
        // The version, with a looser table.
        std::string("CREATE TABLE prefs(key, kind, value); PRAGMA user_version = 1;") + kValues,
    };
    for (const std::string& sql : cases) {
        SCOPED_TRACE(sql);
        const testing_support::TempDir temp("burrowfig-handmade");
        // SQLite creates a missing database file but not its directory.
        std::filesystem::create_directories(temp.path / "data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((temp.path / "data" / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the app starts, so that the test holds no handle on the file while the app
        // opens it and sets it aside.
        sqlite3_close(db);

        const ScriptRun r = RunApp("wait 2\ntap Home/PlayButton\nwait 1\n", "--consent none", temp.path / "data");
        ASSERT_EQ(r.status, 0) << r.err;
        // Find compares whole values, and this text is known only in part, so the search is
        // written out. The kind is tested first, since other records need not have a level or a
        // text.
        const It warning = std::find_if(r.trace.begin(), r.trace.end(), [](const nlohmann::json& x) {
            return x["kind"] == "log" && x["level"] == "warning" &&
                   x["text"].get<std::string>().find("cannot be read") != std::string::npos &&
                   x["text"].get<std::string>().find("kept the 1 readable value") != std::string::npos;
        });
        EXPECT_NE(warning, r.trace.end()) << "the set-aside is in the trace";
        EXPECT_NE(Find(r.trace.begin(), r.trace.end(), "analytics.event", {{"event", "start_level_012"}}),
                  r.trace.end())
            << "the level written by hand is played";
        int asides = 0;
        // Each name that matches adds 1, as the bool converts to int. Exactly one is expected:
        // none would mean the file was lost, two that it was set aside twice.
        for (const auto& entry : std::filesystem::directory_iterator(temp.path / "data"))
            asides += entry.path().filename().string().starts_with("prefs.sqlite.corrupt-");
        EXPECT_EQ(asides, 1) << "the hand-written file is kept beside the new store";
    }
}

TEST(DriverSetupTest, ASaveThatFailsIsNoticedOnScreenOnceAndTheRunGoesOn) {
    const testing_support::TempDir temp("burrowfig-notice");
    // A directory takes the name of the store's file, so SQLite cannot open it as a database, and
    // the entry inside keeps it from being empty.
    std::filesystem::create_directories(temp.path / "data" / "prefs.sqlite" / "not a store");  // every flush fails
    // The 8 s after the tap leave time for a repeated notice to appear, which gives the count of
    // one below its meaning.
    std::ofstream(temp.path / "s.txt") << "wait 2\ntap Home/PlayButton\nwait 8\n";
    const auto trace = temp.path / "t.jsonl";
    const auto r = RunBurrowfig(
        "app --headless --consent none --data-dir " + ShellQuoted((temp.path / "data").string()) + " --script " +
        ShellQuoted((temp.path / "s.txt").string()) + " --trace " + ShellQuoted(trace.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    Records records;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(Count(records.begin(), records.end(), "notice", {{"text", "Progress cannot be saved on this device"}}),
              1);
    // The tap on Play comes with the store already unusable, so a loaded level shows that the
    // failure does not block play.
    EXPECT_NE(Find(records.begin(), records.end(), "scene.load.done", {{"scene", "GamePlay"}}), records.end());
}

}  // namespace
