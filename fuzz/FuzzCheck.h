#pragma once
// What the fuzz targets share: the check of a promise of the code under test, and a scratch
// directory of the process's own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

/// A broken promise of the code under test: named on stderr, then a crash for the fuzzer to keep.
#define CHECK(condition)                                            \
    do {                                                            \
        if (!(condition)) {                                         \
            std::fprintf(stderr, "check failed: %s\n", #condition); \
            std::abort();                                           \
        }                                                           \
    } while (false)

/// A directory of this process's own under the temporary folder (named "burrowfig-fuzz-`name`-…"),
/// made on first use and removed when the fuzzer exits.
inline const std::filesystem::path& FuzzDirectory(const char* name) {
    static const std::filesystem::path dir = [name] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("burrowfig-fuzz-" + std::string(name) + "-XXXXXX")).string();
        CHECK(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    // Registered after dir is made, so it runs before dir is destroyed.
    [[maybe_unused]] static const bool removed = std::atexit([] {
                                                     std::error_code ignored;
                                                     std::filesystem::remove_all(dir, ignored);
                                                 }) == 0;
    return dir;
}
