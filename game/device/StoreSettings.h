#pragma once
// Where the game's store page is: the "store" object of the service settings file
//   "store": { "detailsUrl": "https://play.google.com/store/apps/details", "packageId": "..." }
// read from the file BURROWFIG_SERVICES names, else the shipped assets/services/ServiceSettings.json; missing fields keep the defaults below. A file that cannot
// be read as JSON is logged with its name and the defaults hold.
#include <filesystem>
#include <string>

namespace game {

struct StoreSettings {
    std::string detailsUrl = "https://play.google.com/store/apps/details";
    std::string packageId = "com.burrowfig.snakepuzzle";

    /// The details page of the game: detailsUrl?id=<packageId>, the id percent-encoded.
    std::string StorePageUrl() const;

    /// Reads the "store" object of one settings file over the defaults.
    static StoreSettings Read(const std::filesystem::path& file);
    /// The settings for this run (the first file found, as above), read once.
    static const StoreSettings& Get();
    /// Replaces them (tests, or a data directory chosen after start-up).
    static void Set(StoreSettings settings);
};

}  // namespace game
