// The default command: start the game in a window.
#include <cstdlib>
#include <iostream>

#include "app/Command.h"

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

int Run(const app::CommandArgs&) {
    if (!HasDisplay()) {
        std::cerr << "burrowfig: no display to open the game window on (set DISPLAY, or run a headless "
                     "command such as 'burrowfig play --headless --level 1')\n";
        return 1;
    }
    std::cerr << "burrowfig: this build has no desktop window yet\n";
    return 1;
}

const app::CommandRegistration kRun{{"", "[--level N | --level-file PATH]   open the game window", Run}};

}  // namespace
