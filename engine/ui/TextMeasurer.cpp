/*
 * Serves the measurer installed as a service, or one shared headless estimate when there is none,
 * so callers need no null check.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/core/Engine.h"
#include "engine/ui/HeadlessTextMeasurer.h"

namespace engine {

void TextMeasurer::Install(std::unique_ptr<const TextMeasurer> measurer) { InstallService(std::move(measurer)); }

const TextMeasurer& TextMeasurer::Current() {
    static const HeadlessTextMeasurer fallback;  // stateless
    const TextMeasurer* installed = CurrentService<const TextMeasurer>();
    return installed ? *installed : fallback;
}

}  // namespace engine
