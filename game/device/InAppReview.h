#pragma once
// The rate button's review: the store's in-app review flow is requested and launched over the
// game; when either step fails, the game's store page opens instead, if there is a connection.
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/StoreReview.h"
#include "game/common/KV_Singleton.h"

namespace game {

class InAppReview : public KV_Singleton<InAppReview> {
public:
    static constexpr const char* kClassName = "InAppReview";

    /// The review service's client, taken on first use.
    engine::StoreReview* reviewManager = nullptr;
    /// The ticket of the last successful request.
    std::optional<engine::ReviewTicket> playReviewInfo;

    void Init();
    /// Starts one review routine on this component; each request runs on its own.
    void RequestReviewFlow();
    void HandleError(const std::string& message, const std::string& errorCode);
    void OpenPlayStorePage();

private:
    engine::Routine ReviewRoutine();
};

}  // namespace game
