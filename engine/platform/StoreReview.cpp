/*
 * Keeps the one installed review service, and a scripted one that calls back before its request
 * returns.
 */
#include "engine/platform/StoreReview.h"

namespace engine {
namespace {
std::unique_ptr<StoreReview>& Installed() {
    static std::unique_ptr<StoreReview> review;
    return review;
}
}  // namespace

StoreReview* StoreReview::Device() { return Installed().get(); }

std::unique_ptr<StoreReview> StoreReview::Install(std::unique_ptr<StoreReview> review) {
    std::swap(Installed(), review);
    return review;
}

void ScriptedStoreReview::RequestReviewFlow(RequestCallback done) {
    // Failed requests also use up a number: after one failure the next success gets "ticket-2".
    ++requests;
    if (!requestError.empty()) return done(std::nullopt, requestError);
    done(ReviewTicket{"ticket-" + std::to_string(requests)}, {});
}

void ScriptedStoreReview::LaunchReviewFlow(const ReviewTicket&, LaunchCallback done) {
    ++launches;
    done(launchError);
}

}  // namespace engine
