#pragma once
// The device's local notifications: channels, and notifications that fire at a local time and
// repeat. The game schedules through the current engine's installed service; the desktop keeps its schedule in the
// preferences store and shows what falls due while the game runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  ///< the platform's default importance
    std::string description;
};

struct LocalNotification {
    std::string channel;
    std::string title;
    std::string body;
    std::int64_t fireTime = 0;        ///< Unix seconds of the first showing
    std::int64_t repeatSeconds = 0;   ///< 0: once
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Cancels every notification this app scheduled.
    virtual void CancelAll() = 0;
    virtual void Send(const LocalNotification& notification) = 0;
    virtual bool HasPermission(const std::string& permission) = 0;
    /// Asks the player; the answer is not awaited.
    virtual void RequestPermission(const std::string& permission) = 0;
    /// Shows what has fallen due by `now` (Unix seconds). Services whose platform shows them
    /// itself do nothing.
    virtual void ShowDue(std::int64_t now) { (void)now; }

    static NotificationService* Device();
    static std::unique_ptr<NotificationService> Install(std::unique_ptr<NotificationService> service);
};

/// Keeps what it is told: tests and the headless app driver.
class RecordingNotificationService : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void CancelAll() override {
        ++cancelAllCalls;
        scheduled.clear();
    }
    void Send(const LocalNotification& notification) override { scheduled.push_back(notification); }
    bool HasPermission(const std::string&) override { return permissionGranted; }
    void RequestPermission(const std::string& permission) override { permissionRequests.push_back(permission); }

    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<std::string> permissionRequests;
    int cancelAllCalls = 0;
    bool permissionGranted = true;
};

/// The schedule kept in the preferences store under "ScheduledNotifications" (a JSON list), so it
/// outlives the process; `ShowDue` hands each due notification to `present` once and moves a
/// repeating one on to its next time after `now` (missed repeats are not shown one by one). A
/// stored list that cannot be read is logged and replaced by the next scheduling.
class StoredNotificationSchedule : public NotificationService {
public:
    static constexpr const char* kScheduleKey = "ScheduledNotifications";
    /// Shows one notification; false and why when the desktop refuses.
    using Presenter = std::function<bool(const LocalNotification& notification, std::string& error)>;

    explicit StoredNotificationSchedule(Presenter present) : present_(std::move(present)) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAll() override;
    void Send(const LocalNotification& notification) override;
    /// Desktops ask no permission for notifications.
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermission(const std::string&) override {}
    void ShowDue(std::int64_t now) override;

    std::vector<LocalNotification> Scheduled() const;

private:
    void Store(const std::vector<LocalNotification>& list);
    Presenter present_;
};

}  // namespace engine
