#pragma once
// The headless app driver: the whole app from its first scene on the headless host, at the fixed
// frame time and as fast as the machine allows, following a script of one command a line and
// writing the trace as JSON lines (docs/app-driver.md).
//
//   wait SECONDS        real time passes
//   tap PATH            a pointer tap on the live, interactable button at that object path
//                       ("Home/PlayButton"), which must be the one on top at its centre
//   press U|D|L|R       a press and release of that pad button
//   hold U|D|L|R SECS   the pad button held down for that long
//   key back            the device's back key
//   background SECONDS  the app is paused for that long (no frames run), then resumed
//   offline on|off      the device loses or regains its connection, then one frame
//   quit                the app quits (as at the end of the script)
//   # ...               a comment; blank lines are skipped
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Verb { Wait, Tap, Press, Hold, KeyBack, Background, Offline, Quit };
    Verb verb = Verb::Wait;
    int line = 0;
    std::string text;     ///< the line as written, trimmed
    double seconds = 0;   ///< wait, hold, background
    std::string target;   ///< tap: the object path; press, hold: the pad letter; offline: on, off
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  ///< "FILE:LINE: error: ..." for the first bad line
};

/// Reads a script; `fileName` names it in errors ("<stdin>" for standard input).
ScriptParseResult ParseScript(std::istream& in, const std::string& fileName);

struct AppDriverOptions {
    std::optional<std::string> dataDir;  ///< none: a scratch store that is thrown away
    std::string script;                  ///< path, "-" for standard input, "" for none
    std::string trace;                   ///< path, "-" for standard output, "" for none
};

/// Runs the app as the options say. Returns 0 when the script ran to its end, 1 when a command
/// could not be carried out or a file could not be opened, 2 for a bad script line.
int RunAppDriver(const AppDriverOptions& options);

}  // namespace app
