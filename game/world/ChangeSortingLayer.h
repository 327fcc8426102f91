#pragma once
// Sets the drawing order of the sprite renderer on its own object when it is created.
#include <string>

#include "engine/core/Component.h"

namespace game {

class ChangeSortingLayer : public engine::Component {
public:
    std::string sortingLayerName = "Default";
    int orderInLayer = 0;

protected:
    void Awake() override;
};

}  // namespace game
