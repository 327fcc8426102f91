#pragma once
// Numbers written in messages and log lines: one form everywhere.
#include <string>

namespace engine {

/// Up to six significant digits without trailing zeros ("0.1", "600", "29.5", "1e+06"): the form
/// of printf's %g and of a stream's default.
std::string NumberText(double value);

}  // namespace engine
