/*
 * Keeps the strings shared between the ads code and its outside stores in one place, so that the
 * code reading a value and the code writing it agree on the name.
 */
#pragma once
// Names of remote values, preference keys and attribution events used by the ads layer.

namespace game {

struct KV_Config {
    static constexpr const char* FIREBASE_ADS_INTER_TIME = "ads_interval";
    // ResumeCheck in MediationManager spells this name out as a literal, so both must change
    // together.
    static constexpr const char* FIREBASE_RESUME_ADS = "resume_ads";
    static constexpr const char* FIREBASE_RATING_POPUP = "rating_popup";
    static constexpr const char* FIREBASE_RATING_LOCATION = "rating_location";
    static constexpr const char* AF_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr const char* AF_INTER_API_CALLED = "af_inters_api_called";
    static constexpr const char* AF_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* AF_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* AF_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* AF_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    // A preference key despite its prefix: KV_Data keeps the displayed count under it, and a new
    // string would restart that count at 0.
    static constexpr const char* AF_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";
    static constexpr const char* KV_MEDIATION_INTERGRATED = "KV_MEDIATION_INTERGRATED";
    static constexpr const char* KV_MEDIATION_APS_INTERGRATED = "KV_MEDIATION_APS_INTERGRATED";
    static constexpr const char* MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

}  // namespace game
