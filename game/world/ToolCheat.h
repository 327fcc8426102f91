#pragma once
// The test level chooser: a screen control calls OnLoadLevelSelected with a level number typed
// into the input field, and the gameplay restarts on that level.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class ToolCheat : public engine::Component {
public:
    /// The input field's text.
    engine::Handle<engine::Text> inputField;

    void OnLoadLevelSelected();
    /// A 32-bit signed decimal with an optional sign and white space around it, or none.
    static std::optional<int> ParseLevelNumber(std::string_view text);
};

}  // namespace game
