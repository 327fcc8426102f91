#pragma once
// Where the game's store page is: the "store" object of the service settings
//   "store": { "detailsUrl": "https://play.google.com/store/apps/details", "packageId": "..." }
// Missing or unusable fields keep the defaults below, with a warning.
#include <string>

#include "game/services/ServiceSettings.h"

namespace game {

struct StoreSettings {
    std::string detailsUrl = "https://play.google.com/store/apps/details";
    std::string packageId = "com.burrowfig.snakepuzzle";

    /// The details page of the game: detailsUrl?id=<packageId>, the id percent-encoded.
    std::string StorePageUrl() const;

    /// The "store" object of `services` over the defaults.
    static StoreSettings From(const ServiceSettings& services);
    /// The current engine's settings, taken from the service settings in force on first use.
    static const StoreSettings& Get();
};

}  // namespace game
