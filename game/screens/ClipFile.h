#pragma once
// Clips as designer-edited JSON:
//
//   { "length": 0.25, "wrapMode": "once",
//     "curves": [ { "path": "", "property": "scaleX", "interpolation": "smooth",
//                   "keys": [[0, 0.6], [0.25, 1]] } ] }
//
// A key is [time, value] or {"time", "value", "in", "out"} (tangents, value units per second).
// Properties: scaleX, scaleY, scaleZ, positionX, positionY (anchored position), rotationZ
// (degrees), groupAlpha, graphicAlpha, active. Faults read "<file>: <field>: <message>".
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace game {

struct ClipParseResult {
    std::shared_ptr<engine::AnimationClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

ClipParseResult ParseClip(std::string_view text, const std::string& fileName, const std::string& clipName);
ClipParseResult LoadClipFile(const std::string& path);

}  // namespace game
