/*
 * Polls the preferences store for a flush error each frame and, at the first one, builds a text
 * plate on a canvas of its own, which goes again after kShowSeconds. Watch creates the polling
 * component, Update calls Show once and later destroys what Show built, reaching it through
 * notice_.
 */
#include "game/flow/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void SaveNotice::Watch() {
    // A second call finds the first watcher and does nothing, so two of them can never show the
    // notice twice.
    if (engine::Engine::Current().FindFirst<SaveNotice>(true)) return;
    engine::SceneObject& watch = engine::SceneObject::Create("SaveNoticeWatch");
    engine::SceneObject::DontDestroyOnLoad(watch);
    watch.AddComponent<SaveNotice>();
}

void SaveNotice::Update() {
    const double now = engine::Time::UnscaledNow();
    // seen_ is never cleared, so an error that persists or returns opens nothing more.
    if (!seen_ && !engine::Prefs::Store().FlushError().empty()) {
        seen_ = true;
        // Counted in unscaled time, so a paused or slowed game does not hold the notice on screen.
        until_ = now + kShowSeconds;
        Show();
    }
    if (notice_ && now >= until_) engine::SceneObject::Destroy(notice_.Get());
}

void SaveNotice::Show() {
    // Its own canvas over everything, kept across scene loads until its time is up.
    engine::SceneObject& canvas = engine::SceneObject::Create("SaveNotice");
    engine::SceneObject::DontDestroyOnLoad(canvas);
    canvas.AddComponent<engine::Canvas>().sortingOrder = 2000;
    canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
    engine::SceneObject& plate = engine::SceneObject::Create("Plate", &canvas);
    auto& rect = plate.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    // Anchors and pivot both sit at top centre, so the offset of -30 leaves a gap of 30 units
    // above the plate.
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {680, 100};
    rect.SetAnchoredPosition({0, -30});
    auto& image = plate.AddComponent<engine::Image>();
    image.sprite = "ui.levelPlate";
    image.type = engine::Image::Type::Sliced;
    engine::SceneObject& label = engine::SceneObject::Create("Text", &plate);
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors this is relative to the plate: 680 - 60 leaves the text 620 wide.
    labelRect.sizeDelta = {-60, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.text = kText;
    text.fontSize = 26;
    text.color = {0.36f, 0.2f, 0.07f, 1};
    notice_ = &canvas;
    if (engine::Trace::Enabled()) engine::Trace::Record("notice", {{"text", kText}});
}

}  // namespace game
