/*
 * Turns designer-edited JSON into an animation clip. LoadClipFile reads the whole file and hands
 * its text to ParseClip, which parses the document, checks its fields and adds one curve after
 * another to a new clip. Faults found in the fields are thrown as JsonFault inside the ReadJson
 * callback or its helper ReadKey and come back as an error result with the file name in front, so
 * a caller gets either a complete clip or a message.
 */
#include "game/screens/ClipFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"

namespace game {

namespace {

using engine::JsonFault;
using engine::JsonReader;

// Runs parallel to kPropertyValues: the index found for a name here picks the value there, so
// "positionX" at index 3 gives AnchoredPositionX. Add, remove or reorder entries in both lists
// together.
const std::vector<std::string> kProperties = {"scaleX",    "scaleY",     "scaleZ",       "positionX", "positionY",
                                              "rotationZ", "groupAlpha", "graphicAlpha", "active"};
constexpr engine::ClipProperty kPropertyValues[] = {
    engine::ClipProperty::LocalScaleX,
    engine::ClipProperty::LocalScaleY,
    engine::ClipProperty::LocalScaleZ,
    engine::ClipProperty::AnchoredPositionX,
    engine::ClipProperty::AnchoredPositionY,
    engine::ClipProperty::LocalRotationZ,
    engine::ClipProperty::GroupAlpha,
    engine::ClipProperty::GraphicAlpha,
    engine::ClipProperty::Active,
};

// Accepts both key forms. The short one must hold exactly two numbers and gets zero tangents, so
// [0.25, 1] becomes {0.25, 1, 0, 0}; the object form may leave out "in" and "out", which then
// default to 0.
engine::Keyframe ReadKey(const nlohmann::json& k, const std::string& field) {
    if (k.is_array()) {
        if (k.size() != 2 || !k[0].is_number() || !k[1].is_number()) throw JsonFault{field, "expected [time, value]"};
        return {k[0].get<float>(), k[1].get<float>(), 0, 0};
    }
    JsonReader r(k, field);
    r.RequireObject({"time", "value", "in", "out"});
    if (!r.Has("time") || !r.Has("value")) r.Fail("a key needs \"time\" and \"value\"");
    return {r.Number("time", 0), r.Number("value", 0), r.Number("in", 0), r.Number("out", 0)};
}

}  // namespace

engine::Parsed<std::shared_ptr<engine::AnimationClip>> ParseClip(std::string_view text, const std::string& fileName,
                                                                 const std::string& clipName) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return engine::ParseError{fileName + ": not valid JSON: " + e.what()};
    }
    auto parsed = engine::ReadJson<std::shared_ptr<engine::AnimationClip>>(doc, [&](const JsonReader& root) {
        root.RequireObject({"length", "wrapMode", "curves"});
        auto clip = std::make_shared<engine::AnimationClip>(clipName, 0.f);
        clip->wrapMode =
            root.Choice("wrapMode", {"once", "loop"}, 0) == 1 ? engine::WrapMode::Loop : engine::WrapMode::Once;
        // Has comes first because operator[] on this non-const document would insert a null entry
        // for an absent key.
        if (!root.Has("curves") || !doc["curves"].is_array() || doc["curves"].empty())
            throw JsonFault{"curves", "expected a list of at least one curve"};
        const auto& curves = doc["curves"];
        for (size_t i = 0; i < curves.size(); ++i) {
            JsonReader c(curves[i], root.FieldOf("curves") + "[" + std::to_string(i) + "]");
            c.RequireObject({"path", "property", "interpolation", "keys"});
            // The list size, 9, serves as the fallback index: it matches no entry, so it marks an
            // absent property and is refused before it could index kPropertyValues.
            const size_t property = c.Choice("property", kProperties, kProperties.size());
            if (property == kProperties.size()) c.FailAt("property", "missing");
            const bool linear = c.Choice("interpolation", {"smooth", "linear"}, 0) == 1;
            if (!c.Has("keys") || !curves[i]["keys"].is_array() || curves[i]["keys"].empty())
                c.FailAt("keys", "expected a list of at least one key");
            std::vector<engine::Keyframe> keys;
            const auto& jk = curves[i]["keys"];
            for (size_t k = 0; k < jk.size(); ++k) {
                engine::Keyframe key = ReadKey(jk[k], c.FieldOf("keys") + "[" + std::to_string(k) + "]");
                if (key.time < 0) throw JsonFault{c.FieldOf("keys") + "[" + std::to_string(k) + "]", "time below 0"};
                keys.push_back(key);
            }
            clip->SetCurve(c.String("path", ""), kPropertyValues[property],
                           engine::AnimationCurve(std::move(keys), linear ? engine::CurveInterpolation::Linear
                                                                          : engine::CurveInterpolation::Smooth));
        }
        // The length in the file can extend the clip but not cut it: if the clip stands at 0.25
        // once its curves are set, 0.1 still gives 0.25 and 0.5 gives 0.5.
        const float length = root.Number("length", clip->length);
        if (!(length >= 0)) throw JsonFault{"length", "must be 0 or more seconds"};
        clip->length = std::max(length, clip->length);
        return clip;
    });
    if (!parsed) return engine::ParseError{fileName + ": " + parsed.Error()};
    return parsed;
}

engine::Parsed<std::shared_ptr<engine::AnimationClip>> LoadClipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string fileName = std::filesystem::path(path).filename().string();
    if (!in) return engine::ParseError{path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    // The clip is named after the file without its extension, so ScaleShow.json yields
    // "ScaleShow".
    return ParseClip(text.str(), fileName, std::filesystem::path(path).stem().string());
}

}  // namespace game
