/*
 * Checks levels against the campaign's limits, first one level alone and then the ordered list as
 * a whole. A check returns its problems as texts, and an empty result means it passed; the
 * campaign checks return one such list per level, at the same index as the level. Solver results
 * such as the shortest solution, the state space and the state counts are handed in, and only
 * StraightWalkMoves replays moves on the rule model. LayoutOf cuts a level down to the part in
 * play, the form in which LayoutDifference compares two levels.
 */
#include "tools/levelquality/CampaignChecks.h"

#include "engine/core/TextEscape.h"
#include "tools/solver/RuleModel.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tools {

namespace {

std::string Cell(game::LevelPos p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

std::string NumberList(const std::vector<int>& numbers) {
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) list += (i ? ", " : "") + std::to_string(numbers[i]);
    return list;
}

// Rounds to whole percents for the message only, so 0.256 prints as 26%; the checks compare the
// unrounded value.
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100 * share);
    return text;
}

std::string Level(int number) { return "level " + std::to_string(number); }

}  // namespace

// ---- One level alone ----

Problems CheckHasHint(const game::LevelFile& level) {
    if (!level.hint.empty()) return {};
    return {"no 'hint:' (the level's idea for the hint button, not its moves)"};
}

// Replays the moves and collects the 1-based numbers of those that repeat the key before them and
// do nothing but move the snake. If all of "RRRU" are plain steps, the result is 2 and 3: the
// first R starts the walk and the U turns. A level beyond the model's limits gives an empty list.
std::vector<int> StraightWalkMoves(const game::LevelFile& level, const std::string& moves) {
    std::vector<int> straight;
    const RuleModel model(level);
    if (!model.LimitError().empty()) return straight;
    ModelState s = model.Initial();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Move m;
        if (!MoveFromLetter(moves[i], m)) break;
        StepEvents ev;
        const StepOutcome outcome = model.Step(s, m, &ev);
        // Eating, pushing a stone, or a fall of the snake or of a stone makes the step count as
        // more than walking. The winning step can still be plain, which is why Won is accepted
        // here although the loop ends after it.
        const bool plain = (outcome == StepOutcome::Moved || outcome == StepOutcome::Won) && !ev.ate &&
                           ev.pushedStones == 0 && ev.snakeFall == 0 && ev.stonesDropped == 0;
        if (plain && i > 0 && moves[i] == moves[i - 1]) straight.push_back(static_cast<int>(i) + 1);
        if (outcome != StepOutcome::Moved) break;
    }
    return straight;
}

Problems CheckStraightWalk(const game::LevelFile& level, const std::string& shortest, std::optional<int> number) {
    // The empty test also keeps the division below from dividing by zero. A level without a number
    // gets no exemption and is held to the limit.
    if (shortest.empty() || (number && *number < kFirstLevelWithWalkLimit)) return {};
    const std::vector<int> straight = StraightWalkMoves(level, shortest);
    const double share = static_cast<double>(straight.size()) / static_cast<double>(shortest.size());
    // The small tolerance lets a share exactly at the limit pass in spite of floating-point
    // rounding.
    if (share <= kMaxStraightWalkShare + 1e-9) return {};
    return {std::to_string(straight.size()) + " of the " + std::to_string(shortest.size()) +
            " moves of the shortest solution " + shortest + " only continue a straight walk (moves " +
            NumberList(straight) + "): " + Percent(share) + ", at most " + Percent(kMaxStraightWalkShare)};
}

Problems CheckShortestWays(const game::LevelFile& level, std::int64_t count, bool capped) {
    // A 'ways:' header waives the limit whatever the count. When the count was capped it is a
    // lower bound, hence "at least" in the message.
    if (count <= kMaxShortestWays || !level.ways.empty()) return {};
    return {(capped ? "at least " : "") + std::to_string(count) + " shortest solutions, more than " +
            std::to_string(kMaxShortestWays) + " (a 'ways:' header says why, when that is meant)"};
}

// Finds ground cells inside the frame whose four direct neighbours are neither ground, exit nor
// passage. Diagonal neighbours do not count, so two blocks touching only at a corner are both
// isolated.
std::vector<game::LevelPos> IsolatedBlocks(const game::LevelFile& level) {
    using game::LevelCell;
    std::vector<game::LevelPos> blocks;
    const int w = level.Width(), h = level.Height();
    for (game::LevelPos p : level.walls) {
        // Border cells are left out, which also means that the four neighbours looked up below lie
        // within the grid.
        if (p.x == 0 || p.y == 0 || p.x == w - 1 || p.y == h - 1) continue;
        bool alone = true;
        for (game::LevelPos n : {game::LevelPos{p.x + 1, p.y}, game::LevelPos{p.x - 1, p.y},
                                 game::LevelPos{p.x, p.y + 1}, game::LevelPos{p.x, p.y - 1}}) {
            const LevelCell c = level.At(n);
            alone = alone && c != LevelCell::Wall && c != LevelCell::Exit && c != LevelCell::Passage;
        }
        if (alone) blocks.push_back(p);
    }
    return blocks;
}

