#include "engine/core/Check.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

/// The file from the project's root down. The build maps the source root away from __FILE__
/// ("engine/core/Scene.cpp"); a build that does not gives a path relative to its build directory
/// ("../engine/core/Scene.cpp") or an absolute one, cut here before the first of the top folders.
std::string_view SourcePlace(std::string_view file) {
    while (file.starts_with("../") || file.starts_with("./")) file.remove_prefix(file.find('/') + 1);
    if (!file.starts_with('/')) return file;
    std::size_t cut = std::string_view::npos;
    for (std::string_view folder : {"/engine/", "/game/", "/app/", "/web/", "/tools/", "/tests/", "/bench/", "/fuzz/"})
        cut = std::min(cut, file.find(folder));
    return cut == std::string_view::npos ? file : file.substr(cut + 1);
}

}  // namespace

void LogFailure(std::string_view text, const char* file, int line) {
    Log::Error(std::string(text) + " (" + std::string(SourcePlace(file)) + ":" + std::to_string(line) + ")");
}

}  // namespace engine
