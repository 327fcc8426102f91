/*
 * Finds the current engine's review service and plays a scripted one, which runs each callback
 * before the call returns.
 */
#include "engine/platform/StoreReview.h"

#include "engine/core/Engine.h"

namespace engine {

StoreReview* StoreReview::Device() { return CurrentService<StoreReview>(); }

std::unique_ptr<StoreReview> StoreReview::Install(std::unique_ptr<StoreReview> review) {
    return InstallService(std::move(review));
}

void ScriptedStoreReview::RequestReviewFlow(RequestCallback done) {
    // Failed requests count too, so a success after one failure gets "ticket-2".
    ++requests;
    if (!requestError.empty()) return done(std::nullopt, requestError);
    done(ReviewTicket{"ticket-" + std::to_string(requests)}, {});
}

void ScriptedStoreReview::LaunchReviewFlow(const ReviewTicket&, LaunchCallback done) {
    ++launches;
    done(launchError);
}

}  // namespace engine
