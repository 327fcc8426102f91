#pragma once
// Our own consent form: required where the device's region is one of the settings' consent
// regions; the answer (accept: personalised ads, decline: non-personalised ads) is stored in the
// preference "consent_status" and lets ads be requested either way. Until the player answers, no
// ad may be requested. The settings popup's privacy entry opens the form again to change it.
#include <functional>
#include <optional>
#include <string>

#include "game/services/ConsentPlatform.h"

namespace game {

class HouseConsent : public ConsentPlatform {
public:
    static constexpr const char* kStatusKey = "consent_status";
    enum Status { Unknown = 0, Accepted = 1, Declined = 2 };
    /// The form's object on the service overlay.
    static constexpr const char* kFormName = "ConsentForm";

    /// What the consent service itself may answer instead of the form (the app driver's --consent):
    /// the information update fails, or the step settles with ads not allowed.
    enum class Outcome { Failed, AdsNotAllowed };
    static constexpr const char* kUpdateFailed = "CONSENT_INFO_UPDATE_FAILED";

    /// Replaces the settings' region for this process (the command line's `--region`); none: the settings'.
    static void OverrideRegion(std::optional<std::string> region);
    /// Sets the service's outcome for this process; none: the form as the region says.
    static void OverrideOutcome(std::optional<Outcome> outcome);
    static bool Required();
    static Status Stored();

    void RequestInfoUpdate(bool debugGeography, std::function<void(const std::string&)> done) override;
    void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) override;
    bool CanRequestAds() const override;
    bool Personalised() const override;

    /// Opens the form to change the answer; `answered` runs after the choice.
    static void ShowForm(std::function<void()> answered);
    /// Stores the answer and tells a running ad network.
    static void Answer(bool accept);

private:
    bool debugGeography_ = false;
};

}  // namespace game
