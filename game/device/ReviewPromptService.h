#pragma once
// The store review where the device has no store of its own (the desktop): the game's own review
// prompt. A request always gives a ticket; a launch opens the prompt screen and is done when the
// player has answered or dismissed it. High ratings are sent on to the store page, where a review
// can be written; low ones are thanked for in the game.
#include <functional>
#include <vector>

#include "engine/platform/StoreReview.h"
#include "game/screens/ScreenManager.h"

namespace game {

class ReviewPromptService : public engine::StoreReview {
public:
    static constexpr const char* kScreenName = "ReviewPrompt";
    /// Ratings from this many stars on go to the store page.
    static constexpr int kStorePageStars = 4;
    static constexpr const char* kThanksNotice = "Thanks! Every rating helps us";

    explicit ReviewPromptService(ScreenType promptScreen) : promptScreen_(promptScreen) {}

    void RequestReviewFlow(RequestCallback done) override;
    void LaunchReviewFlow(const engine::ReviewTicket& ticket, LaunchCallback done) override;

    /// The prompt's answer: 1 to 5 stars, or 0 when dismissed. Ends every launch waiting on the
    /// current engine's prompt service.
    static void Answer(int stars);

private:
    ScreenType promptScreen_;
    int requests_ = 0;
    std::vector<LaunchCallback> waiting_;
};

}  // namespace game
