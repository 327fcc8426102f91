/*
 * Formats a double through snprintf and a small stack buffer.
 */
#include "engine/core/NumberText.h"

#include <cstdio>

namespace engine {

std::string NumberText(double value) {
    // The longest results, such as "-1.23457e-308", take 13 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace engine
