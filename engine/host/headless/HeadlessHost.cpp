#include "engine/host/headless/HeadlessHost.h"

#include <cmath>

namespace engine {

void HeadlessHost::RunFor(double seconds) {
    // Rounded to whole frames; the small slack keeps 0.1 s at 60 fps at 6 frames.
    const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-6));
    RunFrames(frames);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const int maxFrames = static_cast<int>(std::ceil(maxSeconds / frameTime_ - 1e-6));
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        RunFrame();
    }
    return condition();
}

}  // namespace engine
