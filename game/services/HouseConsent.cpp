/*
 * Decides whether ads may be requested and whether they may be personalised, from the region, the
 * stored answer and two process-wide overrides. Where consent is needed and no answer is stored, a
 * form is built on the service overlay, and its choice is saved and passed to the running ad
 * network. RequestInfoUpdate should come before the other queries, because it sets the debug flag
 * that makes them treat consent as required.
 */
#include "game/services/HouseConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "game/services/AdsConfig.h"
#include "game/services/MediationManager.h"
#include "game/services/ServiceOverlay.h"

namespace game {

namespace {
/// The command line's region, for the whole process.
std::optional<std::string>& RegionChoice() {
    // A function-local static is built on first use, so the override can be set or read at any
    // point of start-up.
    static std::optional<std::string> region;
    return region;
}

std::optional<HouseConsent::Outcome>& OutcomeChoice() {
    static std::optional<HouseConsent::Outcome> outcome;
    return outcome;
}

constexpr engine::Color kInk{0.22f, 0.16f, 0.10f, 1};
}  // namespace

void HouseConsent::OverrideRegion(std::optional<std::string> region) { RegionChoice() = std::move(region); }

void HouseConsent::OverrideOutcome(std::optional<Outcome> outcome) { OutcomeChoice() = outcome; }

bool HouseConsent::Required() {
    // Works on a copy, so the override changes the region for this check and leaves the shared
    // settings as they are.
    AdsConfig config = AdsConfig::Get();
    if (const auto& region = RegionChoice()) config.region = *region;
    return config.ConsentRequired();
}

HouseConsent::Status HouseConsent::Stored() {
    const int value = engine::Prefs::GetInt(kStatusKey, Unknown);
    // Any other number in the preferences, such as 7, counts as Unknown, so the player is asked
    // again.
    return value == Accepted || value == Declined ? static_cast<Status>(value) : Unknown;
}

void HouseConsent::RequestInfoUpdate(bool debugGeography, std::function<void(const std::string&)> done) {
    debugGeography_ = debugGeography;
    // An empty override never equals Failed, so without one the update succeeds. The callback runs
    // before this method returns.
    done(OutcomeChoice() == Outcome::Failed ? kUpdateFailed : "");
}

// AdsNotAllowed wins over everything, even a stored Accepted. Otherwise ads may be requested where
// no consent is needed, or once either answer is stored.
bool HouseConsent::CanRequestAds() const {
    if (OutcomeChoice() == Outcome::AdsNotAllowed) return false;
    return !(Required() || debugGeography_) || Stored() != Unknown;
}

// Where consent is needed only Accepted gives true; Declined and Unknown both give false.
bool HouseConsent::Personalised() const { return !(Required() || debugGeography_) || Stored() == Accepted; }

void HouseConsent::LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) {
    // With nothing to ask, the callback runs at once. AdsNotAllowed also ends the step here, and
    // CanRequestAds then reports false.
    if (!(Required() || debugGeography_) || Stored() != Unknown || OutcomeChoice() == Outcome::AdsNotAllowed) {
        done("");
        return;
    }
    // This form opens only while the answer is Unknown, so it has no close button and done waits
    // for Accept or Decline.
    ShowForm([done] { done(""); });
}

void HouseConsent::Answer(bool accept) {
    engine::Prefs::SetInt(kStatusKey, accept ? Accepted : Declined);
    engine::Prefs::Save();
    engine::Log::Info(std::string("==> consent: ") + (accept ? "personalised ads" : "non-personalised ads"));
    if (engine::Trace::Enabled()) engine::Trace::Record("consent.answer", {{"personalised", accept}});
    // A running network switches at once. Without one, the saved answer is still there for
    // Personalised to read later.
    if (MediationManager::Exists())
        if (AdNetwork* network = MediationManager::Instance().Network()) network->SetPersonalised(accept);
}

void HouseConsent::ShowForm(std::function<void()> answered) {
    engine::SceneObject& overlay = ServiceOverlay::Canvas();
    // Removes a form that is still open, so that two are not stacked.
    if (engine::SceneObject* open = overlay.FindChild(kFormName)) engine::SceneObject::Destroy(open);
    engine::SceneObject& form = ServiceOverlay::Stretched(overlay, kFormName);
    ServiceOverlay::Picture(form, "", {0, 0, 0, 0.6f});  // catches every tap behind the form
    engine::SceneObject& panel = ServiceOverlay::Box(form, "Panel", {0.5f, 0.5f}, {640, 900}, {0, 0});
    ServiceOverlay::Picture(panel, "ui.panel", engine::Color::White()).type = engine::Image::Type::Sliced;
    ServiceOverlay::Label(panel, "Title", "Your privacy", 52, {560, 90}, {0, 350}, kInk);
    ServiceOverlay::Label(panel, "Body",
                          "Burrowfig is free thanks to ads.\nMay we use data from this device\nto show ads that "
                          "suit you?\n\nDecline and you still get ads,\njust not personalised ones.\n"
                          "Change this any time in Settings.",
                          30, {560, 420}, {0, 60}, kInk);
    // The button callbacks run after this function has returned, so they hold a handle and check
    // it instead of keeping a reference to the form.
    engine::Handle<engine::SceneObject> formHandle(&form);
    auto choose = [formHandle, answered](bool accept) {
        // The answer is stored before the callback runs, so code there that checks consent sees
        // the new choice.
        Answer(accept);
        if (engine::SceneObject* f = formHandle.Get()) engine::SceneObject::Destroy(f);
        if (answered) answered();
    };
    ServiceOverlay::Button(panel, "AcceptButton", "Accept", "ui.buttonGreen", {440, 110}, {0, -230},
                           [choose] { choose(true); });
    ServiceOverlay::Button(panel, "DeclineButton", "Decline", "ui.buttonOrange", {440, 100}, {0, -360},
                           [choose] { choose(false); });
    // Opened again (the settings' privacy entry): the answer standing now, and a way out that
    // keeps it.
    if (const Status stored = Stored(); stored != Unknown) {
        ServiceOverlay::Label(panel, "Current",
                              stored == Accepted ? "Now: ads that suit you" : "Now: ads not personalised", 28,
                              {560, 50}, {0, -130}, kInk);
        // Leaves without calling Answer or the callback, so a caller that waits for answered hears
        // nothing.
        ServiceOverlay::Button(panel, "CloseButton", "Close", "ui.buttonRed", {150, 70}, {225, 395}, [formHandle] {
            if (engine::SceneObject* f = formHandle.Get()) engine::SceneObject::Destroy(f);
        });
    }
    if (engine::Trace::Enabled()) engine::Trace::Record("consent.form.shown");
}

}  // namespace game
