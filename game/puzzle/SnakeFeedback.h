#pragma once
// The snake's sounds and its bump vibration, the one way every part of the snake plays them.
#include <string>

#include "game/audio/AndroidHaptic.h"
#include "game/audio/SoundManager.h"

namespace game::snake_feedback {

/// The 30 ms buzz of a bump, a hazard or a fall too long (nothing while vibration is off).
inline void Vibrate() { AndroidHaptic::Vibrate(30); }
/// An effect from "Sounds/", once, at once.
inline void Play(const std::string& name, float volume = 1) { SoundManager::Instance().PlaySound(name, false, volume, 0); }

}  // namespace game::snake_feedback
