// The entry point of the desktop module (burrowfig-desktop.so): the binary hands it the command line
// of a command that opens a window, and the module's own copy of that command runs it.
#include "app/Cli.h"

extern "C" __attribute__((visibility("default"))) int burrowfig_desktop_main(int argc, char** argv) {
    return app::Main(argc, argv);
}
