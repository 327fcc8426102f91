#pragma once
// Tells the player once, on screen, that progress cannot be saved (the first failed save of the
// run), for a few seconds over everything; the game goes on. Every host watches with it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class SaveNotice : public engine::Component {
public:
    /// Seconds of real time the notice stays on screen.
    static constexpr double kShowSeconds = 6;
    static constexpr const char* kText = "Progress cannot be saved on this device";

    /// Starts the watch on an object of its own that survives scene changes (once per run).
    static void Watch();
    /// Whether the notice is on screen.
    bool Shown() const { return notice_.Get() != nullptr; }

protected:
    void Update() override;

private:
    void Show();

    bool seen_ = false;  // the first failed save was noticed; it is shown once a run
    double until_ = 0;  // unscaled time the notice goes
    engine::Handle<engine::SceneObject> notice_;
};

}  // namespace game
