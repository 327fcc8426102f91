#pragma once
// An ad network that does what its script says, for tests: `decide` answers each load request (fill
// or fail), a load resolves `loadSeconds` of real time later (at the next tick when 0), and a shown
// ad stays up until the test closes it, watches it to its end or makes it fail. Every request is
// kept with the real time it was made.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/services/AdNetwork.h"

namespace game {

class ScriptedAdNetwork : public AdNetwork {
public:
    struct Request {
        AdFormat format;
        std::string unit;
        double time;  ///< real seconds of the network's clock
    };

    /// Whether the n-th load request (0-based, over all formats) fills; fills every request when empty.
    std::function<bool(const Request&, int n)> decide;
    double loadSeconds = 0;
    /// `Show` fails to display instead of showing.
    bool failShow = false;
    double revenuePerImpression = 0.01;

    void Initialize(const std::vector<std::string>& units, bool personalised, std::function<void()> done) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(const std::string& unit) const override { return ready_.count(unit) > 0; }
    void Show(AdFormat format, const std::string& unit) override;
    void SetViewVisible(AdFormat format, const std::string& unit, bool visible) override;
    void SetPersonalised(bool isPersonalised) override { personalised = isPersonalised; }
    void Tick(double realSeconds) override;
    std::string Name() const override { return "Scripted"; }

    /// Closes the shown ad (before its end for a rewarded one: no reward).
    void Close();
    /// Watches the shown rewarded ad to its end: the reward, then the close.
    void WatchToEnd();
    void Click(AdFormat format, const std::string& unit);

    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<std::string> RequestedUnits(AdFormat format) const;
    bool initialized = false;
    bool personalised = false;
    std::vector<std::string> initializedUnits;
    bool Showing() const { return !shownUnit_.empty(); }
    /// The banner and medium rectangle units currently visible.
    const std::set<std::string>& VisibleViews() const { return visible_; }
    double Now() const { return now_; }

private:
    struct Pending {
        Request request;
        bool fill;
        double at;
    };
    std::vector<Request> requests_;
    std::vector<Pending> pending_;
    std::set<std::string> ready_;
    std::set<std::string> visible_;
    std::function<void()> initDone_;
    std::string shownUnit_;
    AdFormat shownFormat_ = AdFormat::Interstitial;
    double now_ = 0;
};

}  // namespace game
