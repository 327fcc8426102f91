// The one key map: the browser's key names and the desktop's give the same keys.
#include <gtest/gtest.h>

#include "engine/core/KeyMap.h"
#if BURROWFIG_HAS_DESKTOP
#include <SDL.h>
#endif

namespace {

using engine::KeyCode;
using engine::KeyMap;

// "w" and "W" are both listed because a browser reports the typed character, so Shift or Caps Lock
// changes the name of one and the same key.
TEST(KeyMapTest, BrowserNamesGiveTheGameKeysInEitherCase) {
    const std::pair<const char*, KeyCode> cases[] = {{"ArrowUp", KeyCode::UpArrow},
                                                     {"ArrowLeft", KeyCode::LeftArrow},
                                                     {"w", KeyCode::W},
                                                     {"W", KeyCode::W},
                                                     {"a", KeyCode::A},
                                                     {"S", KeyCode::S},
                                                     {"d", KeyCode::D},
                                                     {"z", KeyCode::Z},
                                                     {"Backspace", KeyCode::Backspace},
                                                     {"R", KeyCode::R},
                                                     {"Enter", KeyCode::Return},
                                                     {"Escape", KeyCode::Escape},
                                                     {" ", KeyCode::Space}};
    // The name is streamed into the message so that a failure tells which row broke, while the
    // loop goes on to the remaining rows.
    for (const auto& [name, key] : cases) EXPECT_EQ(KeyMap::FromBrowserName(name), key) << name;
    // A name without a mapping must give an empty result that tests as false, so a caller can tell
    // an unused key from a real KeyCode.
    for (const char* other : {"q", "F5", "Tab", ""}) EXPECT_FALSE(KeyMap::FromBrowserName(other)) << other;
}

#if BURROWFIG_HAS_DESKTOP
// The names come from SDL itself through SDL_GetKeyName instead of being spelled out here, so the
// map is held to the texts that the linked SDL really produces. The SDL constants exist only in a
// desktop build, hence the guard.
TEST(KeyMapTest, SdlKeyNamesGiveTheSameKeys) {
    // Several SDL keys may share one game key: SDLK_RETURN and SDLK_KP_ENTER both give Return, and
    // SDLK_ESCAPE and SDLK_AC_BACK both give Escape.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {{SDLK_UP, KeyCode::UpArrow},
                                                     {SDLK_DOWN, KeyCode::DownArrow},
                                                     {SDLK_LEFT, KeyCode::LeftArrow},
                                                     {SDLK_RIGHT, KeyCode::RightArrow},
                                                     {SDLK_w, KeyCode::W},
                                                     {SDLK_a, KeyCode::A},
                                                     {SDLK_s, KeyCode::S},
                                                     {SDLK_d, KeyCode::D},
                                                     {SDLK_z, KeyCode::Z},
                                                     {SDLK_BACKSPACE, KeyCode::Backspace},
                                                     {SDLK_r, KeyCode::R},
                                                     {SDLK_RETURN, KeyCode::Return},
                                                     {SDLK_KP_ENTER, KeyCode::Return},
                                                     {SDLK_ESCAPE, KeyCode::Escape},
                                                     {SDLK_AC_BACK, KeyCode::Escape},
                                                     {SDLK_SPACE, KeyCode::Space}};
    // SDL promises the returned text only until the next SDL_GetKeyName call, so it is fetched
    // where it is used and not kept.
    for (const auto& [sdl, key] : cases)
        EXPECT_EQ(KeyMap::FromDesktopName(SDL_GetKeyName(sdl)), key) << SDL_GetKeyName(sdl);
    // SDL has a name for this key, so the empty result comes from the map and not from a missing
    // name.
    EXPECT_FALSE(KeyMap::FromDesktopName(SDL_GetKeyName(SDLK_q)));
}
#endif

}  // namespace
