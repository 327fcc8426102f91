#pragma once
// The rating prompt: rate (the store's review, and never ask again) or later.
#include "engine/core/Component.h"
#include "game/screens/IKeyBack.h"

namespace game {

class RatingPopUpController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "RatingPopUp";

    void OnRatePressed();
    void OnLaterPressed();
    void OnKeyBack() override;
};

/// Marks the rating check of a level that is a multiple of 5 as done, so the gameplay screen's
/// prompt for it does not come; opens nothing.
class RattingController : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
