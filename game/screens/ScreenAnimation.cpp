/*
 * Maps standard clip values to their names through a table indexed by enum value, and recognises
 * empty and directional clip names by exact, case-sensitive comparison.
 */
#include "game/screens/ScreenAnimation.h"

#include <array>

namespace game {

namespace {
constexpr std::array<std::string_view, 15> kNames = {
    "None",      "BottomHide", "BottomShow", "FadeHide",  "FadeShow",  "LeftHide", "LeftShow", "RightHide",
    "RightShow", "RotateHide", "RotateShow", "ScaleHide", "ScaleShow", "TopHide",  "TopShow",
};
}  // namespace

std::string_view ScreenAnimationName(ScreenAnimation animation) {
    const auto i = static_cast<size_t>(animation);
    // A negative value turns into a huge size_t, so one comparison catches both ends: 15 or -1
    // gives "None".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

bool IsNoAnimation(std::string_view clipName) { return clipName.empty() || clipName == "None"; }

bool IsDirectionalAnimation(std::string_view clipName) {
    for (std::string_view edge :
         {"BottomHide", "BottomShow", "LeftHide", "LeftShow", "RightHide", "RightShow", "TopHide", "TopShow"})
        if (clipName == edge) return true;
    return false;
}

}  // namespace game
