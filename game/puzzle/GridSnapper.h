#pragma once
// A level-authoring aid: while levels are being edited (not during play) it keeps its object's x
// and y on multiples of `gridSize`.
#include "engine/core/Component.h"

namespace game {

class GridSnapper : public engine::Component {
public:
    float gridSize = 1.f;

    /// Level editing is going on in the current engine (the game is not being played); off in a
    /// new engine.
    static void SetEditing(bool editing);
    static bool IsEditing();

protected:
    void Update() override;
};

}  // namespace game
