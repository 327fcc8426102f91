#pragma once
// Trace records of the ads layer: "ad.<what>" with the format and the unit, redacted.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "game/services/AdNetwork.h"
#include "game/services/AdsConfig.h"

namespace game {

inline void TraceAd(const char* what, AdFormat format, const std::string& unit,
                    nlohmann::json fields = nlohmann::json::object()) {
    if (!engine::Trace::Enabled()) return;
    fields["format"] = AdFormatKey(format);
    fields["unit"] = AdsConfig::Redacted(unit);
    engine::Trace::Record(std::string("ad.") + what, std::move(fields));
}

}  // namespace game
