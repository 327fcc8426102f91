// `burrowfig app --headless`: the whole app driven by a script, traced (app/AppDriver.h).
#include <iostream>

#include "app/AppDriver.h"
#include "app/Command.h"

namespace {

constexpr const char* kUsage = "usage: burrowfig app --headless [--data-dir DIR] [--script FILE|-] [--trace FILE|-]";

int Fail(const std::string& message) {
    std::cerr << "burrowfig app: error: " << message << "\n" << kUsage << "\n";
    return 2;
}

int RunApp(const app::CommandArgs& args) {
    app::AppDriverOptions options;
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::cout << kUsage << "\n";
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--script" && hasValue) {
            options.script = args[++i];
        } else if (a == "--trace" && hasValue) {
            options.trace = args[++i];
        } else {
            return Fail("unexpected argument '" + a + "'");
        }
    }
    if (!headless) return Fail("the app driver runs on the headless host only: give --headless");
    return app::RunAppDriver(options);
}

const app::CommandRegistration kApp{
    {"app", "app --headless [--data-dir DIR] [--script FILE|-] [--trace FILE|-]   run the whole app from a script, traced",
     RunApp}};

}  // namespace
