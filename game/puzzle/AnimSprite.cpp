/*
 * Plays a sprite list against a running clock: InitData resets the clock, and Update shows the
 * next frame once its share of the time has begun, or stops at the end.
 */
#include "game/puzzle/AnimSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void AnimSprite::Awake() { spr = Object().GetComponent<engine::SpriteRenderer>(); }

void AnimSprite::InitData(std::vector<std::shared_ptr<const engine::Sprite>> frames, float seconds) {
    listImg = std::move(frames);
    timePlay = seconds;
    isPlay = true;
    index = 0;
    countTime = 0;
    if (!listImg.empty()) Show(0);
}

void AnimSprite::Pause() {
    isPlay = false;
    countTime = 0;
}

void AnimSprite::Update() {
    if (!isPlay) return;
    countTime += engine::Time::DeltaTime();
    if (countTime >= timePlay) {
        isPlay = false;
        return;
    }
    const int frames = static_cast<int>(listImg.size());
    // Frame i waits for i shares of the time: with 5 frames over 0.5 s, frame 2 comes after 0.2 s.
    if (index < frames && countTime > timePlay / static_cast<float>(frames) * static_cast<float>(index)) {
        Show(index);
        ++index;
    }
}

void AnimSprite::Show(int frame) {
    if (!spr) spr = Object().GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* renderer = spr.Get()) renderer->sprite = listImg[static_cast<size_t>(frame)];
}

}  // namespace game
