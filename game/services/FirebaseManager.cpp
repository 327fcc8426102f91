#include "game/services/FirebaseManager.h"

#include "engine/core/Log.h"

namespace game {

void FirebaseManager::LogEvent(const std::string& name) {
    if (!IsReady) {
        _listTempEventFirebase.push_back(name);
        return;
    }
    engine::Log::Info("Firebase log: " + name);
}

}  // namespace game
