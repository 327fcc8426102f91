/*
 * Plays the store's two-step review with a screen of the game: a launch parks its callback in
 * waiting_ and opens the prompt, and Answer later acts on the stars and runs the parked callbacks.
 */
#include "game/device/ReviewPromptService.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/device/InAppReview.h"
#include "game/screens/Core.h"
#include "game/services/BaseService.h"

namespace game {

void ReviewPromptService::RequestReviewFlow(RequestCallback done) {
    done(engine::ReviewTicket{"prompt-" + std::to_string(++requests_)}, {});
}

void ReviewPromptService::LaunchReviewFlow(const engine::ReviewTicket&, LaunchCallback done) {
    waiting_.push_back(std::move(done));
    ScreenRequest request;
    request.screenName = kScreenName;
    request.useExistingScreen = true;  // two quick requests share one prompt
    Core::Add(promptScreen_, std::move(request));
}

void ReviewPromptService::Answer(int stars) {
    engine::Log::Info("review prompt: " + (stars > 0 ? std::to_string(stars) + " stars" : std::string("not now")));
    if (engine::Trace::Enabled()) engine::Trace::Record("review.answer", {{"stars", stars}});
    if (stars >= kStorePageStars)
        InAppReview::Instance().OpenPlayStorePage();
    else if (stars > 0)
        BaseService::RequestNotice(kThanksNotice);
    // Answer is static, so it looks up the device's service; with another kind or none there are
    // no launches to end.
    auto* prompt = dynamic_cast<ReviewPromptService*>(engine::StoreReview::Device());
    if (!prompt) return;
    std::vector<LaunchCallback> waiting;
    // Swapped out first, so a callback that launches again adds to the emptied list, not the one
    // being walked.
    waiting.swap(prompt->waiting_);
    for (LaunchCallback& done : waiting) done({});
}

}  // namespace game
