/*
 * Keeps the one installed link opener, and a recording one that notes requests without opening
 * anything.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {
std::unique_ptr<UrlOpener>& Installed() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
}  // namespace

UrlOpener* UrlOpener::Device() { return Installed().get(); }

std::unique_ptr<UrlOpener> UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
    std::swap(Installed(), opener);
    return opener;
}

bool RecordingUrlOpener::OpenUrl(const std::string& url, std::string&) {
    openedUrls.push_back(url);
    return true;
}

bool RecordingUrlOpener::OpenNetworkSettings(std::string& error) {
    // A configured error returns before the counter, so only successful openings are counted.
    if (!networkSettingsError.empty()) {
        error = networkSettingsError;
        return false;
    }
    ++networkSettingsOpened;
    return true;
}

}  // namespace engine