Problems CheckIsolatedBlocks(const game::LevelFile& level) {
    const std::vector<game::LevelPos> blocks = IsolatedBlocks(level);
    if (static_cast<int>(blocks.size()) <= kMaxIsolatedBlocks) return {};
    std::string cells;
    for (std::size_t i = 0; i < blocks.size(); ++i) cells += (i ? " " : "") + Cell(blocks[i]);
    return {std::to_string(blocks.size()) + " isolated blocks (ground with no ground beside, above or below it) at " +
            cells + ": at most " + std::to_string(kMaxIsolatedBlocks)};
}

Problems CheckDecisionSteps(const StateSpace& space, std::optional<int> number) {
    if (number && *number < kFirstLevelWithDecisions) return {};
    if (space.shortest < 0) return {};  // the solver has said why
    // A cut-off exploration is reported as a problem of its own, since the fewest decision steps
    // cannot be relied on before all states were seen.
    if (!space.complete) return {"could not count decision steps (the exploration reached its state limit)"};
    if (space.fewestDecisionSteps >= kMinDecisionSteps) return {};
    return {"a shortest way has only " + std::to_string(space.fewestDecisionSteps) +
            " step(s) where another key kills the snake or leaves the level unwinnable: " + space.fewestDecisionWay +
            (space.decisionSteps.empty() ? "" : " (at step " + NumberList(space.decisionSteps) + ")") +
            "; every shortest way needs " + std::to_string(kMinDecisionSteps) + " from level " +
            std::to_string(kFirstLevelWithDecisions) + " on"};
}

// ---- The campaign as a whole ----

Layout LayoutOf(const game::LevelFile& level, const StateSpace& space) {
    using game::LevelCell;
    // The box starts inside out, so the first cell taken sets all four sides, and x1 still being
    // -1 afterwards means no cell was taken; the layout then stays empty.
    int x0 = level.Width(), y0 = level.Height(), x1 = -1, y1 = -1;
    auto take = [&](game::LevelPos p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (space.Touched(level, {x, y})) take({x, y});
    for (game::LevelPos p : level.exits) take(p);
    Layout layout;
    if (x1 < 0) return layout;
    // One more cell on each side brings in the ground that bounds the play: touched columns 2 to 5
    // give columns 1 to 6, width 6. The box may reach past the grid, so level.At is also asked for
    // cells outside it.
    x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;
    layout.width = x1 - x0 + 1;
    layout.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            LevelCell c = level.At(x, y);
            // These kinds are folded into Empty so that changing only them does not make a layout
            // count as different.
            if (c == LevelCell::Scenery || c == LevelCell::Goal || c == LevelCell::Body) c = LevelCell::Empty;
            layout.cells.push_back(c);
        }
    return layout;
}

// Returns the share of differing cells at the best overlap of the two layouts, from 0 for equal to
// 1 for nothing in common. All shifts up to kLayoutShift in both directions are tried and the
// smallest share wins, so a layout moved by a cell does not pass as new.
double LayoutDifference(const Layout& a, const Layout& b) {
    double best = 1;
    for (int dy = -kLayoutShift; dy <= kLayoutShift; ++dy)
        for (int dx = -kLayoutShift; dx <= kLayoutShift; ++dx) {
            // b's cell (x, y) lies over a's (x + dx, y + dy).
            int differ = 0, filled = 0;
            // The loops span the union of both boxes, so cells covered by only one layout are
            // compared too, and At is asked for positions outside a layout.
            for (int y = std::min(0, dy); y < std::max(a.height, b.height + dy); ++y)
                for (int x = std::min(0, dx); x < std::max(a.width, b.width + dx); ++x) {
                    const game::LevelCell ca = a.At(x, y), cb = b.At(x - dx, y - dy);
                    // Cells empty in both are not counted, or wide open space would make two
                    // levels look alike. With 10 cells filled in either layout and 3 of them
                    // differing, the share is 0.3.
                    if (ca == game::LevelCell::Empty && cb == game::LevelCell::Empty) continue;
                    ++filled;
                    differ += ca != cb ? 1 : 0;
                }
            if (filled > 0) best = std::min(best, static_cast<double>(differ) / filled);
        }
    return best;
}

CampaignFindings CheckUniqueShortest(const std::vector<CampaignLevel>& levels) {
    CampaignFindings findings(levels.size());
    std::map<std::string, int> first;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& moves = levels[i].shortest;
        if (moves.empty()) continue;
        // emplace keeps the entry already there, so if levels 3, 7 and 9 share a solution, both 7
        // and 9 are reported against 3.
        const auto [at, isNew] = first.emplace(moves, levels[i].number);
        if (!isNew) findings[i].push_back("the same shortest solution as " + Level(at->second) + " (" + moves + ")");
    }
    return findings;
}

