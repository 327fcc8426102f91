/*
 * Runs the loading bar and then opens the home screen. Two paths lead to OnCompleted: FakeLoading
 * reaching _duration, and the callback given to BaseService. Whichever comes first sets
 * _isCompleted and starts CompleteAndLoad, which fills the rest of the bar and loads the next
 * screen.
 */
#include "game/flow/LoadataSceneController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/flow/HomeController.h"
#include "game/screens/Core.h"
#include "game/services/BaseService.h"
#include "game/services/CheckQC.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MediationManager.h"

namespace game {

void LoadataSceneController::Awake() {
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(60);
}

void LoadataSceneController::OnEnable() {
    BaseService& service = BaseService::Instance();
    service.isShowLoadingScreen = true;
    FirebaseManager::Instance();  // the remote values and analytics start with the loading scene
    // The service keeps the callback, so it captures a handle rather than this: a report that
    // comes after the component is gone does nothing.
    engine::Handle<LoadataSceneController> self(this);
    service.SetCallBackLoadingDone([self] {
        if (LoadataSceneController* c = self.Get()) c->OnCompleted();
    });
    _elapsedTime = 0;
    _duration = 10;
    // The ads layer starts once the remote values are in; it finishes this scene by its signal.
    CheckQC::Ensure();
    loadingRoutine = StartRoutine(FakeLoading());
}

void LoadataSceneController::OnDestroy() { StopAllRoutines(); }

void LoadataSceneController::OnKeyBack() { Core::Close(); }

void LoadataSceneController::SetBar(float value) {
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

engine::Routine LoadataSceneController::FakeLoading() {
    while (_elapsedTime < _duration) {
        co_await engine::NextFrame{};
        _elapsedTime += engine::Time::DeltaTime();
        SetBar(_elapsedTime / _duration);
    }
    OnCompleted();
}

void LoadataSceneController::OnCompleted() {
    engine::Log::Info("base service on complete");
    BaseService::Instance().isLoadingDone = true;
    if (_isCompleted) return;
    _isCompleted = true;
    // FakeLoading has to stop here, or both routines would write the bar and it would jump back
    // and forth.
    StopRoutine(loadingRoutine);
    StartRoutine(CompleteAndLoad());
}

engine::Routine LoadataSceneController::CompleteAndLoad() {
    const engine::Slider* s = slider.Get();
    const float from = s ? s->Value() : 0;
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime();
        // Fills what is left in proportion to time: from 0.4, after 0.25 of 0.5 s, the bar stands
        // at 0.4 + 0.6 * 0.5 = 0.7. The clamp keeps a long frame from passing 1.
        SetBar(from + (1 - from) * std::clamp(t / kCompleteDuration, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        // Tested after the yield, so the full bar lasts a frame before the load.
        if (t >= kCompleteDuration) break;
    }
    SetBar(1);
    MediationManager::SetGameTimeScale(1);
    Core::Load<HomeController>(HomeController::NAME);
}

}  // namespace game
