/*
 * Keeps the installed measurer in a function-local static, so Install works even during another
 * file's static initialisation.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/HeadlessTextMeasurer.h"

namespace engine {

namespace {
std::shared_ptr<const TextMeasurer>& Installed() {
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}
}  // namespace

void TextMeasurer::Install(std::shared_ptr<const TextMeasurer> measurer) { Installed() = std::move(measurer); }

// Do not keep the reference: a later Install may release the measurer.
const TextMeasurer& TextMeasurer::Current() {
    static const HeadlessTextMeasurer fallback;
    const auto& installed = Installed();
    return installed ? *installed : fallback;
}

}  // namespace engine
