/*
 * Tests the surroundings of each exit in all four directions and reports the exits for which no
 * direction fits. A direction fits when it has an open cell before the exit, ground on both sides
 * and a long enough run beyond it.
 */
#include "tools/solver/ExitPassageCheck.h"

#include <algorithm>

namespace tools {

std::vector<std::string> CheckExitPassages(const game::LevelFile& level) {
    using game::LevelCell;
    std::vector<std::string> problems;
    const int maxLength = game::kLevelStartLength + static_cast<int>(level.apples.size());
    // y is tested first because it indexes `rows`; the width is taken from the row itself.
    auto outside = [&](int x, int y) {
        return y < 0 || y >= level.Height() || x < 0 ||
               x >= static_cast<int>(level.rows[static_cast<std::size_t>(y)].size());
    };
    constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (game::LevelPos e : level.exits) {
        bool sound = false;
        int longest = 0;
        for (const auto& d : kDirs) {
            if (level.At(e.x - d[0], e.y - d[1]) == LevelCell::Wall) continue;
            int run = 0;
            // Cells outside the grid count towards the run. With `maxLength` 5 and an exit at x =
            // 8 in a row of 10, going right takes passage at x = 9 and then 10 to 14 outside,
            // which makes the six needed.
            while (run < maxLength + 1) {
                int x = e.x + d[0] * (run + 1), y = e.y + d[1] * (run + 1);
                if (!outside(x, y) && level.At(x, y) != LevelCell::Passage) break;
                ++run;
            }
            longest = std::max(longest, run);
            // Swapping the components of d gives the sideways step: (1, 0) becomes (0, 1).
            bool walled = level.At(e.x + d[1], e.y + d[0]) == LevelCell::Wall &&
                          level.At(e.x - d[1], e.y - d[0]) == LevelCell::Wall;
            if (walled && run == maxLength + 1) sound = true;
        }
        if (!sound)
            problems.push_back("exit (" + std::to_string(e.x) + ", " + std::to_string(e.y) +
                               "): needs ground on both sides and " + std::to_string(maxLength + 1) +
                               " passage cells straight on (longest run " + std::to_string(longest) + ")");
    }
    return problems;
}

}  // namespace tools
