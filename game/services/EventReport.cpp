/*
 * Turns recorded analytics events into totals per level and per ad format, and prints them as two
 * text tables. ReadRecordedEvents merges the export file with the outbox, Summarise replays the
 * events launch by launch, and Text formats the result. Losses have no event of their own: they
 * are inferred from a level start that no win followed, so the order of the events matters.
 */
#include "game/services/EventReport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/services/AnalyticsService.h"

namespace game {

namespace {

/// The level of "start_level_007" (prefix "start_level_"), or 0.
int LevelOf(const std::string& name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    int level = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, level);
    // The whole rest of the name must be a number that fits an int: "start_level_007" gives 7,
    // while "start_level_7b", a bare "start_level_" and an overflowing number give 0. Since 0
    // means no match, a level numbered 0 is not counted.
    return ec == std::errc() && ptr == end && begin != end ? level : 0;
}

}  // namespace

EventReport EventReport::Summarise(const std::vector<engine::AnalyticsEvent>& events) {
    EventReport report;
    // The level being played in each launch (install, session) and whether it was won yet.
    std::map<std::pair<std::string, std::int64_t>, std::pair<int, bool>> playing;
    // Level 0 means that nothing is being played. Resetting to it after each count keeps one start
    // from being counted as two losses.
    auto endLevel = [&](std::pair<int, bool>& current) {
        if (current.first && !current.second) ++report.levels[current.first].losses;
        current = {0, false};
    };
    for (const engine::AnalyticsEvent& e : events) {
        if (e.service != "analytics") continue;
        // Keyed by install and session, so events of different launches may be interleaved without
        // ending each other's levels.
        auto& current = playing[{e.installId, e.session}];
        if (const int level = LevelOf(e.name, "start_level_")) {
            // The previous level is closed before the new one replaces it. For start 3, start 3,
            // win 3, start 4 and then no more events, level 3 gets 2 starts, 1 win and 1 loss, and
            // level 4 gets 1 start and 1 loss.
            endLevel(current);
            ++report.levels[level].starts;
            current = {level, false};
        } else if (const int won = LevelOf(e.name, "win_level_")) {
            ++report.levels[won].wins;
            // A win is counted even without a matching start, but it only spares the current level
            // a loss when the numbers agree.
            if (current.first == won) current.second = true;
        } else if (e.name == "ad_impression") {
            const std::string format = e.params.value("ad_format", std::string("unknown"));
            AdFormat& ad = report.ads[format];
            ++ad.impressions;
            // An impression whose value is absent or not a number still counts as an impression
            // and adds no revenue.
            if (e.params.contains("value") && e.params["value"].is_number())
                ad.revenue += e.params["value"].get<double>();
        }
    }
    // No later start closes the last level of a launch, so it is closed here.
    for (auto& [launch, current] : playing) endLevel(current);
    return report;
}

std::string EventReport::Text() const {
    std::string out = "level  starts  wins  losses\n";
    char line[96];
    for (const auto& [level, row] : levels) {
        std::snprintf(line, sizeof line, "%5d  %6d  %4d  %6d\n", level, row.starts, row.wins, row.losses);
        out += line;
    }
    if (levels.empty()) out += "(no level events)\n";
    out += "\nad format        impressions  revenue (USD)\n";
    for (const auto& [format, row] : ads) {
        std::snprintf(line, sizeof line, "%-16s %11d  %13.6f\n", format.c_str(), row.impressions, row.revenue);
        out += line;
    }
    if (ads.empty()) out += "(no ad impressions)\n";
    return out;
}

std::vector<engine::AnalyticsEvent> ReadRecordedEvents(const std::filesystem::path& dataDirectory,
                                                       const std::string& exportFile,
                                                       std::vector<std::string>& problems) {
    std::vector<engine::AnalyticsEvent> events;
    std::error_code ec;
    const std::filesystem::path exported = dataDirectory / exportFile;
    // With the error code overload a failed check reads as "not there" instead of throwing, so a
    // missing file adds neither events nor a problem.
    if (std::filesystem::exists(exported, ec)) events = engine::AnalyticsService::ReadExportFile(exported, problems);
    const std::filesystem::path outboxFile = dataDirectory / "events.sqlite";
    if (std::filesystem::exists(outboxFile, ec)) {
        std::string error;
        if (auto outbox = engine::EventOutbox::Open(outboxFile.string(), error, engine::EventOutbox::Mode::Inspect)) {
            // An event can be in both places, so the pair of install and event id decides: an
            // outbox event already read from the export is dropped. The id alone would not do, as
            // two installs may use the same one.
            std::set<std::pair<std::string, std::int64_t>> seen;
            for (const auto& e : events) seen.insert({e.installId, e.id});
            for (auto& e : outbox->Read(false, 1 << 30))
                if (!seen.contains({e.installId, e.id})) events.push_back(std::move(e));
        } else {
            problems.push_back(error);
        }
    }
    return events;
}

}  // namespace game
