/*
 * Loads a level template into the scene, holds the instance by handle, and picks the number to
 * play from the stored progress. Loading overwrites the handle without destroying the old
 * instance, so OnExitLevel has to run before the next load. In replay mode, FinishReplayLevel is
 * what lets ChooseLevelToPlay draw again.
 */
#include "game/world/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/progress/UserInfo.h"
#include "game/world/GridManager.h"

namespace game {

using engine::Log;

void LevelManager::LoadLevel(int levelIndex) { LoadLevelTemplate(LevelPath(levelIndex), levelIndex); }

void LevelManager::LoadLevelTemplate(const std::string& path, int levelIndex) {
    auto levelTemplate = engine::Resources::LoadTemplate(path);
    if (!levelTemplate) {
        Log::Error("Failed to load level prefab at path: " + path + ".");
        return;
    }
    Log::Info("Load " + path + " level " + std::to_string(levelIndex) + " - go: " + levelTemplate->name);
    engine::SceneObject* instance = engine::Resources::Instantiate(*levelTemplate);
    // Stored before the null check, so a failed instantiation leaves the handle empty.
    loadedLevelInstance = instance;
    if (!instance) return;
    Log::Info("loadedLevelInstance->" + instance->ToString());
    if (instance->GetComponent<GridManager>()) Log::Info("Found GridManager in new level prefab.");
    else
        Log::Warning("GridManager component not found on loaded level: " + instance->Name() +
                     ". Grid functionality might be missing.");
}

void LevelManager::OnExitLevel() {
    if (engine::SceneObject* level = loadedLevelInstance.Get()) {
        Log::Info("Destroying previous level: " + level->Name());
        engine::SceneObject::Destroy(level);
        loadedLevelInstance.Reset();
    }
}

void LevelManager::OnDestroy() {
    if (engine::SceneObject* level = loadedLevelInstance.Get()) engine::SceneObject::Destroy(level);
    loadedLevelInstance.Reset();
}

// With 70 levels, counter 12 plays 12. At counter 71 with current replay 15, a last finished level
// of 9 gives 15 again, while a last of 15 draws a new number.
int LevelManager::ChooseLevelToPlay(UserInfo& userInfo, int totalLevels) {
    const int current = userInfo.CurrentLevel();
    if (current <= totalLevels) return current;
    int replay = userInfo.GetCurrentPlay();
    const int last = userInfo.GetLastLevelPlay();
    if (last == replay) {
        // The upper bound of Range is exclusive, hence the + 1. Of the 68 numbers from 3 to 70,
        // three are skipped and at most one more is the last level, so at least 64 can end the
        // loop.
        do {
            replay = engine::Random::Range(kReplayFirst, kReplayLast + 1);
        } while (IsReplaySkipped(replay) || replay == last);
    }
    userInfo.SetCurrentLevelPlay(replay);
    return replay;
}

// Makes the last and current replay equal, the condition for a new draw; during the campaign it
// changes nothing.
void LevelManager::FinishReplayLevel(UserInfo& userInfo, int totalLevels) {
    if (userInfo.CurrentLevel() > totalLevels) userInfo.SetLastLevelPlay(userInfo.GetCurrentPlay());
}

void LevelController::Start() { Log::Info(std::to_string(levelIndex) + " đã được load!"); }

void LevelController::OnLevelComplete() { Log::Info("Level hoàn thành!"); }

}  // namespace game
