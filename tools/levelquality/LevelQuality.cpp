/*
 * Judges whether a level is a sound puzzle by exploring its states and by solving copies of it
 * with one cell removed. The exploration comes first and gives the shortest win, against which
 * hazards and ground are measured. Apples and stones are instead tested by whether the level can
 * still be won without them. The removal checks share one parallel helper and depend on its
 * results keeping the order of the cells passed in. The level's notes can excuse an item or hazard
 * that would otherwise be reported.
 */
#include "tools/levelquality/LevelQuality.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/Solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <functional>
#include <thread>

namespace tools {

namespace {

std::string Cell(game::LevelPos p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Matches substrings, not whole words: "stone" is also found in "stones". The words passed in must
// be lower case, since only the notes are lowered.
bool Mentions(const std::string& notes, std::initializer_list<const char*> words) {
    const std::string text = Lower(notes);
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; });
}

/// Runs job(i) for i in [0, count) on a few threads; each job writes only its own slot.
void ForEachParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<std::size_t> nextJob{0};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. The counter ends beyond
        // count, as each worker takes one index too many before it stops.
        for (std::size_t i = nextJob++; i < count; i = nextJob++) job(i);
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well. All threads are joined before
    // returning, so the references the worker captured stay valid.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}

/// The solver's verdict on a level with one cell taken out.
struct Variant {
    bool solved = false;
    // Separates "no win exists" from "the search gave up": an unsolved variant is proof only when
    // this is true.
    bool exhausted = false;
    // Stays -1 unless solved, so it never equals the length of a real solution.
    int moves = -1;
};

// out[i] belongs to cells[i]. The vector gets its full size before the threads start, so the jobs
// write to separate elements and nothing is reallocated under them.
std::vector<Variant> SolveWithout(const game::LevelFile& level, const std::vector<game::LevelPos>& cells,
                                  const QualityLimits& limits) {
    std::vector<Variant> out(cells.size());
    ForEachParallel(cells.size(), [&](std::size_t i) {
        const SolveResult r = Solve(WithoutCell(level, cells[i]), {.maxStates = limits.maxVariantStates});
        out[i] = {r.solved, r.exhausted, r.solved ? static_cast<int>(r.moves.size()) : -1};
    });
    return out;
}

const char* HazardName(game::LevelCell c) {
    switch (c) {
        case game::LevelCell::Spikes: return "spikes";
        case game::LevelCell::Saw: return "saw";
        default: return "trap";
    }
}

}  // namespace

// Works on its own copy, so the caller's level is unchanged. p must lie inside the grid, as the
// row access is unchecked.
game::LevelFile WithoutCell(game::LevelFile level, game::LevelPos p) {
    level.rows[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = game::LevelCell::Empty;
    std::erase_if(level.apples, [&](const game::LevelApple& a) { return a.pos == p; });
    // A cell is held both in the rows and in a list for its kind, and the two must agree. Erasing
    // from a list that lacks p does nothing, so the kind need not be known.
    for (auto* list : {&level.walls, &level.stones, &level.spikes, &level.saws, &level.traps}) std::erase(*list, p);
    return level;
}

Problems CheckStaysInFrame(const game::LevelFile& level, const StateSpace& space) {
    Problems problems;
    // A negative length means no such win was found. With a shortest win of 12 moves and 15 inside
    // the grid, the second message appears; an unwinnable level is left to AssessLevel.
    if (space.shortest >= 0 && space.shortestInFrame != space.shortest)
        problems.push_back(space.shortestInFrame < 0
                               ? "the level can only be won by leaving the grid"
                               : "the shortest way leaves the grid (" + std::to_string(space.shortest) +
                                     " moves, " + std::to_string(space.shortestInFrame) + " inside it)");
    RuleModel model(level);
    ModelState s = model.Initial();
    std::vector<game::LevelPos> cells;
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        Move m;
        // The replay stops at an unknown letter or at any step that is not a plain move, including
        // the win itself. Only the first position outside the grid is reported.
        if (!MoveFromLetter(level.solution[i], m) || model.Step(s, m) != StepOutcome::Moved) break;
        cells.clear();
        for (int c : s.snake) cells.push_back(model.Pos(c));
        if (!InsideFrame(level, cells)) {
            problems.push_back("the solution leaves the grid at move " + std::to_string(i + 1));
            break;
        }
    }
    return problems;
}

