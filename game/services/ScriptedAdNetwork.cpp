/*
 * Plays an ad network from a script, on a clock that only Tick advances. Load queues a request
 * with its outcome already decided, Tick makes due requests ready or reports their failure, and
 * Show uses up a ready unit and keeps it as the shown ad until Close or WatchToEnd. Outcomes are
 * reported through the callbacks in events_, each skipped when unset.
 */
#include "game/services/ScriptedAdNetwork.h"

#include <utility>

namespace game {

void ScriptedAdNetwork::Initialize(const std::vector<std::string>& units, bool isPersonalised,
                                   std::function<void()> done) {
    initializedUnits = units;
    personalised = isPersonalised;
    initDone_ = std::move(done);
}

void ScriptedAdNetwork::Load(AdFormat format, const std::string& unit) {
    Request request{format, unit, now_};
    // Taken before the request is stored, so the first request is number 0.
    const int n = static_cast<int>(requests_.size());
    requests_.push_back(request);
    const bool fill = decide ? decide(request, n) : true;
    // The outcome is fixed now, not when the load falls due: changing `decide` later does not
    // affect it. With loadSeconds 2, a request made at 5 is due at 7.
    pending_.push_back({request, fill, now_ + loadSeconds});
}

void ScriptedAdNetwork::Show(AdFormat format, const std::string& unit) {
    if (failShow || !IsReady(unit)) {
        if (events_.displayFailed) events_.displayFailed(format, unit, "not ready");
        return;
    }
    // One load serves one show. The unit is removed before the callbacks run, so a handler already
    // sees it as not ready.
    ready_.erase(unit);
    shownUnit_ = unit;
    shownFormat_ = format;
    if (events_.displayed) events_.displayed(format, unit);
    if (events_.revenuePaid) events_.revenuePaid({Name(), unit, format, "", revenuePerImpression});
}

void ScriptedAdNetwork::SetViewVisible(AdFormat format, const std::string& unit, bool visible) {
    // Only the change from hidden to visible pays revenue; repeated calls with true pay nothing
    // more.
    if (visible && !visible_.count(unit)) {
        visible_.insert(unit);
        if (events_.revenuePaid) events_.revenuePaid({Name(), unit, format, "", revenuePerImpression});
    } else if (!visible) {
        visible_.erase(unit);
    }
}

void ScriptedAdNetwork::Tick(double realSeconds) {
    now_ += realSeconds;
    // Answers may start new loads; those resolve on a later tick.
    const std::vector<Pending> due = TakeDueLoads(pending_, now_);
    for (const Pending& p : due) {
        if (p.fill) {
            ready_.insert(p.request.unit);
            if (events_.loaded) events_.loaded(p.request.format, p.request.unit);
        } else if (events_.loadFailed) {
            events_.loadFailed(p.request.format, p.request.unit, "no fill");
        }
    }
    // Initialised on the tick after the request; its first loads resolve later still.
    if (initDone_) {
        initialized = true;
        // Moved out and cleared before the call, so `done` runs once and may itself call
        // Initialize without its new callback being wiped. The explicit null is needed because a
        // moved-from std::function has no specified value.
        auto done = std::move(initDone_);
        initDone_ = nullptr;
        done();
    }
}

void ScriptedAdNetwork::Close() {
    if (shownUnit_.empty()) return;
    // Emptied before the callback, so a `hidden` handler can show the next ad without Close
    // clearing it afterwards.
    const std::string unit = std::exchange(shownUnit_, {});
    if (events_.hidden) events_.hidden(shownFormat_, unit);
}

void ScriptedAdNetwork::WatchToEnd() {
    if (shownUnit_.empty()) return;
    // The reward must come first, because Close forgets the shown unit. Other formats are simply
    // closed.
    if (shownFormat_ == AdFormat::Rewarded && events_.rewardReceived) events_.rewardReceived(shownFormat_, shownUnit_);
    Close();
}

void ScriptedAdNetwork::Click(AdFormat format, const std::string& unit) {
    if (events_.clicked) events_.clicked(format, unit);
}

std::vector<std::string> ScriptedAdNetwork::RequestedUnits(AdFormat format) const {
    std::vector<std::string> out;
    for (const Request& r : requests_)
        if (r.format == format) out.push_back(r.unit);
    return out;
}

}  // namespace game
