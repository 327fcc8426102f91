/*
 * Keeps the count of failed tries on one level, with two flags for the hint's automatic opening
 * and the player's own, in one subsystem per engine. Enter clears them when the level path
 * changes, CountFailedTry raises the count, and TakeOpening spends the automatic opening.
 */
#include "game/flow/HintOffer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/common/SceneNames.h"

namespace game {

HintOffer& HintOffer::Current() {
    engine::Engine& engine = engine::Engine::Current();
    HintOffer& offer = engine.GetOrAddSubsystem<HintOffer>();
    // The optional doubles as the "already connected" mark, so later calls do not subscribe again.
    if (!offer.sceneLoads_)
        offer.sceneLoads_.emplace(
            engine.Scenes().sceneLoaded.Connect([&offer](engine::Scene& scene, engine::LoadSceneMode mode) {
                // Reloads of the gameplay scene (restart, retry, undo) keep the count; home does not.
                if (mode == engine::LoadSceneMode::Single && scene.Name() != SceneNames::kGamePlay) offer.Reset();
            }));
    return offer;
}

void HintOffer::Enter(const std::string& levelPath) {
    if (levelPath == levelPath_) return;
    Reset();
    levelPath_ = levelPath;
}

// Equality makes just the second failure since a reset return true; a third returns false, though
// Offered still holds.
bool HintOffer::CountFailedTry() { return ++failedTries_ == kFailedTries; }

void HintOffer::Reset() {
    levelPath_.clear();
    failedTries_ = 0;
    opened_ = false;
    seenByPlayer_ = false;
}

bool HintOffer::TakeOpening() {
    if (!Offered() || opened_ || seenByPlayer_) return false;
    opened_ = true;
    return true;
}

void HintOffer::SeenByPlayer() { seenByPlayer_ = true; }

}  // namespace game
