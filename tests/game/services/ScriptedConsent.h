#pragma once
// A consent platform that answers as the test says: an update error, whether a form is required
// (shown and answered at once), a form error, and whether ads may be requested afterwards.
#include <string>

#include "game/services/ConsentPlatform.h"

namespace testing_support {

class ScriptedConsent : public game::ConsentPlatform {
public:
    std::string updateError;
    std::string formError;
    bool formRequired = false;
    bool canRequestAds = true;
    bool personalised = true;
    int formsShown = 0;

    void RequestInfoUpdate(bool, std::function<void(const std::string&)> done) override { done(updateError); }
    void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) override {
        if (formRequired) ++formsShown;
        done(formError);
    }
    bool CanRequestAds() const override { return canRequestAds; }
    bool Personalised() const override { return personalised; }
};

}  // namespace testing_support
