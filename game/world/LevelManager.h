#pragma once
// Instantiates the level template of the gameplay scene ("Level/Level_" + number) and chooses
// which template a level counter plays: the campaign in order, then random replays.
#include <string>

#include "game/common/KV_Singleton.h"

namespace game {

class UserInfo;

class LevelManager : public KV_Singleton<LevelManager> {
public:
    static constexpr const char* kClassName = "LevelManager";
    /// Replays are drawn from [kReplayFirst, kReplayLast] without the levels in kReplaySkipped.
    static constexpr int kReplayFirst = 3;
    static constexpr int kReplayLast = 70;

    engine::Handle<engine::SceneObject> loadedLevelInstance;

    static std::string LevelPath(int levelIndex) { return "Level/Level_" + std::to_string(levelIndex); }

    /// Instantiates the level's template into the current scene; logs and keeps the previous
    /// instance when there is no such template.
    void LoadLevel(int levelIndex);
    /// The same for a template at any resource path (a level file under test); `levelIndex` is
    /// only named in the log.
    void LoadLevelTemplate(const std::string& path, int levelIndex);
    void OnExitLevel();

    /// The template number to play for the stored level counter; in replay mode it also stores the
    /// current replay level (drawing a new one when the last one was finished).
    static int ChooseLevelToPlay(UserInfo& userInfo, int totalLevels);
    static bool IsReplaySkipped(int level) { return level == 11 || level == 22 || level == 31; }
    /// Going on from the win popup in replay mode: the replay level just won counts as finished, so
    /// that the next start draws a new one.
    static void FinishReplayLevel(UserInfo& userInfo, int totalLevels);

protected:
    void OnDestroy() override;
};

/// Data-only: logs that its level was loaded before its first frame.
class LevelController : public engine::Component {
public:
    int levelIndex = 0;
    bool isCompleted = false;
    void OnLevelComplete();

protected:
    void Start() override;
};

/// Data-only level asset.
struct LevelData {
    std::string levelLayout;
};

/// Placeholders kept under the studio's names; they have no behaviour and nothing adds them.
class LevelLoader : public engine::Component {};
class LevelLoaderManager : public engine::Component {};
class GameplayUI : public engine::Component {};

}  // namespace game
