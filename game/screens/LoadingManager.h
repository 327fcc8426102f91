#pragma once
// The loading overlay: a screen template (named by the `loadingName` setting, off when empty)
// shown over the screens until hidden, or for a fixed time of real seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class GeneralManager;

class LoadingManager : public engine::Component {
public:
    engine::Handle<GeneralManager> generalManager;

    virtual void Setup(const std::string& loadingName = "", const std::string& loadingPath = "");
    /// Shows (optionally for `timeout` real seconds, when above 0) or hides the overlay.
    virtual void ShowLoading(bool isShow, float timeout = 0);
    virtual void HideLoading();

    engine::SceneObject* LoadingObject() const { return _loadingObject.Get(); }
    engine::SceneObject* ScreenLoadingContainer() const;

protected:
    void Awake() override;
    virtual void CreateLoading(const std::string& templatePath);
    virtual void ShowLoading(float timeout);
    virtual void StopLoadingRoutine();
    engine::Routine CoShowLoading(float timeout);

private:
    std::string _loadingName;
    std::string _loadingPath;
    engine::Handle<engine::SceneObject> _loadingObject;
    engine::RoutineHandle _loadingRoutine;
    bool _isLoading = false;
};

}  // namespace game
