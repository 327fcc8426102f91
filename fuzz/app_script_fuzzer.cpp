// App-driver scripts of any bytes. The parser refuses a bad line with one printable line naming
// it; a script that parses (and waits no longer than a short budget) runs the whole app on the
// headless host with its trace written, and then every trace line is JSON and everything the
// driver wrote on stderr is printable UTF-8 of a bounded length, whatever the script held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/AppDriver.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "fuzz/FuzzCheck.h"
#include "game/services/FirebaseManager.h"

namespace {

/// Frames the app runs for one input at most: the script's waits and holds together (a day's
/// `wait` would take hours). Long enough for the tests' scripts, which boot past the loading bar,
/// play level 1 and go on; under the sanitizers that is under a second.
constexpr double kMostSecondsARun = 22;
/// Commands a script may have to be run.
constexpr std::size_t kMostCommandsARun = 40;
/// A message quotes at most 200 bytes of the script, escaped (up to 4 bytes each) and cut.
constexpr std::size_t kLongestMessage = 2048;

/// Lines of valid UTF-8 without control bytes, none longer than kLongestMessage.
bool PrintableLines(std::string_view text) {
    if (!engine::IsValidUtf8(text)) return false;
    std::size_t lineLength = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            lineLength = 0;
            continue;
        }
        if (c < 0x20 || c == 0x7F || ++lineLength > kLongestMessage) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Quiet services: no ad units, no consent form, no remote values, no collector.
    ::setenv("BURROWFIG_SERVICES", BURROWFIG_QUIET_SERVICES, 1);
    engine::Log::SetEcho(false);  // the game's own log lines; the driver's messages are checked
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // The script's name holds an escape sequence, which every message must show escaped.
    const std::string name = (FuzzDirectory("app") / "s\x1b[0m.txt").string();
    std::istringstream in(script);
    const app::ScriptParseResult parsed = app::ParseScript(in, name);
    if (!parsed.error.empty()) {
        CHECK(parsed.commands.empty());
        CHECK(PrintableLines(parsed.error) && parsed.error.find('\n') == std::string::npos);
        return 0;
    }
    double seconds = 0;
    for (const app::ScriptCommand& c : parsed.commands)
        if (c.verb == app::ScriptCommand::Verb::Wait || c.verb == app::ScriptCommand::Verb::Hold) seconds += c.seconds;
    if (seconds > kMostSecondsARun || parsed.commands.size() > kMostCommandsARun) return 0;

    // Each run is a fresh launch: the driver's engine owns its services (the event outbox too), so
    // nothing of one run reaches the next.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << script;
    const std::string trace = (FuzzDirectory("app") / "t.jsonl").string();
    app::AppDriverOptions options;
    options.script = name;
    options.trace = trace;
    std::ostringstream messages;
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(messages.rdbuf());
    const int status = app::RunAppDriver(options);
    std::cerr.rdbuf(stderrBuffer);

    CHECK(status == 0 || status == 1);  // a script that parsed is never refused as bad
    CHECK(PrintableLines(messages.str()));
    std::ifstream written(trace, std::ios::binary);
    int records = 0;
    for (std::string line; std::getline(written, line); ++records) CHECK(nlohmann::json::accept(line));
    CHECK(records > 0);
    return 0;
}
