#pragma once
// What the recorded events say: every event of a data directory (exported to its JSON-lines file
// or still waiting in its outbox), and a summary of them: level starts, wins and losses per level,
// ad impressions and revenue per format.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/services/EventOutbox.h"

namespace game {

struct EventReport {
    struct Level {
        int starts = 0;
        int wins = 0;
        /// Starts that ended without a win: the next level start of the same launch (or the end
        /// of the launch) came first. A death, a restart and leaving the level all count.
        int losses = 0;
    };
    struct AdFormat {
        int impressions = 0;
        double revenue = 0;
    };

    std::map<int, Level> levels;
    std::map<std::string, AdFormat> ads;  ///< by "ad_format"

    /// Summarises `events` (in recording order).
    static EventReport Summarise(const std::vector<engine::AnalyticsEvent>& events);
    /// Tables for a reader.
    std::string Text() const;
};

/// Every event of the data directory, in recording order, each once: the export file's, then the
/// outbox's that are not exported yet. Lines or files that cannot be read are reported in
/// `problems` ("<file>:<line>: <why>") and skipped.
std::vector<engine::AnalyticsEvent> ReadRecordedEvents(const std::filesystem::path& dataDirectory,
                                                       const std::string& exportFile,
                                                       std::vector<std::string>& problems);

}  // namespace game