CampaignFindings CheckLayoutsDiffer(const std::vector<CampaignLevel>& levels) {
    CampaignFindings findings(levels.size());
    // Each pair is compared once and the finding goes to the later level, which can collect
    // several.
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (levels[i].layout.cells.empty() || levels[j].layout.cells.empty()) continue;
            const double difference = LayoutDifference(levels[j].layout, levels[i].layout);
            if (difference < kMinLayoutDifference)
                findings[i].push_back("the layout differs from " + Level(levels[j].number) + "'s in only " +
                                      Percent(difference) + " of its cells (at least " + Percent(kMinLayoutDifference) +
                                      ")");
        }
    return findings;
}

// Within a chapter the explored states must not fall from level to level, apart from one breather,
// and the last levels must be among the hardest of the campaign. Every entry's level pointer is
// dereferenced, so none may be null.
CampaignFindings CheckStatesRise(const std::vector<CampaignLevel>& levels) {
    CampaignFindings findings(levels.size());
    if (levels.empty()) return findings;
    if (levels[0].level->chapter.empty())
        findings[0].push_back("the first level starts no chapter (write 'chapter: NAME')");
    std::size_t first = 0;  // the chapter's first level
    // levels.size() stands for "none yet"; no level index can equal it.
    std::size_t breather = levels.size();  // the chapter's breather, once it has one
    // Captures by reference and so names the chapter that first points at when it is called; first
    // has to be updated before a message is built. Only a campaign whose first level has no
    // chapter name takes the fallback wording.
    auto chapter = [&] {
        const std::string& name = levels[first].level->chapter;
        return name.empty() ? "the chapter from " + Level(levels[first].number)
                            : "chapter '" + engine::EscapeText(name, engine::kQuotedTextBytes) + "'";
    };
    auto states = [&](std::size_t i) { return std::to_string(levels[i].states) + " states"; };
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const game::LevelFile& level = *levels[i].level;
        if (i == 0 || !level.chapter.empty()) {
            // A new chapter starts afresh: its first level is not compared with the one before, so
            // the count may drop here.
            first = i, breather = levels.size();
            if (!level.breather.empty())
                findings[i].push_back("a breather that starts " + chapter() +
                                      " (a chapter's first level has none before it to rest from)");
            continue;
        }
        const std::string where = " in " + chapter();
        if (!level.breather.empty()) {
            if (breather != levels.size())
                findings[i].push_back("a second breather" + where + " (the first is " + Level(levels[breather].number) +
                                      ")");
            else breather = i;
            // A breather's own count is not compared with the level before it. A second one is
            // reported but does not replace the first.
            continue;
        }
        // After the breather the climb resumes from the level before it, and strictly: with 100
        // states, then a breather of 20, the next level needs at least 101. Elsewhere an equal
        // count passes. Index i - 2 exists because a recorded breather is never a chapter's first
        // level.
        if (breather == i - 1 && levels[i].states <= levels[i - 2].states)
            findings[i].push_back("explores " + states(i) + " after the breather " + Level(levels[i - 1].number) +
                                  ", not more than " + Level(levels[i - 2].number) + " before it (" + states(i - 2) +
                                  ")");
        else if (levels[i].states < levels[i - 1].states)
            findings[i].push_back("explores " + states(i) + ", fewer than " + Level(levels[i - 1].number) +
                                  " before it (" + states(i - 1) + ")" + where);
    }
    std::vector<std::int64_t> most;
    for (const CampaignLevel& l : levels) most.push_back(l.states);
    std::sort(most.begin(), most.end(), std::greater<>());
    if (most.size() > static_cast<std::size_t>(kHardestLevels)) {
        // The count of the last level still among the hardest; ties with it pass. If three were
        // asked for and the counts were 90, 70, 70 and 50, least would be 70. Breathers are
        // counted and held to this like other levels.
        const std::int64_t least = most[kHardestLevels - 1];
        // The min keeps the unsigned subtraction from wrapping when the campaign has fewer levels
        // than the finale.
        for (std::size_t i = levels.size() - std::min<std::size_t>(levels.size(), kFinaleLevels); i < levels.size();
             ++i)
            if (levels[i].states < least)
                findings[i].push_back("explores " + states(i) + ": each of the last " + std::to_string(kFinaleLevels) +
                                      " levels must be among the " + std::to_string(kHardestLevels) +
                                      " that explore the most (the " + std::to_string(kHardestLevels) + "th explores " +
                                      std::to_string(least) + ")");
    }
    return findings;
}

// Joins the findings level by level in a fixed order: repeated solutions, then similar layouts,
// then state counts.
CampaignFindings CheckCampaign(const std::vector<CampaignLevel>& levels) {
    CampaignFindings all(levels.size());
    for (const CampaignFindings& found :
         {CheckUniqueShortest(levels), CheckLayoutsDiffer(levels), CheckStatesRise(levels)})
        for (std::size_t i = 0; i < levels.size(); ++i) all[i].insert(all[i].end(), found[i].begin(), found[i].end());
    return all;
}

}  // namespace tools
