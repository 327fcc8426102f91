/*
 * Boots the framework once per engine. The component that wakes first records itself on the
 * current engine, initialises Core, applies the settings and requests the first scene, while a
 * later one finds that record and destroys its own object.
 */
#include "game/screens/EntryScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/screens/Core.h"

namespace game {

namespace {
struct EntryRecord : engine::Subsystem {
    engine::Handle<EntryScene> instance;
};
engine::Handle<EntryScene>& Recorded() { return engine::Engine::Current().GetOrAddSubsystem<EntryRecord>().instance; }
}  // namespace

EntryScene* EntryScene::Instance() {
    // A plain look-up, so asking for the instance never creates the record.
    const EntryRecord* r = engine::Engine::Current().GetSubsystem<EntryRecord>();
    return r ? r->instance.Get() : nullptr;
}
void EntryScene::SetInstance(EntryScene* instance) { Recorded() = instance; }

void EntryScene::Awake() {
    if (EntryScene* existing = Instance(); existing && existing != this) {
        engine::SceneObject::Destroy(&Object());
        return;
    }
    SetInstance(this);
    if (!Object().Parent()) engine::SceneObject::DontDestroyOnLoad(Object());
    Core::Init("Prefabs/GeneralManager", "Prefabs/ScreenManager", "Prefabs/SceneManager", "Prefabs/ShieldManager",
               "Prefabs/TooltipManager", "Prefabs/LoadingManager");
    Core::Set("Screens", "Animations", "", "", 1, "", false, false);
    // Must stay last: Core operations do nothing until Init has created the managers.
    Core::Load<engine::Component>(firstSceneName, engine::LoadSceneMode::Single, {}, true);
}

}  // namespace game
