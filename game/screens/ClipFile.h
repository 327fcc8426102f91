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
#include "engine/core/Parsed.h"

namespace game {

/// The error reads "<file>: <field>: <message>".
engine::Parsed<std::shared_ptr<engine::AnimationClip>> ParseClip(std::string_view text, const std::string& fileName,
                                                                 const std::string& clipName);
engine::Parsed<std::shared_ptr<engine::AnimationClip>> LoadClipFile(const std::string& path);

}  // namespace game
