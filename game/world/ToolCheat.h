#pragma once
// The test level chooser: a screen control calls OnLoadLevelSelected with a level number typed
// into the input field; the number is stored as the current level and the gameplay scene, which
// connects to restartRequested, restarts on it.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

namespace game {

class ToolCheat : public engine::Component {
    engine::Signal<> restartSignal_;

public:
    /// The input field's text.
    engine::Handle<engine::Text> inputField;

    /// A level number was stored; the gameplay scene reloads.
    const engine::SignalSink<> restartRequested{restartSignal_};

    void OnLoadLevelSelected();
    /// A 32-bit signed decimal with an optional sign and white space around it, or none.
    static std::optional<int> ParseLevelNumber(std::string_view text);
};

}  // namespace game
