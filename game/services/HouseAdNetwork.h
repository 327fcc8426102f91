#pragma once
// The ad network built into the game: its ads are cross-promotion cards of the studio's games,
// shown on the service overlay. Full-screen ads (interstitial, app-open) offer their close button
// after a countdown; a rewarded ad grants its reward when its countdown has run to the end and can
// be closed before that for nothing; the banner is a strip at the bottom, the medium rectangle a
// card in the middle. Fill, load time, failures of the first loads and eCPM per format come from
// the service settings; every impression reports its revenue (eCPM / 1000).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/services/AdNetwork.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class HouseAdNetwork : public AdNetwork {
public:
    static constexpr float kBannerHeight = 140;
    static constexpr const char* kFullScreenName = "HouseAd";
    static constexpr const char* kBannerName = "HouseBanner";
    static constexpr const char* kMrecName = "HouseMrec";

    void Initialize(const std::vector<std::string>& units, bool personalised, std::function<void()> done) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(const std::string& unit) const override { return ready_.count(unit) > 0; }
    void Show(AdFormat format, const std::string& unit) override;
    void SetViewVisible(AdFormat format, const std::string& unit, bool visible) override;
    void SetPersonalised(bool personalised) override { personalised_ = personalised; }
    void Tick(double realSeconds) override;
    std::string Name() const override { return "HouseAds"; }

    /// The card a unit's ads show (one of the generated cross-promotion cards).
    static std::string CreativeFor(const std::string& unit, int impression);

private:
    struct Pending {
        AdFormat format;
        std::string unit;
        bool fill;
        double at;
    };
    struct Shown {
        AdFormat format;
        std::string unit;
        double remaining = 0;
        bool rewarded = false;
        bool rewardGiven = false;
        engine::Handle<engine::SceneObject> root, closeButton;
        engine::Handle<engine::Text> countdown;
    };
    void Close();
    void Impression(AdFormat format, const std::string& unit);
    void UpdateCountdown();

    std::vector<Pending> pending_;
    std::set<std::string> ready_;
    std::map<std::string, int> loadsByFormat_;
    std::map<std::string, engine::Handle<engine::SceneObject>> views_;
    std::function<void()> initDone_;
    bool personalised_ = false;
    bool shown_ = false;
    Shown current_;
    int impressions_ = 0;
    double now_ = 0;
};

}  // namespace game
