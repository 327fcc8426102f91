#pragma once
// Text that comes from outside the program (a file's contents, a file name, an environment
// variable, a script line) shown in a message: printable UTF-8 stays as it is, control characters
// become U+XXXX and bytes that are not UTF-8 become \xNN, so no input can put escape sequences on a
// terminal or invalid UTF-8 in a log or a JSON report. A piece of text a message quotes is cut
// after kQuotedTextBytes, with its length said, so a huge input never makes a huge message.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;  ///< bytes taken; 0 when the text does not start with valid UTF-8
};

/// Decodes the UTF-8 sequence at the start of text (overlong forms, surrogates and code points
/// past U+10FFFF are invalid).
Utf8Char DecodeUtf8(std::string_view text);

/// Whether every byte of text belongs to a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

/// Bytes of outside text a message quotes before it is cut.
inline constexpr std::size_t kQuotedTextBytes = 200;

/// The text made safe to show, as described above. Longer than `maxBytes`, it is cut after the last
/// whole character within them and "... (N bytes)" follows, N the whole text's length.
std::string EscapeText(std::string_view text, std::size_t maxBytes = std::string_view::npos);

}  // namespace engine
