#pragma once
// Whether the device can reach the network, as the host finds out. The source installed in the
// current engine answers; a forced state (a command-line switch, the app driver's `offline on|off`)
// overrides it; with no source installed, or no engine, the device counts as connected.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* ToString(NetworkReachability reachability);

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() = 0;

    /// What the game sees: the forced state if any, else the installed source, else reachable.
    static NetworkReachability Query();
    static bool IsConnected() { return Query() != NetworkReachability::NotReachable; }

    /// Installs the device's source (null removes it) and returns the previous one.
    static std::unique_ptr<Reachability> Install(std::unique_ptr<Reachability> source);
    /// Forces online (true) or offline (false) whatever the source says; none lifts it.
    static void Force(std::optional<bool> online);
    static std::optional<bool> Forced();
};

/// A state set by hand: tests and the headless app driver.
class ScriptedReachability : public Reachability {
public:
    explicit ScriptedReachability(NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork)
        : state_(state) {}
    NetworkReachability Current() override { return state_; }
    void Set(NetworkReachability state) { state_ = state; }

private:
    NetworkReachability state_;
};

/// The machine's own network: reachable through a local network when an interface that is up
/// carries a default route (Linux: /proc/net/route and /sys/class/net/<if>/operstate). The answer
/// is read again at most every `refreshSeconds` of steady time, so a per-frame query stays cheap.
class SystemReachability : public Reachability {
public:
    explicit SystemReachability(double refreshSeconds = 0.5) : refreshSeconds_(refreshSeconds) {}
    NetworkReachability Current() override;

    /// The answer for a routing table in /proc/net/route's format: a default route (destination
    /// 00000000, flag RTF_UP) on an interface for which `interfaceUp` holds.
    static bool HasDefaultRoute(std::string_view routeTable, const std::function<bool(const std::string&)>& interfaceUp);

private:
    double refreshSeconds_;
    double lastRead_ = -1;
    NetworkReachability cached_ = NetworkReachability::NotReachable;
};

}  // namespace engine
