#pragma once
// Measures text with the fonts the desktop renderer draws it in (SDL2_ttf).
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/ui/TextMeasurer.h"

namespace engine {

class TtfTextMeasurer : public TextMeasurer {
public:
    TtfTextMeasurer();
    ~TtfTextMeasurer() override;
    Vec2 Measure(std::string_view text, std::string_view font, float fontSize) const override;

    /// The font file the desktop uses for `text` (DejaVu Sans Bold; WenQuanYi Micro Hei for CJK).
    static std::string FontPathFor(std::string_view text, std::string_view font);

private:
    TTF_Font* Font(const std::string& path, int size) const;
    mutable std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
