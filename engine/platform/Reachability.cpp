/*
 * Answers whether the device is online by asking three sources in turn: a state forced on the
 * current engine, the installed source, and a default of reachable. The system source decides from
 * the kernel's routing table and interface states, and keeps its answer for a short while so that
 * frequent queries don't reread the files.
 */
#include "engine/platform/Reachability.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {
namespace {

/// The engine's forced state, beside its installed source.
struct ForcedReachability : Subsystem {
    // Empty means nothing is forced, which is also how `Force` lifts an earlier state: the
    // subsystem stays, its value goes.
    std::optional<bool> online;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, which callers take as no route or as an
    // interface that is down.
    text << in.rdbuf();
    return text.str();
}

/// An interface counts as up unless the kernel says it is down (virtual links report "unknown").
bool InterfaceUp(const std::string& name) {
    std::string state = ReadFile("/sys/class/net/" + name + "/operstate");
    while (!state.empty() && (state.back() == '\n' || state.back() == ' ')) state.pop_back();
    return !state.empty() && state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

NetworkReachability Reachability::Query() {
    if (const auto forced = Forced())
        return *forced ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    if (Reachability* source = CurrentService<Reachability>()) return source->Current();
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::unique_ptr<Reachability> Reachability::Install(std::unique_ptr<Reachability> source) {
    return InstallService(std::move(source));
}

void Reachability::Force(std::optional<bool> online) {
    Engine::Current().GetOrAddSubsystem<ForcedReachability>().online = online;
}

std::optional<bool> Reachability::Forced() {
    // Looks without creating anything, so a query works before an engine exists; `Force` needs a
    // current engine and adds the subsystem on first use.
    const Engine* engine = Engine::CurrentOrNull();
    const ForcedReachability* forced = engine ? engine->GetSubsystem<ForcedReachability>() : nullptr;
    return forced ? forced->online : std::nullopt;
}

bool SystemReachability::HasDefaultRoute(std::string_view routeTable,
                                         const std::function<bool(const std::string&)>& interfaceUp) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        constexpr unsigned long kRouteUp = 0x1;  // RTF_UP
        // The flags column is hexadecimal: "0003" gives 3, whose lowest bit marks the route as up.
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && (flagBits & kRouteUp) && interfaceUp(iface)) return true;
    }
    return false;
}

NetworkReachability SystemReachability::Current() {
    // Steady time, not the frame clock: this is the device's own state, read at most twice a second.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A negative `lastRead_` means never read, so the first call always reads. With the default
    // 0.5 s, a read at 10.0 serves calls until just before 10.5.
    if (lastRead_ >= 0 && now - lastRead_ < refreshSeconds_) return cached_;
    lastRead_ = now;
    cached_ = HasDefaultRoute(ReadFile("/proc/net/route"), InterfaceUp) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                         : NetworkReachability::NotReachable;
    return cached_;
}

}  // namespace engine
