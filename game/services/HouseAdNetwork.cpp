/*
 * Simulates an ad network in-process: a requested load is decided at once but answered only when
 * the clock that Tick advances reaches its due time. A filled unit enters the ready set, from
 * which Show opens a full-screen ad and SetViewVisible a banner or rectangle. One full-screen ad
 * can be open at a time, and its state lives in one record that Show fills, Tick counts down and
 * Close clears. Results go out through the event callbacks, which may call back into this class,
 * so state is updated before they run.
 */
#include "game/services/HouseAdNetwork.h"

#include <cmath>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdsConfig.h"
#include "game/services/ServiceOverlay.h"

namespace game {

namespace {
constexpr int kCreativeCount = 4;
constexpr const char* kGameNames[kCreativeCount] = {"Mossmole", "Tidepool Tiles", "Lantern Loop", "Pebble Post"};
constexpr const char* kTaglines[kCreativeCount] = {"Dig deeper, one tunnel a day", "Slide the sea into place",
                                                   "Light every lane", "Deliver across the hills"};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kCream{1, 0.96f, 0.86f, 1};

// Adds the impression number to the unit's hash, so successive numbers step through the cards: a
// hash with remainder 3 gives card 3 at impression 0 and card 0 at impression 1. The result stays
// within 0 to 3, which the name and tagline arrays rely on.
int CreativeIndex(const std::string& unit, int impression) {
    return static_cast<int>((std::hash<std::string>{}(unit) + static_cast<size_t>(impression)) % kCreativeCount);
}
}  // namespace

std::string HouseAdNetwork::CreativeFor(const std::string& unit, int impression) {
    return "ads.card" + std::to_string(CreativeIndex(unit, impression));
}

// Only stores the callback; the next Tick runs it, so done is never called from inside Initialize.
// The unit list is ignored because any unit can be loaded.
void HouseAdNetwork::Initialize(const std::vector<std::string>&, bool personalised, std::function<void()> done) {
    personalised_ = personalised;
    initDone_ = std::move(done);
}

void HouseAdNetwork::Load(AdFormat format, const std::string& unit) {
    const HouseFormatSettings settings = AdsConfig::Get().House(AdFormatKey(format));
    // The count is per format, not per unit, and n is its value before this load. With failFirst
    // 2, loads 0 and 1 fail and the third, n = 2, is the first that can fill.
    const int n = loadsByFormat_[AdFormatKey(format)]++;
    // The small tolerance lets a fill of 1 accept even a draw of exactly 1. It would also let a
    // draw of 0 pass when fill is 0, so the last test rules that out.
    const bool fill = n >= settings.failFirst && engine::Random::Value() < settings.fill + 1e-9 && settings.fill > 0;
    // The outcome is fixed here, so later changes to the settings do not affect a load already
    // waiting.
    pending_.push_back({format, unit, fill, now_ + settings.loadSeconds});
}

void HouseAdNetwork::Tick(double realSeconds) {
    now_ += realSeconds;
    // Answers may start new loads; those resolve on a later tick.
    const std::vector<Pending> due = TakeDueLoads(pending_, now_);
    for (const Pending& p : due) {
        if (p.fill) {
            // Marked ready before the event, so a loaded handler can show the unit straight away.
            ready_.insert(p.unit);
            if (events_.loaded) events_.loaded(p.format, p.unit);
        } else if (events_.loadFailed) {
            events_.loadFailed(p.format, p.unit, "no fill");
        }
    }
    // Initialised on the tick after the request; its first loads resolve later still.
    if (initDone_) std::exchange(initDone_, nullptr)();
    if (shown_ && current_.remaining > 0) {
        // Clamped at 0 because the countdown tests for exactly 0 seconds: with 0.3 s left, a 0.5 s
        // tick gives 0, not -0.2. That tick also makes the last UpdateCountdown call, as the
        // condition above then fails.
        current_.remaining = std::max(0.0, current_.remaining - realSeconds);
        UpdateCountdown();
    }
    // Enter and Escape close the ad once its close button is live, as a click on it does; a
    // rewarded ad's only once its reward is given (a key never throws the reward away).
    engine::SceneObject* close = shown_ ? current_.closeButton.Get() : nullptr;
    // For a non-rewarded ad an active button means the countdown is over, since UpdateCountdown
    // switches it on at 0. It never hides a rewarded ad's button, hence the separate check of
    // rewardGiven.
    if (close && close->ActiveInHierarchy() && (!current_.rewarded || current_.rewardGiven) &&
        (engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Return)))
        if (engine::Button* button = close->GetComponent<engine::Button>()) button->Press();
}

