#pragma once
// An ad network as the ads layer uses it: initialise once with the units it will serve, load a unit,
// ask whether it is ready, show a full-screen unit or show and hide a banner or medium rectangle.
// Answers come later, through the events, on the main thread: a load resolves on a later frame,
// never inside `Load`. The network's clock is real time, fed by `Tick`, so loads go on while the
// game is frozen.
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };

/// The settings key of a format: "interstitial", "rewarded", "banner", "mrec", "appOpen".
const char* AdFormatKey(AdFormat format);
/// The format's name in revenue reports: "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN".
const char* AdFormatName(AdFormat format);
bool IsFullScreen(AdFormat format);

/// One impression's revenue, as the network reports it.
struct AdRevenueInfo {
    std::string networkName;  ///< the network that served the ad
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    double revenue = 0;  ///< US dollars
};

struct AdNetworkEvents {
    std::function<void(AdFormat, const std::string& unit)> loaded;
    std::function<void(AdFormat, const std::string& unit, const std::string& error)> loadFailed;
    std::function<void(AdFormat, const std::string& unit)> displayed;
    std::function<void(AdFormat, const std::string& unit, const std::string& error)> displayFailed;
    std::function<void(AdFormat, const std::string& unit)> clicked;
    /// A full-screen ad closed.
    std::function<void(AdFormat, const std::string& unit)> hidden;
    /// A rewarded ad was watched to its end.
    std::function<void(AdFormat, const std::string& unit)> rewardReceived;
    std::function<void(const AdRevenueInfo&)> revenuePaid;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Starts the network for `units`; `personalised` is the player's consent answer. `done` runs
    /// once, on a later frame.
    virtual void Initialize(const std::vector<std::string>& units, bool personalised, std::function<void()> done) = 0;
    /// Loads one ad of `unit`; the answer is `loaded` or `loadFailed`.
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(const std::string& unit) const = 0;
    /// Shows the loaded full-screen ad of `unit`: `displayed` (and its revenue), then `hidden`, or
    /// `displayFailed`.
    virtual void Show(AdFormat format, const std::string& unit) = 0;
    /// Shows or hides a loaded banner or medium rectangle.
    virtual void SetViewVisible(AdFormat format, const std::string& unit, bool visible) = 0;
    /// The player changed the consent answer.
    virtual void SetPersonalised(bool personalised) = 0;
    /// Real seconds since the last tick.
    virtual void Tick(double realSeconds) = 0;
    virtual std::string Name() const = 0;

    void SetEvents(AdNetworkEvents events) { events_ = std::move(events); }

protected:
    AdNetworkEvents events_;
};

/// Removes from `pending` and returns, in order, the loads whose answer time `at` has come by
/// `now` (both networks answer their loads this way).
template <class Pending>
std::vector<Pending> TakeDueLoads(std::vector<Pending>& pending, double now) {
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->at <= now + 1e-9) {
            due.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

}  // namespace game
