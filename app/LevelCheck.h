#pragma once
// What `check` finds wrong with a level file, for the commands that must not pass on a broken one.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// The errors `check` lists for the file (not its advice), each as "<path>[:line:col]: error:
/// <what>"; empty when the level passes.
std::vector<std::string> LevelCheckErrors(const std::filesystem::path& file);

}  // namespace app
