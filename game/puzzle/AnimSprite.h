#pragma once
// Frame-by-frame sprite animation on its object's sprite renderer: the frames of `listImg` are
// spread evenly over `timePlay` seconds of scaled time, at most one frame advancing per game frame.
// When the time is up the last frame shown stays.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AnimSprite : public engine::Component {
public:
    /// The own object's renderer, taken on creation.
    engine::Handle<engine::SpriteRenderer> spr;
    /// Frames being played.
    std::vector<std::shared_ptr<const engine::Sprite>> listImg;
    /// Seconds of the whole animation.
    float timePlay = 0;
    bool isPlay = false;
    /// Next frame to show.
    int index = 0;
    /// Seconds since the animation started.
    float countTime = 0;

    /// Plays `frames` over `seconds` from the start, showing frame 0 at once (nothing when empty).
    void InitData(std::vector<std::shared_ptr<const engine::Sprite>> frames, float seconds);
    /// Stops playing; the picture shown stays.
    void Pause();

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(int frame);
};

}  // namespace game