Problems CheckExitEntries(const game::LevelFile& level, const StateSpace& space) {
    // Starts from the entries found during exploration and adds what the layout alone shows.
    Problems problems = space.backdoorEntries;
    for (game::LevelPos p : level.passage)
        for (game::LevelPos n : {game::LevelPos{p.x + 1, p.y}, game::LevelPos{p.x - 1, p.y}, game::LevelPos{p.x, p.y + 1},
                                 game::LevelPos{p.x, p.y - 1}}) {
            const bool inGrid = n.x >= 0 && n.y >= 0 && n.x < level.Width() && n.y < level.Height();
            // This is asked even for a neighbour outside the grid, before inGrid is tested, so At
            // has to accept such positions.
            const game::LevelCell c = level.At(n);
            if (inGrid && c != game::LevelCell::Wall && c != game::LevelCell::Passage && c != game::LevelCell::Exit) {
                problems.push_back("the passage at " + Cell(p) + " is open at " + Cell(n));
                // One open side is enough, so each passage cell adds at most one problem here.
                break;
            }
        }
    return problems;
}

Problems CheckItemsNeeded(const game::LevelFile& level, const QualityLimits& limits) {
    std::vector<game::LevelPos> cells;
    for (const auto& a : level.apples) cells.push_back(a.pos);
    // Apples come first and stones after them, so an index below appleCount marks an apple.
    const std::size_t appleCount = cells.size();
    cells.insert(cells.end(), level.stones.begin(), level.stones.end());
    const std::vector<Variant> verdicts = SolveWithout(level, cells, limits);
    Problems problems;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool apple = i < appleCount;
        const char* what = apple ? "apple" : "stone";
        // The notes must name the item and also hold a word for a deliberate distraction. The
        // match is by kind, not by position: "one apple is bait" excuses every apple in the level.
        if (Mentions(level.notes, {what}) && Mentions(level.notes, {"bait", "trap", "decoy", "not eat", "n't eat", "leave"}))
            continue;
        // Three results are possible: a win without the item makes it unneeded, an exhausted
        // search without a win proves it needed and adds nothing, and a search cut off by the
        // limit is reported as unproven.
        if (verdicts[i].solved)
            problems.push_back(std::string("the ") + what + " at " + Cell(cells[i]) + " is not needed (won in " +
                               std::to_string(verdicts[i].moves) + " moves without it)");
        else if (!verdicts[i].exhausted)
            problems.push_back(std::string("could not prove the ") + what + " at " + Cell(cells[i]) + " needed");
    }
    return problems;
}

Problems CheckHazardsMatter(const game::LevelFile& level, int shortest, const QualityLimits& limits) {
    std::vector<game::LevelPos> cells;
    for (const auto* list : {&level.spikes, &level.saws, &level.traps}) cells.insert(cells.end(), list->begin(), list->end());
    const std::vector<Variant> verdicts = SolveWithout(level, cells, limits);
    Problems problems;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const game::LevelCell kind = level.At(cells[i]);
        // With a shortest win of 14, a saw whose removal allows 11 closes a shorter way and
        // passes, while one that still gives 14 goes on to the notes check. An unsolved variant
        // has -1 and passes too.
        if (verdicts[i].moves != shortest) continue;
        const char* name = HazardName(kind);
        // The singular "spike" is searched for because it matches both "spike" and "spikes" in the
        // notes.
        if (Mentions(level.notes, {kind == game::LevelCell::Spikes ? "spike" : name})) continue;
        problems.push_back(std::string(name) + " at " + Cell(cells[i]) +
                           ": the shortest way is as long without it, and the notes name no way it closes");
    }
    return problems;
}

