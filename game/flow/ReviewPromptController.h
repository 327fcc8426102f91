#pragma once
// The game's own review prompt: five stars and "not now". Any answer closes it.
#include "engine/core/Component.h"
#include "game/screens/IKeyBack.h"

namespace game {

class ReviewPromptController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "ReviewPrompt";

    void OnStarPressed(int stars);
    void OnStar1Pressed() { OnStarPressed(1); }
    void OnStar2Pressed() { OnStarPressed(2); }
    void OnStar3Pressed() { OnStarPressed(3); }
    void OnStar4Pressed() { OnStarPressed(4); }
    void OnStar5Pressed() { OnStarPressed(5); }
    void OnNotNowPressed() { OnStarPressed(0); }
    void OnKeyBack() override { OnNotNowPressed(); }
};

}  // namespace game
