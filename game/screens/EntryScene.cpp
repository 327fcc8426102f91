/*
 * Starts the program: the first instance to wake records itself, sets up the screen framework
 * through Core and loads the scene named in firstSceneName, while a later one destroys its own
 * object and goes no further.
 */
#include "game/screens/EntryScene.h"

#include "engine/core/SceneObject.h"
#include "game/common/KV_Singleton.h"
#include "game/screens/Core.h"

namespace game {

EntryScene* EntryScene::Instance() { return RecordedInstance<EntryScene>().Get(); }
void EntryScene::SetInstance(EntryScene* instance) { RecordedInstance<EntryScene>() = instance; }

void EntryScene::Awake() {
    if (EntryScene* existing = Instance(); existing && existing != this) {
        engine::SceneObject::Destroy(&Object());
        return;
    }
    SetInstance(this);
    // Only a root object is marked to survive scene loads; one with a parent is left as it is.
    if (!Object().Parent()) engine::SceneObject::DontDestroyOnLoad(Object());
    Core::Init("Prefabs/GeneralManager", "Prefabs/ScreenManager", "Prefabs/SceneManager", "Prefabs/ShieldManager",
               "Prefabs/TooltipManager", "Prefabs/LoadingManager");
    Core::Set("Screens", "Animations", "", "", 1, "", false, false);
    Core::Load<engine::Component>(firstSceneName, engine::LoadSceneMode::Single, {}, true);
}

}  // namespace game
