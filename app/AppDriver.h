#pragma once
// The headless app driver: the whole app from its first scene on the headless host, at the fixed
// frame time and as fast as the machine allows, following a script of one command a line and
// writing the trace as JSON lines (docs/app-driver.md).
//
//   wait SECONDS        real time passes
//   tap PATH            a pointer tap at the centre of the object at that path ("Home/PlayButton",
//                       or quoted: "Screen Shield"): a live, interactable button on top, or any
//                       object a tap there reaches
//   press U|D|L|R       a press and release of that pad button
//   hold U|D|L|R SECS   the pad button held down for that long
//   key back            the device's back key
//   background SECONDS  the app is paused for that long (no frames run), then resumed
//   offline on|off      the device loses or regains its connection, then one frame
//   quit                the app quits (as at the end of the script)
//   # ...               a comment; blank lines are skipped
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace app {

struct ScriptCommand {
    enum class Verb { Wait, Tap, Press, Hold, KeyBack, Background, Offline, Quit };
    Verb verb = Verb::Wait;
    int line = 0;
    std::string text;  ///< the line as written, trimmed
    double seconds = 0;  ///< wait, hold, background
    std::string target;  ///< tap: the object path; press, hold: the pad letter; offline: on, off
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  ///< "FILE:LINE: error: ..." for the first bad line
    int errorLine = 0;
};

/// Reads a script; `fileName` names it in errors ("<stdin>" for standard input).
ScriptParseResult ParseScript(std::istream& in, const std::string& fileName);

struct AppDriverOptions {
    static constexpr std::uint32_t kDefaultSeed = 1;
    static constexpr const char* kDefaultClock = "2027-01-04 12:00";

    std::optional<std::string> dataDir;  ///< none: a scratch store that is thrown away
    std::string script;  ///< path, "-" for standard input, "" for none
    std::string trace;  ///< path, "-" for standard output, "" for none
    std::uint32_t seed = kDefaultSeed;  ///< every random draw of the run
    std::string clock = kDefaultClock;  ///< the device's local time at start, "YYYY-MM-DD hh:mm"
    /// Preferences written before the first scene ("KEY=VALUE"; an integer value is stored as an
    /// int, anything else as text).
    std::vector<std::string> set;
    /// House-network fills for this run, "FORMAT=FILL" (interstitial, rewarded, banner, mrec,
    /// appOpen; 0 to 1), over the service settings' `ads.house.<format>.fill`.
    std::vector<std::string> fill;
    /// The store's review service: "prompt" (none: the game's own prompt), "shown", "error", "delay".
    std::string review = "prompt";
};

/// The local time a `--clock` text names; none when it is not "YYYY-MM-DD hh:mm" of a real date.
std::optional<engine::DateTime> ParseClock(const std::string& text);

/// Runs the app as the options say. Returns 0 when the script ran to its end, 1 when a command
/// could not be carried out or the data directory could not be opened, 2 for a bad script line or
/// a script or trace file that cannot be opened. A run that stops ends its trace with an `error`.
int RunAppDriver(const AppDriverOptions& options);

}  // namespace app
