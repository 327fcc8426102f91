#pragma once
// The `burrowfig` binary run as a whole process from a benchmark: beside the benchmarks' folder,
// its output thrown away, its exit status and resource use taken when it ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

/// The `burrowfig` binary beside the benchmarks' folder; empty when it is not there.
inline std::filesystem::path GameBinary() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto binary = self.parent_path().parent_path() / "burrowfig";
    return std::filesystem::exists(binary, ec) ? binary : std::filesystem::path();
}

struct ProcessRun {
    bool ok = false;  ///< started and exited with status 0
    double cpuSeconds = 0;  ///< user + system time of the process
    double peakMb = 0;  ///< its largest resident set
};

/// Runs the binary with `args` (stdout and stderr to /dev/null) and waits for it.
inline ProcessRun RunGame(const std::filesystem::path& binary, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Spawned, not forked: the benchmark's own pages are not copied first.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, binary.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return {};
    ProcessRun run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    return run;
}

}  // namespace bench_support
