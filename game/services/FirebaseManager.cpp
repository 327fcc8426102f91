#include "game/services/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace game {

void FirebaseManager::Awake() { engine::SceneObject::DontDestroyOnLoad(Object()); }

void FirebaseManager::LogEvent(const std::string& name) {
    if (!IsReady) {
        _listTempEventFirebase.push_back(name);
        if (engine::Trace::Enabled()) engine::Trace::Record("analytics.queued", {{"event", name}});
        return;
    }
    engine::Log::Info("Firebase log: " + name);
    if (engine::Trace::Enabled()) engine::Trace::Record("analytics.event", {{"event", name}});
}

}  // namespace game
