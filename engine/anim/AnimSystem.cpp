/*
 * Drives the clip players from one list of handles. Players join and leave through the current
 * engine's instance, and OnAnimate walks a copy of the list.
 */
#include "engine/anim/AnimSystem.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"

namespace engine {

AnimSystem::AnimSystem() {
    if (!Engine::HasCurrent()) return;
    for (ClipPlayer* p : Engine::Current().FindAll<ClipPlayer>())
        if (p->IsActiveAndEnabled()) Register(*p);
}

AnimSystem* AnimSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AnimSystem>() : nullptr;
}

void AnimSystem::Register(ClipPlayer& player) {
    const Handle<ClipPlayer> h(&player);
    // The constructor may already have added this player; a second entry would advance it twice a
    // frame.
    if (std::find(players_.begin(), players_.end(), h) == players_.end()) players_.push_back(h);
}

void AnimSystem::Unregister(ClipPlayer& player) { std::erase(players_, Handle<ClipPlayer>(&player)); }

void AnimSystem::OnAnimate() {
    const TimeState& time = Engine::Current().GetTime();
    // Players enabled during this pass wait for the next one; a player may disable others.
    const std::vector<Handle<ClipPlayer>> players = players_;
    for (const auto& h : players) {
        ClipPlayer* p = h.Get();
        // An earlier player's clip may have switched this one off, so its state is checked just
        // before its turn.
        if (!p || !p->IsActiveAndEnabled() || p->IsPendingDestroy()) continue;
        p->Advance(p->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(players_, [](const Handle<ClipPlayer>& h) { return !h.Get(); });
}

}  // namespace engine
