#pragma once
// Hands links and the network settings to the system: the store page opens in the system's
// browser, the network settings in the desktop's own settings program.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Returns false and says why when the system cannot open it.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;
    /// The device's network (Wi-Fi) settings; false and why when there are none to open.
    virtual bool OpenNetworkSettings(std::string& error) = 0;

    /// The current engine's opener, or null when the device has none.
    static UrlOpener* Device();
    static std::unique_ptr<UrlOpener> Install(std::unique_ptr<UrlOpener> opener);
};

/// Records what was asked: tests and the headless app driver. `networkSettingsError` non-empty
/// plays a desktop without a settings program.
class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url, std::string& error) override;
    bool OpenNetworkSettings(std::string& error) override;

    std::vector<std::string> openedUrls;
    int networkSettingsOpened = 0;
    std::string networkSettingsError;
};

}  // namespace engine
