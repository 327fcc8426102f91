#pragma once
// A fresh directory of its own for one test, removed with everything in it afterwards. Tests run
// in parallel processes, so none may share a fixed path.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix = "burrowfig-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace testing_support
