// The app with its services, as the binary: remote values served over loopback are fetched and
// stored during the loading scene, a level is played and won, and what the trace says was sent is
// what `burrowfig events --summary` finds in the data directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

// Plays a scripted game against a loopback server and compares three views of it: the trace, the
// remote values and the event summary. The settings file points the binary at the server, which
// has to outlive the run. The trace is read into memory in file order and then filtered by kind or
// searched for a first match. The second command gets the same data directory, so its table is
// built from what the first run left there.
TEST(ServicesScriptTest, RemoteValuesArriveDuringLoadingAndTheTraceAndTheEventSummaryAgree) {
    testing_support::LoopbackServer values;
    // Two values are served, which is the count the `remote.stored` record must report further
    // down.
    values.server.Get("/values", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"level_show_banner": 1, "ads_interval": 12})", "application/json");
    });
    const testing_support::TempDir temp("burrowfig-services");
    const auto settings = temp.path / "services.json";
    std::ofstream(settings) << nlohmann::json{{"remoteValues", {{"url", values.Url("/values")}}}}.dump();
    const std::string dataDir = ShellQuoted((temp.path / "data").string());
    const std::string script = std::string(BURROWFIG_TESTS_DIR) + "/fixtures/scripts/level1_to_level2.txt";
    const auto trace = temp.path / "t.jsonl";
    const auto r = RunBurrowfig("app --headless --data-dir " + dataDir + " --script " + ShellQuoted(script) +
                                    " --trace " + ShellQuoted(trace.string()),
                                60, "BURROWFIG_SERVICES=" + ShellQuoted(settings.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> records;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    // Returns copies in trace order, so an index into the result is the order in which records of
    // that kind were written.
    auto ofKind = [&](const std::string& kind) {
        std::vector<nlohmann::json> out;
        std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                     [&](auto& x) { return x["kind"] == kind; });
        return out;
    };

    const auto fetched = ofKind("remote.fetched");
    ASSERT_EQ(fetched.size(), 2u);
    for (const auto& f : fetched) EXPECT_TRUE(f["ok"].get<bool>()) << f.dump();
    ASSERT_EQ(ofKind("remote.stored").size(), 1u);
    EXPECT_EQ(ofKind("remote.stored")[0]["stored"], 2);
    const auto home = std::find_if(records.begin(), records.end(),
                                   [](auto& x) { return x["kind"] == "scene.load.start" && x["scene"] == "Home"; });
    const auto stored =
        std::find_if(records.begin(), records.end(), [](auto& x) { return x["kind"] == "remote.stored"; });
    // Both iterators point into the same vector, so the smaller offset is the record written
    // earlier.
    EXPECT_LT(stored - records.begin(), home - records.begin()) << "the values are in before the home screen";
    const auto banner = std::find_if(records.begin(), records.end(),
                                     [](auto& x) { return x["kind"] == "ad.request" && x["format"] == "banner"; });
    EXPECT_NE(banner, records.end()) << "level 1 asks for the banner: the fetched level_show_banner = 1 is read";

    std::map<std::string, int> sent;
    for (const auto& e : ofKind("analytics.event")) ++sent[e["event"]];
    // Comparing the whole map also fails on an event that is not listed or is sent twice. Level 2
    // is started and never won, as the script stops there.
    EXPECT_EQ(sent, (std::map<std::string, int>{{"start_level_001", 1}, {"win_level_001", 1}, {"start_level_002", 1}}));
    const auto achieved = ofKind("attribution.event");
    ASSERT_EQ(achieved.size(), 1u);
    // A braced list of pairs that begin with a string builds a JSON object, here with one key. The
    // value is the text "1", so a number 1 would not match.
    EXPECT_EQ(achieved[0]["values"], (nlohmann::json{{"complete_level", "1"}})) << "the level won";

    const auto summary = RunBurrowfig("events --summary --data-dir " + dataDir);
    ASSERT_EQ(summary.status, 0) << summary.err;
    // The table must agree with the events counted above. Level 1 has one start and one win, so no
    // loss. Level 2 has one start and no win, and shows one loss although the trace holds no event
    // for a loss.
    EXPECT_EQ(summary.out,
              "level  starts  wins  losses\n"
              "    1       1     1       0\n"
              "    2       1     0       1\n"
              "\n"
              "ad format        impressions  revenue (USD)\n"
              "(no ad impressions)\n");
}

}  // namespace
