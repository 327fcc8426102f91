#pragma once
// Paths that name no file a reader may take whole, made by the test at a path of its choosing:
// a directory, a FIFO without a writer, a link to /dev/zero and a 200 MB file (sparse, so it costs
// no disk).
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

struct HostileKind {
    const char* what;
    void (*make)(const std::filesystem::path& at);
    bool tooLarge;  ///< refused for its size, not for what it is
};

inline const std::vector<HostileKind>& HostileKinds() {
    static const std::vector<HostileKind> kinds = {
        {"Directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }, false},
        {"FifoWithoutWriter", [](const std::filesystem::path& at) { ::mkfifo(at.c_str(), 0600); }, false},
        {"LinkToDevZero", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         false},
        {"Sparse200MB",
         [](const std::filesystem::path& at) {
             { std::ofstream touch(at); }
             std::filesystem::resize_file(at, 200u * 1024 * 1024);
         },
         true},
    };
    return kinds;
}

}  // namespace testing_support
