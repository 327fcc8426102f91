/*
 * Splits the text at newlines, asks the page for each line's width and keeps the widest; the
 * height follows from the line count alone, and `font` plays no part.
 */
#include "engine/host/web/WebTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/host/web/WebBrowser.h"

namespace engine {

Vec2 WebTextMeasurer::Measure(std::string_view text, std::string_view font, float fontSize) const {
    const float size = std::max(1.f, std::round(fontSize));
    float widest = 0;
    int lines = 0;
    // The `<=` counts a last empty line: "a\n" makes two lines, and an empty text one.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        if (!line.empty()) widest = std::max(widest, float(burrowfig_measure_text(line.c_str(), size)));
        ++lines;
        start = end + 1;
    }
    return {widest, std::round(size * kLineSpacing) * float(lines)};
}

}  // namespace engine