// Callers pick their card before calling this, because raising the count moves the next ad on to
// another card. An eCPM of 2.5 is reported as 0.0025 for the one impression.
void HouseAdNetwork::Impression(AdFormat format, const std::string& unit) {
    ++impressions_;
    const double revenue = AdsConfig::Get().House(AdFormatKey(format)).ecpm / 1000.0;
    if (events_.revenuePaid)
        events_.revenuePaid({Name(), unit, format, personalised_ ? "personalised" : "contextual", revenue});
}

void HouseAdNetwork::Show(AdFormat format, const std::string& unit) {
    // A refusal changes no state: the open ad keeps running, and a unit that was ready stays ready
    // for a later attempt.
    if (shown_ || !IsReady(unit)) {
        if (events_.displayFailed) events_.displayFailed(format, unit, shown_ ? "another ad is showing" : "not ready");
        return;
    }
    // Showing uses up the fill, so the unit needs a new Load before it can be shown again.
    ready_.erase(unit);
    const HouseFormatSettings settings = AdsConfig::Get().House(AdFormatKey(format));
    const int creative = CreativeIndex(unit, impressions_);

    engine::SceneObject& root = ServiceOverlay::Stretched(ServiceOverlay::Canvas(), kFullScreenName);
    ServiceOverlay::Picture(root, "", {0.08f, 0.06f, 0.05f, 0.94f});
    engine::SceneObject& card = ServiceOverlay::Box(root, "Card", {0.5f, 0.5f}, {640, 900}, {0, 60});
    ServiceOverlay::Picture(card, "ads.card" + std::to_string(creative), kWhite).preserveAspect = true;
    (void)ServiceOverlay::Button(card, "InstallButton", "Play free", "ui.buttonGreen", {400, 110}, {0, -380},
                                 [this, format, unit] {
                                     // A click is only reported; the ad stays open and its
                                     // countdown goes on.
                                     if (events_.clicked) events_.clicked(format, unit);
                                 });
    ServiceOverlay::Label(root, "Title", kGameNames[creative], 56, {640, 80}, {0, 600}, kCream);
    ServiceOverlay::Label(root, "Tagline", kTaglines[creative], 32, {640, 60}, {0, 540}, kCream);
    ServiceOverlay::Label(root, "AdMark", "Ad", 26, {80, 44}, {-300, 740}, kCream);

    // Starting from a fresh record keeps an earlier ad's rewardGiven from blocking this ad's
    // reward.
    current_ = Shown{};
    current_.format = format;
    current_.unit = unit;
    current_.rewarded = format == AdFormat::Rewarded;
    current_.remaining = settings.showSeconds;
    current_.root = &root;
    // Low enough to stay clear of the loading scene's bar, which an app-open ad covers.
    current_.countdown = &ServiceOverlay::Label(root, "Countdown", "", 32, {420, 60}, {0, -660}, kCream);
    // Top centre, over the level's plate: a tap meant for the close that lands after the ad has
    // gone reaches no button of the level (its corners hold Settings, the hint and Skip).
    engine::Button& close =
        ServiceOverlay::Button(root, "CloseButton", "Close", "ui.buttonRed", {200, 80}, {0, 730}, [this] { Close(); });
    current_.closeButton = &close.Object();
    // Set before any event goes out, so a handler that asks for another full-screen ad is refused
    // and one that closes this ad is obeyed.
    shown_ = true;
    // Writes the first countdown text and hides a non-rewarded ad's close button without waiting
    // for a tick. With showSeconds 0 the button is live from the start.
    UpdateCountdown();
    if (events_.displayed) events_.displayed(format, unit);
    Impression(format, unit);
}

