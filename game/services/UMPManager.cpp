/*
 * Runs the consent step as a chain of callbacks: InitUMP stores the caller's functions, Init
 * requests the consent information, and OnConsentInfoUpdated pauses the game, has the form shown
 * if required and resumes. The caller's callback runs after an error at either stage, or once ads
 * may be requested; if they may not, it is not called. The platform is kept with the current
 * engine, not with the component.
 */
#include "game/services/UMPManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/common/KV_Singleton.h"
#include "game/services/HouseConsent.h"

namespace game {

namespace {
struct ConsentState : engine::Subsystem {
    std::unique_ptr<ConsentPlatform> platform;
};
ConsentState& State() { return engine::Engine::Current().GetOrAddSubsystem<ConsentState>(); }
}  // namespace

UMPManager* UMPManager::Instance() { return RecordedInstance<UMPManager>().Get(); }

ConsentPlatform& UMPManager::Platform() {
    ConsentState& state = State();
    if (!state.platform) state.platform = std::make_unique<HouseConsent>();
    return *state.platform;
}

// Destroys the platform used before, so references from Platform() end here. After a null one, the
// next Platform() call makes a HouseConsent again.
void UMPManager::UsePlatform(std::unique_ptr<ConsentPlatform> platform) { State().platform = std::move(platform); }

bool UMPManager::Personalised() { return Platform().Personalised(); }

void UMPManager::Awake() {
    // Recorded without looking for an earlier one, so Instance() gives the manager that woke last.
    RecordedInstance<UMPManager>() = this;
    engine::SceneObject::DontDestroyOnLoad(Object());
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    engine::Log::Info("==> init ump");
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void UMPManager::Init() {
    // The answer may come after this component is gone. The handle then gives null and the answer
    // is dropped, where a captured `this` would dangle.
    engine::Handle<UMPManager> self(this);
    Platform().RequestInfoUpdate(_isDebug, [self](const std::string& error) {
        if (UMPManager* m = self.Get()) m->OnConsentInfoUpdated(error);
    });
}

void UMPManager::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        engine::Log::Info("ump error:" + error);
        if (_callback) _callback();
        return;
    }
    // Placed after the error exit, which has no matching resume: the game is paused only when a
    // form answer is awaited.
    PauseGame();
    engine::Handle<UMPManager> self(this);
    Platform().LoadAndShowFormIfRequired([self](const std::string& formError) {
        UMPManager* m = self.Get();
        if (!m) return;
        // Resumed before the error is examined, so the game continues whether the form failed or
        // was settled, and is running again when the callback starts.
        m->ResumeGame();
        if (!formError.empty()) {
            engine::Log::Info("ump error:" + formError);
            if (m->_callback) m->_callback();
            return;
        }
        const bool allowed = Platform().CanRequestAds();
        if (engine::Trace::Enabled())
            engine::Trace::Record("consent.settled", {{"canRequestAds", allowed}, {"personalised", Personalised()}});
        if (allowed && m->_callback) m->_callback();
    });
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}

}  // namespace game
