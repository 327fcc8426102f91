#pragma once
// Runs the built `burrowfig` binary as a player or a script would, and collects what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

struct BinaryRun {
    int status = -1;  ///< exit status; -1 when the process did not exit normally (a crash, a time-out)
    std::string out, err;
};

/// Quotes text for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs the binary with `args` (already quoted for the shell), stdin empty, killed after
/// `seconds`. `prefix` goes before the binary (for example a command that drops privileges);
/// `binary` is the built one unless given. The run uses quiet service settings (no ad units, no
/// consent form, no remote values) unless the prefix names its own BURROWFIG_SERVICES.
inline BinaryRun RunBurrowfig(const std::string& args, int seconds = 60, const std::string& prefix = "",
                              const std::string& binary = BURROWFIG_BINARY) {
    const TempDir temp("burrowfig-run");
    const std::string errFile = (temp.path / "stderr.txt").string();
    const std::string services =
        prefix.find("BURROWFIG_SERVICES=") == std::string::npos
            ? "BURROWFIG_SERVICES=" + ShellQuoted(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/services/quiet.json") +
                  " "
            : std::string();
    const std::string command = services + prefix + " timeout -s KILL " + std::to_string(seconds) + " " +
                                ShellQuoted(binary) + " " + args + " </dev/null 2>" + ShellQuoted(errFile);
    BinaryRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (r.status >= 128) r.status = -1;  // killed by the time-out or by a signal (a crash)
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    return r;
}

}  // namespace testing_support
