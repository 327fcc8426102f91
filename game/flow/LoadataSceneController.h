#pragma once
// The loading scene: a progress bar that runs for at most 10 s of scaled time while the services
// start; when they report done (or the time is up) the bar completes in 0.5 s and "Home" loads.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class LoadataSceneController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "LoadataScene";
    /// Seconds the bar takes to complete once loading is done.
    static constexpr float kCompleteDuration = 0.5f;

    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Image> bg;
    engine::RoutineHandle loadingRoutine;
    float _elapsedTime = 0;
    float _duration = 10;
    bool _isCompleted = false;

    /// Loading is done (by time or by the services' report); the first call finishes the bar.
    void OnCompleted();
    engine::Routine FakeLoading();
    engine::Routine CompleteAndLoad();
    /// Closes the top screen, if any (the loading scene itself stays).
    void OnKeyBack() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetBar(float value);
};

}  // namespace game
