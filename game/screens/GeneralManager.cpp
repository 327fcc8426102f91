/*
 * Resets an object's local transform under a new container, keeps the manager's object across
 * scene loads and stores the clip speed.
 */
#include "game/screens/GeneralManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void GeneralManager::Awake() { engine::SceneObject::DontDestroyOnLoad(Object()); }

void ParentStretched(engine::SceneObject& object, engine::SceneObject& container) {
    object.SetParent(&container, false);
    object.GetTransform().SetLocalPosition({0, 0, 0});
    object.GetTransform().SetLocalScale({1, 1, 1});
    // Objects without a RectTransform get only the position and scale reset.
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->Stretch();
}

void GeneralManager::Setup(float animationSpeed) { _animationSpeed = animationSpeed; }

}  // namespace game