void HouseAdNetwork::UpdateCountdown() {
    // Rounds up, so 4.2 s left reads as 5 and 0 appears only when no time remains.
    const int seconds = static_cast<int>(std::ceil(current_.remaining));
    engine::SceneObject* close = current_.closeButton.Get();
    engine::Text* countdown = current_.countdown.Get();
    if (current_.rewarded) {
        // Closing early is allowed and grants nothing; the reward comes at the end.
        if (countdown) countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward granted";
        if (seconds == 0 && !current_.rewardGiven) {
            // Set before the event so that the reward is given once per ad, even if the handler
            // leads back here.
            current_.rewardGiven = true;
            if (engine::Text* label = close ? close->FindChild("Label")->GetComponent<engine::Text>() : nullptr)
                label->text = "Close";
            if (events_.rewardReceived) events_.rewardReceived(current_.format, current_.unit);
        }
        return;
    }
    if (countdown) countdown->text = seconds > 0 ? "Close in " + std::to_string(seconds) + " s" : "";
    // Runs for non-rewarded ads only, as the rewarded branch has returned; the button stays hidden
    // until the count is 0.
    if (close) close->SetActive(seconds == 0);
}

void HouseAdNetwork::Close() {
    if (!shown_) return;
    // The flag and the record are cleared before the hidden event, so its handler can show the
    // next ad at once. The format and unit are kept in a local copy for that event. A second call
    // finds shown_ false and does nothing.
    shown_ = false;
    if (engine::SceneObject* root = current_.root.Get()) engine::SceneObject::Destroy(root);
    const Shown closed = std::exchange(current_, Shown{});
    if (events_.hidden) events_.hidden(closed.format, closed.unit);
}

void HouseAdNetwork::SetViewVisible(AdFormat format, const std::string& unit, bool visible) {
    engine::SceneObject* view = views_[unit].Get();
    if (!visible) {
        if (view) engine::SceneObject::Destroy(view);
        // Dropping the view leaves the unit in the ready set, so it can be shown again without a
        // new load.
        views_.erase(unit);
        return;
    }
    // Asking for a view that is already up does nothing and counts no impression. A unit that is
    // not ready is not remembered either: the caller has to ask again once it has loaded.
    if (view || !IsReady(unit)) return;
    // Any format other than Banner is laid out as the medium rectangle.
    const bool banner = format == AdFormat::Banner;
    const int creative = CreativeIndex(unit, impressions_);
    engine::SceneObject& root =
        banner ? ServiceOverlay::Box(ServiceOverlay::Canvas(), kBannerName, {0.5f, 0}, {720, kBannerHeight}, {0, 0})
               : ServiceOverlay::Box(ServiceOverlay::Canvas(), kMrecName, {0.5f, 0.5f}, {600, 500}, {0, 0});
    ServiceOverlay::Picture(root, "", {0.98f, 0.93f, 0.80f, 1});
    // In the banner the card is a 140 by 140 square at the left edge, leaving room for text and
    // button; in the rectangle it fills the whole 600 by 500 box.
    engine::SceneObject& card = ServiceOverlay::Box(
        root, "Card", {0, 0.5f}, banner ? engine::Vec2{kBannerHeight, kBannerHeight} : engine::Vec2{600, 500}, {0, 0});
    ServiceOverlay::Picture(card, "ads.card" + std::to_string(creative), kWhite).preserveAspect = true;
    const engine::Color ink{0.22f, 0.16f, 0.10f, 1};
    if (banner) {
        ServiceOverlay::Label(root, "Title", kGameNames[creative], 40, {380, 56}, {20, 24}, ink);
        ServiceOverlay::Label(root, "Tagline", kTaglines[creative], 24, {380, 40}, {20, -30}, ink);
    }
    (void)ServiceOverlay::Button(root, "InstallButton", "Play", "ui.buttonGreen", {150, 80},
                                 banner ? engine::Vec2{270, 0} : engine::Vec2{0, -190}, [this, format, unit] {
                                     if (events_.clicked) events_.clicked(format, unit);
                                 });
    // Stored before the impression is reported, so a handler can already hide this view.
    views_[unit] = &root;
    Impression(format, unit);
}

}  // namespace game
