/*
 * Measures text with SDL2_ttf and chooses the font file for it, a choice the renderer shares
 * through FontPathFor. Measure opens a font on first use, takes the widest line as the width and
 * counts lines for the height.
 */
#include "engine/host/desktop/TtfTextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}  // namespace

std::string TtfTextMeasurer::FontPathFor(std::string_view text, std::string_view font) {
    if (!font.empty() && font.front() == '/') return std::string(font);
    // Code points from U+2E80 up (CJK and friends): a lead byte above 0xE2, or 0xE2 then >= 0xBA.
    for (size_t i = 0; i < text.size(); ++i) {
        // Checking each byte works because UTF-8 continuation bytes stay at or below 0xBF. The
        // euro sign, E2 82 AC, keeps the Latin font.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > 0xE2 || (c == 0xE2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xBA))
            return kCjkFont;
    }
    return kLatinFont;
}

TtfTextMeasurer::TtfTextMeasurer() {
    if (!TTF_WasInit()) TTF_Init();
}

TtfTextMeasurer::~TtfTextMeasurer() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TtfTextMeasurer::Font(const std::string& path, int size) const {
    // A font that fails to open stays as null, and Measure then returns an empty size.
    auto [it, inserted] = fonts_.try_emplace({path, size}, nullptr);
    if (inserted) it->second = TTF_OpenFont(path.c_str(), size);
    return it->second;
}

Vec2 TtfTextMeasurer::Measure(std::string_view text, std::string_view font, float fontSize) const {
    const int size = std::max(1, int(std::lround(fontSize)));
    TTF_Font* f = Font(FontPathFor(text, font), size);
    if (!f) return {};
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // The <= counts the empty line after a final '\n': "a\n" gives two lines, and an empty text
    // gives one.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, float(w));
        ++lines;
        start = end + 1;
    }
    return {widest, float(TTF_FontLineSkip(f) * lines)};
}

}  // namespace engine
