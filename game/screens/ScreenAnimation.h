#pragma once
// The standard names of the framework's show and hide clips. Only the names matter: a value is
// turned into its name before use, and any other clip under the animation folder works the same.
#include <string>
#include <string_view>

namespace game {

enum class ScreenAnimation {
    None = 0,
    BottomHide = 1,
    BottomShow = 2,
    FadeHide = 3,
    FadeShow = 4,
    LeftHide = 5,
    LeftShow = 6,
    RightHide = 7,
    RightShow = 8,
    RotateHide = 9,
    RotateShow = 10,
    ScaleHide = 11,
    ScaleShow = 12,
    TopHide = 13,
    TopShow = 14,
};

/// "None", "BottomHide", ... "TopShow".
std::string_view ScreenAnimationName(ScreenAnimation animation);
/// "None" and the empty string mean no clip.
bool IsNoAnimation(std::string_view clipName);
/// The eight clips that slide in from or out to an edge and get their position corrected.
bool IsDirectionalAnimation(std::string_view clipName);

/// A clip name given either as text or as a standard name.
struct ClipName {
    ClipName(const char* name) : value(name) {}
    ClipName(std::string name) : value(std::move(name)) {}
    ClipName(ScreenAnimation animation) : value(ScreenAnimationName(animation)) {}
    std::string value;
};

}  // namespace game
