// The app with its ads, as the binary: remote values over loopback steer the pacing, the consent
// form is answered before any ad request, a level is won, next shows an interstitial that freezes
// the new level until it is closed, and the trace and `burrowfig events --summary` agree on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

// Runs the binary once on a fixed script and then walks its trace. Most searches start at the
// record found before, so finding a record also proves that it came later; a search that starts
// further back is there to rule out an earlier event.
TEST(AdsScriptTest, ConsentThenALevelWonThenAnInterstitialShownAndClosedAsTheTraceAndTheEventsSay) {
    // Declared first so that the server is still answering while the binary runs.
    testing_support::LoopbackServer values;
    values.server.Get("/values", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"level_show_inter": 1, "ads_interval": 0})", "application/json");
    });
    const testing_support::TempDir temp("burrowfig-ads");
    const auto settings = temp.path / "services.json";
    // The region is also listed in consentRegions, which is what brings up the consent form.
    nlohmann::json ads = {{"sdkKey", "script-sdk-key-0001"}, {"region", "EEA"}, {"consentRegions", {"EEA"}}};
    // Builds four unit names for each format from its first letter, such as i1-script-interstitial
    // and r4-script-rewarded. The first push_back turns the missing entry into an array.
    for (const char* format : {"interstitial", "rewarded"})
        for (int i = 1; i <= 4; ++i)
            ads["units"][format].push_back(std::string(1, format[0]) + std::to_string(i) + "-script-" + format);
    ads["units"]["banner"] = {"script-banner-1"};
    ads["units"]["appOpen"] = {"script-appopen-1"};
    // The simulated network fails its first load, which forces the move to a second unit. The ecpm
    // of 8.0 is the source of the revenue checked below.
    ads["house"]["interstitial"] = {
        {"fill", 1.0}, {"loadSeconds", 0.5}, {"failFirst", 1}, {"ecpm", 8.0}, {"showSeconds", 3}};
    // The temporary stream closes at the end of this statement, so the settings are completely
    // written before the binary reads them.
    std::ofstream(settings) << nlohmann::json{{"remoteValues", {{"url", values.Url("/values")}}}, {"ads", ads}}.dump();
    const std::string dataDir = ShellQuoted((temp.path / "data").string());
    const std::string script = std::string(BURROWFIG_TESTS_DIR) + "/fixtures/scripts/consent_level1_interstitial.txt";
    const auto trace = temp.path / "t.jsonl";
    const auto r = RunBurrowfig("app --headless --data-dir " + dataDir + " --script " + ShellQuoted(script) +
                                    " --trace " + ShellQuoted(trace.string()),
                                60, "BURROWFIG_SERVICES=" + ShellQuoted(settings.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> records;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    // Returns the end iterator when nothing matches, so a result must be asserted before it is
    // dereferenced or used as a starting point. The kind is compared first because reading a
    // missing key from a const JSON object is undefined, and only some kinds carry a format or
    // path.
    auto find = [&](auto from, const std::string& kind, auto match) {
        return std::find_if(from, records.end(),
                            [&](const nlohmann::json& x) { return x["kind"] == kind && match(x); });
    };
    auto any = [](const nlohmann::json&) { return true; };
    auto format = [](const char* f) { return [=](const nlohmann::json& x) { return x["format"] == f; }; };

    auto answer = find(records.begin(), "consent.answer", any);
    ASSERT_NE(answer, records.end());
    EXPECT_EQ((*answer)["personalised"], true);
    // The search covers the whole trace, so the first load of any format must follow the answer.
    // No load at all would also pass here; the failed load asserted below excludes that.
    EXPECT_EQ(find(records.begin(), "ad.load", any) > answer, true) << "no ad request before the answer";
    auto home = find(answer, "scene.load.done", [](auto& x) { return x["scene"] == "Home"; });
    ASSERT_NE(home, records.end());
    EXPECT_LT((*home)["t"].get<double>(), 5.0) << "the services' signal ends the loading scene, not its 10 s";

    auto failed = find(answer, "ad.load.failed", format("interstitial"));
    ASSERT_NE(failed, records.end()) << "the first load fails as configured";
    auto retried = find(failed, "ad.loaded", format("interstitial"));
    ASSERT_NE(retried, records.end()) << "the next unit fills";
    // A different unit shows that the retry moved on rather than asking the failed unit again.
    EXPECT_NE((*retried)["unit"], (*failed)["unit"]);

    auto next = find(home, "tap", [](auto& x) { return x["path"] == "WinPopup/Panel/NextButton"; });
    ASSERT_NE(next, records.end());
    auto shown = find(next, "ad.show", format("interstitial"));
    ASSERT_NE(shown, records.end());
    // The win popup had stopped the clock; the new level's scene starts under the ad and waits.
    auto reloaded = find(shown, "scene.load.done", [](auto& x) { return x["scene"] == "GamePlay"; });
    auto closeTap = find(shown, "tap", [](auto& x) { return x["path"] == "HouseAd/CloseButton"; });
    ASSERT_NE(closeTap, records.end());
    // A missing reload needs no separate assertion: its index would be the record count, which is
    // not below that of the tap.
    EXPECT_LT(reloaded - records.begin(), closeTap - records.begin());
    // The first clock change after the ad appears must lie beyond the close tap; one in between
    // would mean that the level ran under the ad.
    EXPECT_EQ(find(shown, "timescale", any) > closeTap, true) << "no clock change under the ad";
    auto closed = find(closeTap, "ad.closed", format("interstitial"));
    ASSERT_NE(closed, records.end());
    auto thawed = find(closed, "timescale", any);
    ASSERT_NE(thawed, records.end());
    EXPECT_EQ((*thawed)["scale"], 1.0) << "the new level runs again after the close";
    auto revenue = find(shown, "ad.revenue", format("interstitial"));
    ASSERT_NE(revenue, records.end());
    // The ecpm is a price for a thousand impressions, so one showing earns 8.0 / 1000 = 0.008.
    EXPECT_DOUBLE_EQ((*revenue)["revenue"].get<double>(), 0.008);
    // Searching the dumped text covers every field and nested value, so the full unit name may not
    // appear anywhere in the trace.
    for (const auto& record : records)
        EXPECT_EQ(record.dump().find("i1-script-interstitial"), std::string::npos) << record.dump();

    // A second process reads the same data directory, which shows that the events were stored on
    // disk and not just held in memory by the first run.
    const auto summary = RunBurrowfig("events --summary --data-dir " + dataDir);
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_NE(summary.out.find("INTER"), std::string::npos) << summary.out;
    EXPECT_NE(summary.out.find("0.008"), std::string::npos) << summary.out;
}

}  // namespace
