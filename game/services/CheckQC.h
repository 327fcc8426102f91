#pragma once
// The ads layer's start-up: once the remote values are in (fetched or not), the consent step, then
// the mediation core and the app-open decision. It gives the master switch "hien_qc" its value on
// the first launch; later the remote values set it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

class CheckQC : public engine::Component {
public:
    static constexpr const char* kRemoteCheckQC = "remote_check_qc";

    bool _isEnableQC = true;
    bool _isAndroidPlatform = true;

    /// The recorded instance, or null.
    static CheckQC* Instance();
    /// The instance, made on its own surviving object when there is none.
    static CheckQC& Ensure();

    /// The remote values' first fetch has answered: runs once per launch, whatever the result.
    void OnRemoteConfigFetched(bool isSuccess);
    void CheckQCState();
    bool CheckCondition() const;
    static bool CheckUniqueKey(const std::string& eventName);
    static void SetUniqueKey(const std::string& eventName);

protected:
    void Awake() override;

private:
    bool fetched_ = false;
    engine::ScopedConnection fetchedConnection_;
};

}  // namespace game
