/*
 * Finds the current engine's link opener and provides one that records requests instead of opening
 * anything.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

UrlOpener* UrlOpener::Device() { return CurrentService<UrlOpener>(); }

std::unique_ptr<UrlOpener> UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
    return InstallService(std::move(opener));
}

bool RecordingUrlOpener::OpenUrl(const std::string& url, std::string&) {
    openedUrls.push_back(url);
    return true;
}

bool RecordingUrlOpener::OpenNetworkSettings(std::string& error) {
    // A scripted failure leaves the counter alone, so it counts successful openings only.
    if (!networkSettingsError.empty()) {
        error = networkSettingsError;
        return false;
    }
    ++networkSettingsOpened;
    return true;
}

}  // namespace engine
