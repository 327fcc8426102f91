#pragma once
// The ads layer's log line and small conversions.
#include <string>

namespace game {

enum class KV_LogType { Info, Warning, Error };

class KV_Utils {
public:
    KV_Utils() = delete;
    static constexpr const char* kPrefix = "====> Korvane SDK: ";

    /// "====> Korvane SDK: " + message, at the type's level.
    static void Log(const std::string& message, KV_LogType type = KV_LogType::Info);
    static bool IntToBool(int input) { return input == 1; }
    static int BoolToInt(bool input) { return input ? 1 : 0; }
    /// The input in lower case equals "true".
    static bool StringToBool(const std::string& input);
};

}  // namespace game
