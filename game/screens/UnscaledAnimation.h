#pragma once
// Plays one clip of the object's ClipPlayer by advancing its time itself from real frame time at
// a speed, so clips run at the same pace while the time scale is 0 (or anything else), and
// reports the end one frame after the last pose was sampled. A looping clip never ends.
#include <functional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class UnscaledAnimation : public engine::Component {
public:
    /// Receives the name of the clip that ended.
    using OnAnimationEndDelegate = std::function<void(const std::string& clipName)>;

    /// The ClipPlayer on this object (looked up on first use; null when there is none).
    engine::ClipPlayer* Animation();
    bool IsPlaying() const { return _isPlaying; }
    const std::string& CurrentClipName() const { return _curClipName; }

    /// Starts `clip` from its beginning, replacing any earlier play and its end action. A clip the
    /// player lacks is logged as a warning and nothing plays.
    virtual void Play(const std::string& clip, OnAnimationEndDelegate onAnimationEnd = {}, float speed = 1);
    /// Poses the object at the clip's first frame and holds it there (nothing advances).
    virtual void PauseAtBeginning(const std::string& animationName);
    /// The clip's length in seconds at speed 1 (0 when the player lacks it).
    virtual float GetLength(const std::string& animationName);

protected:
    /// A player set to play automatically is stopped and its default clip played here instead.
    void Start() override;
    void Update() override;

private:
    OnAnimationEndDelegate _onAnimationEnd;
    float _accumTime = 0;
    float _speed = 1;
    bool _isPlaying = false;
    bool _isEndAnim = false;
    std::string _curClipName;
    engine::Handle<engine::AnimationState> _curState;
    engine::Handle<engine::ClipPlayer> _animation;
};

}  // namespace game
