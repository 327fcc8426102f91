/*
 * Checks from the level's cells alone whether each exit can carry the snake straight on. For each
 * exit it tries the four directions of entry, measures the run beyond the exit and the ground
 * beside it, and stops at the first sound direction. Otherwise the nearest miss becomes one
 * message, so an exit yields at most one problem.
 */
#include "tools/solver/ExitPassageCheck.h"

#include <optional>

namespace tools {

namespace {

std::string Cell(game::LevelPos p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

/// One way into an exit: the snake comes in moving along `d` and is carried straight on.
struct WayIn {
    std::vector<game::LevelPos> missingGround;  ///< the exit's sides that are not ground
    int run = 0;  ///< passage cells (or cells past the grid) straight on
    std::optional<game::LevelPos> blockedAt;  ///< the cell that ends a run too short
};

}  // namespace

std::vector<std::string> CheckExitPassages(const game::LevelFile& level) {
    using game::LevelCell;
    using game::LevelPos;
    std::vector<std::string> problems;
    const int maxLength = game::kLevelStartLength + static_cast<int>(level.apples.size());
    const int needed = maxLength + 1;
    // y is tested first because it then indexes rows. Each row's own length bounds x, so a cell
    // past the end of a short row counts as outside.
    auto outside = [&](int x, int y) {
        return y < 0 || y >= level.Height() || x < 0 ||
               x >= static_cast<int>(level.rows[static_cast<std::size_t>(y)].size());
    };
    constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (LevelPos e : level.exits) {
        std::optional<WayIn> best;
        bool open = false;
        for (const auto& d : kDirs) {
            // No way in from ground, nor from the passage, which is walled in and reached only
            // through the exit.
            const LevelCell before = level.At(e.x - d[0], e.y - d[1]);
            if (before == LevelCell::Wall || before == LevelCell::Passage) continue;
            open = true;
            WayIn way;
            while (way.run < needed) {
                const int x = e.x + d[0] * (way.run + 1), y = e.y + d[1] * (way.run + 1);
                if (!outside(x, y) && level.At(x, y) != LevelCell::Passage) {
                    way.blockedAt = LevelPos{x, y};
                    break;
                }
                ++way.run;
            }
            // Swapping the components of d gives the two cells across the way in: for d = (1, 0)
            // they are (e.x, e.y + 1) and (e.x, e.y - 1).
            for (LevelPos side : {LevelPos{e.x + d[1], e.y + d[0]}, LevelPos{e.x - d[1], e.y - d[0]}})
                if (level.At(side) != LevelCell::Wall) way.missingGround.push_back(side);
            const bool sound = way.run == needed && way.missingGround.empty();
            if (sound) {
                best.reset();
                break;
            }
            // The longer run wins, then fewer missing sides; on a full tie the earlier direction
            // stays.
            if (!best || way.run > best->run ||
                (way.run == best->run && way.missingGround.size() < best->missingGround.size()))
                best = way;
        }
        if (!open) {
            problems.push_back("exit " + Cell(e) +
                               ": no open side to enter from (ground or passage on all four sides)");
            continue;
        }
        // An open exit with no best had a sound direction, which cleared it.
        if (!best) continue;
        std::string what = "exit " + Cell(e) + ":";
        if (!best->missingGround.empty()) {
            auto named = [&](LevelPos p) { return Cell(p) + (outside(p.x, p.y) ? " (outside the grid)" : ""); };
            what += " needs ground at " + named(best->missingGround[0]);
            if (best->missingGround.size() > 1) what += " and " + named(best->missingGround[1]);
            what += ", on both sides of the way in";
        }
        // A run below needed ended at the break above, so blockedAt is set here. If the run is
        // long enough, missingGround cannot be empty, or the direction would have been sound.
        if (best->run < needed) {
            if (!best->missingGround.empty()) what += ";";
            what += " the passage straight on is " + std::to_string(best->run) + " cell" + (best->run == 1 ? "" : "s") +
                    ", blocked at " + Cell(*best->blockedAt) + " by '" +
                    game::LevelCellChar(level.At(*best->blockedAt)) + "'; a snake of up to " +
                    std::to_string(maxLength) + " needs " + std::to_string(needed) +
                    " passage cells ('~') or the grid's edge";
        }
        problems.push_back(what);
    }
    return problems;
}

}  // namespace tools
