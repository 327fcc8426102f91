#pragma once
// The consent step before any ad request: asks the consent platform whether a form is needed,
// shows it when so (the game paused meanwhile), and only then lets the ads layer start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/ConsentPlatform.h"

namespace game {

class UMPManager : public engine::Component {
public:
    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;

    /// The recorded instance, or null.
    static UMPManager* Instance();
    /// The consent platform in use (our own form unless a test put another).
    static ConsentPlatform& Platform();
    static void UsePlatform(std::unique_ptr<ConsentPlatform> platform);
    /// The player's answer allows personalised ads.
    static bool Personalised();

    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);
    void Init();
    void OnConsentInfoUpdated(const std::string& error);
    void PauseGame();
    void ResumeGame();

protected:
    void Awake() override;

private:
    std::function<void()> _callback, _pauseFunc, _resumeFunc;
};

}  // namespace game
