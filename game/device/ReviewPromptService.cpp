#include "game/device/ReviewPromptService.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/device/InAppReview.h"
#include "game/screens/Core.h"
#include "game/services/BaseService.h"

namespace game {
namespace {
std::vector<engine::StoreReview::LaunchCallback>& Waiting() {
    static std::vector<engine::StoreReview::LaunchCallback> waiting;
    return waiting;
}
}  // namespace

void ReviewPromptService::RequestReviewFlow(RequestCallback done) {
    done(engine::ReviewTicket{"prompt-" + std::to_string(++requests_)}, {});
}

void ReviewPromptService::LaunchReviewFlow(const engine::ReviewTicket&, LaunchCallback done) {
    Waiting().push_back(std::move(done));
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
    std::vector<LaunchCallback> waiting;
    waiting.swap(Waiting());
    for (LaunchCallback& done : waiting) done({});
}

}  // namespace game
