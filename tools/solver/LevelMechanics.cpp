/*
 * Turns a finished simulation and its level into a list of names for display. What the snake did
 * comes from the run's statistics, while hovering apples and hazards are named as soon as the
 * level contains them, even if the solution never meets them.
 */
#include "tools/solver/LevelMechanics.h"

#include <algorithm>

namespace tools {

namespace {
/// Length from which a snake counts as long.
constexpr int kLongSnake = 7;
/// Falls shorter than this are ordinary steps down.
constexpr int kNotableFall = 2;
}  // namespace

std::vector<std::string> LevelMechanics(const game::LevelFile& level, const SimulationResult& run) {
    const SimulationStats& s = run.stats;
    std::vector<std::string> names;
    if (s.applesEaten > 0) names.push_back("apples");
    if (std::any_of(level.apples.begin(), level.apples.end(), [](const game::LevelApple& a) { return a.hovering; }))
        names.push_back("hovering apples");
    // Both thresholds are inclusive: a length of 7 or a fall of 2 cells is named, a fall of 1 is
    // not.
    if (s.maxLength >= kLongSnake) names.push_back("long snake");
    if (s.longestFall >= kNotableFall) names.push_back("falls");
    if (s.singlePushes > 0) names.push_back("push");
    if (s.doublePushes > 0) names.push_back("double push");
    if (s.stoneOnSnake) names.push_back("stone on snake");
    if (s.stonesDropped > 0) names.push_back("falling stones");
    if (!level.spikes.empty()) names.push_back("spikes");
    if (!level.saws.empty()) names.push_back("saws");
    if (!level.traps.empty()) names.push_back("traps");
    return names;
}

std::string JoinMechanics(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes before each name except the first, so an empty list gives an empty
    // string.
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace tools
