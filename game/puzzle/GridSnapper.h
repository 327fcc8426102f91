#pragma once
// A level-authoring aid: while levels are being edited (not during play) it keeps its object's x
// and y on multiples of `gridSize`.
#include "engine/core/Component.h"

namespace game {

class GridSnapper : public engine::Component {
public:
    float gridSize = 1.f;

    /// Level editing is going on (the game is not being played); off by default.
    static void SetEditing(bool editing) { Editing() = editing; }
    static bool IsEditing() { return Editing(); }

protected:
    void Update() override;

private:
    static bool& Editing() {
        static bool editing = false;
        return editing;
    }
};

}  // namespace game
