/*
 * Decodes UTF-8 one character at a time and uses that to validate text or turn it into a form fit
 * for messages. DecodeUtf8 reports failure as length 0; IsValidUtf8 stops there, while EscapeText
 * writes that one byte as hex and tries again at the next, so both always advance.
 */
#include "engine/core/TextEscape.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {

Utf8Char DecodeUtf8(std::string_view text) {
    if (text.empty()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0, minimum = 0;
    // C0 and C1 could only begin overlong two-byte forms, and F5 and above would pass U+10FFFF, so
    // neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, minimum = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = code << 6 | (byte(i) & 0x3Fu);
    }
    // The lead byte alone can't rule out E0 80 80, which decodes to 0, below the three-byte
    // minimum of 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Char c = DecodeUtf8(text);
        if (c.length == 0) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

std::string EscapeText(std::string_view text, std::size_t maxBytes) {
    const std::size_t whole = text.size();
    std::string out;
    out.reserve(std::min(whole, maxBytes));
    char buffer[16];
    for (std::size_t taken = 0; !text.empty(); taken = whole - text.size()) {
        const Utf8Char c = DecodeUtf8(text);
        // The limit counts source bytes, not escaped output. With maxBytes 4, "abcé" (5 bytes)
        // becomes "abc... (5 bytes)", since é would end at byte 5.
        if (taken + std::max<std::size_t>(c.length, 1) > maxBytes) {
            out += "... (" + std::to_string(whole) + " bytes)";
            break;
        }
        if (c.length == 0) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(text[0]));
            out += buffer;
            text.remove_prefix(1);
            continue;
        }
        // C0 and C1 controls, DEL, and the line and paragraph separators that some terminals honour.
        const bool control = c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0) || c.code == 0x2028 || c.code == 0x2029;
        if (control) {
            std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c.code));
            out += buffer;
        } else {
            out.append(text.substr(0, c.length));
        }
        text.remove_prefix(c.length);
    }
    return out;
}

}  // namespace engine
