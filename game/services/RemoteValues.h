#pragma once
// The remote values the game reads, each declared once with its type. The names are the studio's
// remote keys and the preference keys the values are stored under; the list of defaults
// ("RemoteConfig/RemoteConfigData") lists every one with the same type, which a test holds to.
// KV_Data reads only these entries, so a misspelt name does not compile (none is a text yet: the
// list may hold texts, stored as fetched, but nothing reads one):
//
//     if (KV_Data::GetBoolData(RemoteValues::HIEN_QC)) ...
#include <string_view>

#include "game/services/KV_Config.h"
#include "game/services/RemoteConfigData.h"

namespace game {

struct RemoteValues;

/// A remote value of one type, named as the studio names it. Only RemoteValues makes them.
template <DATA_TYPE Type>
class RemoteValue {
public:
    static constexpr DATA_TYPE kType = Type;
    const char* name;

private:
    friend struct RemoteValues;
    constexpr explicit RemoteValue(const char* valueName) : name(valueName) {}
};

using RemoteInt = RemoteValue<DATA_TYPE::NUMBER>;
using RemoteBool = RemoteValue<DATA_TYPE::BOOLEAN>;

struct RemoteValues {
    /// The master switch: no ad of any kind is shown while false.
    static constexpr RemoteBool HIEN_QC{"hien_qc"};
    /// Seconds of running game time between full-screen ads.
    static constexpr RemoteInt ADS_INTERVAL{"ads_interval"};
    /// The first level after which the win popup asks for an interstitial.
    static constexpr RemoteInt LEVEL_SHOW_INTER{"level_show_inter"};
    /// The banner is shown from this level on.
    static constexpr RemoteInt LEVEL_SHOW_BANNER{"level_show_banner"};
    static constexpr RemoteBool SHOW_BANNER_MAX{"show_banner_max"};
    static constexpr RemoteBool SHOW_MREC_MAX{"show_mrec_MAX"};
    /// App-open ads when returning to the app.
    static constexpr RemoteBool RESUME_ADS{"resume_ads"};
    /// An app-open ad at start-up.
    static constexpr RemoteBool SHOW_OPEN_ADS{"show_open_ads"};
    /// An app-open ad already at the very first launch.
    static constexpr RemoteBool SHOW_OPEN_ADS_FIRST_OPEN{"show_open_ads_first_open"};
    static constexpr RemoteBool RATING_POPUP{"rating_popup"};
    /// The first level of the facade's rating check.
    static constexpr RemoteInt RATING_LOCATION{"rating_location"};
    /// Interstitials and medium rectangles enabled; read by KV_Data::MediationEnableAd, which
    /// defaults to on.
    static constexpr RemoteBool MEDIATION_ENABLE_AD{"mediation_enable_ad"};

    struct Declared {
        const char* name;
        DATA_TYPE type;
    };
    /// Every entry above, for the check against the list of defaults.
    static constexpr Declared kAll[] = {
        {HIEN_QC.name, HIEN_QC.kType},
        {ADS_INTERVAL.name, ADS_INTERVAL.kType},
        {LEVEL_SHOW_INTER.name, LEVEL_SHOW_INTER.kType},
        {LEVEL_SHOW_BANNER.name, LEVEL_SHOW_BANNER.kType},
        {SHOW_BANNER_MAX.name, SHOW_BANNER_MAX.kType},
        {SHOW_MREC_MAX.name, SHOW_MREC_MAX.kType},
        {RESUME_ADS.name, RESUME_ADS.kType},
        {SHOW_OPEN_ADS.name, SHOW_OPEN_ADS.kType},
        {SHOW_OPEN_ADS_FIRST_OPEN.name, SHOW_OPEN_ADS_FIRST_OPEN.kType},
        {RATING_POPUP.name, RATING_POPUP.kType},
        {RATING_LOCATION.name, RATING_LOCATION.kType},
        {MEDIATION_ENABLE_AD.name, MEDIATION_ENABLE_AD.kType},
    };
};

// The ads layer's constants name the same values.
static_assert(std::string_view(KV_Config::FIREBASE_ADS_INTER_TIME) == RemoteValues::ADS_INTERVAL.name);
static_assert(std::string_view(KV_Config::FIREBASE_RESUME_ADS) == RemoteValues::RESUME_ADS.name);
static_assert(std::string_view(KV_Config::FIREBASE_RATING_POPUP) == RemoteValues::RATING_POPUP.name);
static_assert(std::string_view(KV_Config::FIREBASE_RATING_LOCATION) == RemoteValues::RATING_LOCATION.name);
static_assert(std::string_view(KV_Config::MEDIATION_ENABLE_AD) == RemoteValues::MEDIATION_ENABLE_AD.name);

}  // namespace game