// Leaves out the ground that forms the frame, then solves the level without each remaining wall
// cell. space.shortest must be a real win: at -1 it would equal the mark of an unsolved variant
// and list walls wrongly.
std::vector<game::LevelPos> RemovableGround(const game::LevelFile& level, const StateSpace& space,
                                            const QualityLimits& limits) {
    using game::LevelCell;
    using game::LevelPos;
    const int w = level.Width(), h = level.Height();
    auto inGrid = [&](LevelPos p) { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; };
    auto neighbours = [](LevelPos p) {
        return std::array<LevelPos, 4>{LevelPos{p.x + 1, p.y}, LevelPos{p.x - 1, p.y}, LevelPos{p.x, p.y + 1},
                                       LevelPos{p.x, p.y - 1}};
    };
    // The outside: grid cells that are not ground and that nothing ever reaches, joined to the
    // grid's edge. Ground touching it (or the edge) is the frame's skin, not the puzzle.
    std::vector<std::uint8_t> outside(static_cast<std::size_t>(w * h), 0);
    std::vector<LevelPos> open;
    // A cell is marked as it is pushed, so it enters the stack at most once and the fill ends.
    // Cells are indexed row by row: in a grid 10 wide, (3, 2) is 23.
    auto enter = [&](LevelPos p) {
        if (!inGrid(p) || level.At(p) == LevelCell::Wall || space.Touched(level, p)) return;
        auto& o = outside[static_cast<std::size_t>(p.y * w + p.x)];
        if (o) return;
        o = 1;
        open.push_back(p);
    };
    // Corners are offered twice, and the mark makes the second call do nothing.
    for (int x = 0; x < w; ++x) enter({x, 0}), enter({x, h - 1});
    for (int y = 0; y < h; ++y) enter({0, y}), enter({w - 1, y});
    while (!open.empty()) {
        const LevelPos p = open.back();
        open.pop_back();
        for (LevelPos n : neighbours(p)) enter(n);
    }
    auto isFrame = [&](LevelPos p) {
        if (p.x == 0 || p.y == 0 || p.x == w - 1 || p.y == h - 1) return true;
        for (LevelPos n : neighbours(p)) {
            const LevelCell c = level.At(n);
            if (c == LevelCell::Exit || c == LevelCell::Passage) return true;  // walls an exit in
            if (inGrid(n) && outside[static_cast<std::size_t>(n.y * w + n.x)]) return true;
        }
        return false;
    };
    std::vector<LevelPos> inner;
    for (LevelPos p : level.walls)
        if (!isFrame(p)) inner.push_back(p);
    const std::vector<Variant> verdicts = SolveWithout(level, inner, limits);
    std::vector<LevelPos> removable;
    // Only an equal length counts. If the shortest win is 20 and removing a wall gives 18, that
    // wall shapes the puzzle and stays out of the list.
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (verdicts[i].moves == space.shortest) removable.push_back(inner[i]);
    return removable;
}

LevelQuality AssessLevel(const game::LevelFile& level, const QualityLimits& limits) {
    LevelQuality q;
    q.space = ExploreStates(level, limits.maxStates);
    if (q.space.shortest < 0) {
        // Only a complete exploration proves that no win exists. Either way the function returns
        // here, because the later checks need a shortest length to compare with.
        q.problems.push_back(q.space.complete ? "the level cannot be won" : "no win found within the state limit");
        return q;
    }
    // Problems are joined in the order of this list, so the report's order follows it.
    for (Problems found : {CheckStaysInFrame(level, q.space), CheckExitEntries(level, q.space),
                           CheckItemsNeeded(level, limits), CheckHazardsMatter(level, q.space.shortest, limits)})
        q.problems.insert(q.problems.end(), found.begin(), found.end());
    // Kept apart from the problems: removable ground alone does not add one.
    q.removableGround = RemovableGround(level, q.space, limits);
    return q;
}

}  // namespace tools
