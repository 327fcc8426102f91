#pragma once
// The ads layer's log line and small conversions.
#include <optional>
#include <string>
#include <string_view>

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
    /// A number given as text, read by one rule wherever the game takes one (remote values, their
    /// listed defaults): the text is a JSON number and nothing else ("12", "-3", "4.5", "1e3"; not
    /// "0x10", " 5", "5 ", "+5", "05", "inf" or ""); none otherwise.
    static std::optional<double> TextToNumber(std::string_view text);
    /// A number as the int it is stored as: truncated toward zero, kept inside 32 bits; none when
    /// it is not finite.
    static std::optional<int> NumberToInt(double value);
    /// TextToNumber, then NumberToInt.
    static std::optional<int> TextToInt(std::string_view text);
};

}  // namespace game
