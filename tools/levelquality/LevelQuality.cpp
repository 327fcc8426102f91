/*
 * Judges a puzzle level by solving altered copies of it and comparing the results with the level's
 * own shortest way. AssessLevel leads: it explores the states once, and the resulting StateSpace
 * then feeds the checks with the shortest length, the killing moves and the cells touched. The
 * item, hazard and ground checks build variants through WithoutCell and ReplaceCells and solve
 * them in parallel, each search under its own state limit. JudgeItems must run before
 * CheckItemsWork and CheckHazardsWork, which both read its verdicts. Findings come back as text,
 * while removable ground is returned as cells.
 */
#include "tools/levelquality/LevelQuality.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/Solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace tools {

namespace {

std::string Cell(game::LevelPos p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Names at most four cells so that a large group stays readable: six cells give four positions and
// "and 2 more".
std::string CellList(const std::vector<game::LevelPos>& cells) {
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i) list += (i ? ", " : "") + Cell(cells[i]);
    if (cells.size() > 4) list += " and " + std::to_string(cells.size() - 4) + " more";
    return list;
}

/// Runs job(i) for i in [0, count) on a few threads; each job writes only its own slot.
void ForEachParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1, so
    // there is always a worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<std::size_t> nextJob{0};
    auto worker = [&] {
        // The atomic counter hands out each index once, so no two threads run the same job, and a
        // thread that finishes early simply takes the next one.
        for (std::size_t i = nextJob++; i < count; i = nextJob++) job(i);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: with four threads, three are
    // spawned. With one, everything runs right here.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The jobs hold references to the caller's locals, so all threads must be joined before
    // returning.
    for (auto& t : pool) t.join();
}

/// The solver's verdict on a level with one cell taken out.
struct Variant {
    bool solved = false;
    // Tells a proven "cannot be won" from a search that stopped at its state limit; read it when
    // solved is false.
    bool exhausted = false;
    // Stays -1 when no win was found, so it must not be compared with a real length before
    // checking solved.
    int moves = -1;
};

std::vector<Variant> SolveWithout(const game::LevelFile& level, const std::vector<game::LevelPos>& cells,
                                  const QualityLimits& limits) {
    // Sized before the threads start, so each job assigns to a slot that never moves, and verdict
    // i belongs to cells[i] whatever order the jobs end in.
    std::vector<Variant> out(cells.size());
    ForEachParallel(cells.size(), [&](std::size_t i) {
        const SolveResult r = Solve(WithoutCell(level, cells[i]), {.maxStates = limits.maxVariantStates});
        out[i] = {r.solved, r.exhausted, r.solved ? static_cast<int>(r.moves.size()) : -1};
    });
    return out;
}

}  // namespace

game::LevelFile ReplaceCells(game::LevelFile level, const std::vector<game::LevelPos>& cells, bool ground) {
    for (game::LevelPos p : cells) {
        // Emptying the cell first drops its old entry from the lists, so a hazard turned to ground
        // is no longer listed as a hazard, and ground laid on ground is not listed twice.
        level = WithoutCell(std::move(level), p);
        if (!ground) continue;
        level.rows[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = game::LevelCell::Wall;
        level.walls.push_back(p);
    }
    // Restores one fixed order after the appends, higher y first and then lower x: (2,1), (1,3),
    // (0,3) becomes (0,3), (1,3), (2,1).
    std::sort(level.walls.begin(), level.walls.end(),
              [](game::LevelPos a, game::LevelPos b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    return level;
}

// Works on its own copy, so the caller's level is untouched. The grid and the lists describe the
// same cells and have to change together. p must lie inside the grid, as the rows are indexed
// without a check.
game::LevelFile WithoutCell(game::LevelFile level, game::LevelPos p) {
    level.rows[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = game::LevelCell::Empty;
    std::erase_if(level.apples, [&](const game::LevelApple& a) { return a.pos == p; });
    for (auto* list : {&level.walls, &level.stones, &level.spikes, &level.saws, &level.traps}) std::erase(*list, p);
    return level;
}

Problems CheckStaysInFrame(const game::LevelFile& level, const StateSpace& space) {
    Problems problems;
    // Silent when no win is known. Otherwise any difference counts: a shortest way of 14 moves
    // against 17 inside the grid is reported with both numbers.
    if (space.shortest >= 0 && space.shortestInFrame != space.shortest)
        problems.push_back(space.shortestInFrame < 0
                               ? "the level can only be won by leaving the grid"
                               : "the shortest way leaves the grid (" + std::to_string(space.shortest) + " moves, " +
                                     std::to_string(space.shortestInFrame) + " inside it)");
    RuleModel model(level);
    ModelState s = model.Initial();
    std::vector<game::LevelPos> cells;
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        Move m;
        // The replay ends at the first letter that is no move and at the first step whose outcome
        // is not Moved, a win included; the snake is tested only after steps that came back as
        // Moved.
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
    // Starts from the entries the exploration found, then adds what the grid alone shows about the
    // passage.
    Problems problems = space.backdoorEntries;
    // One finding for all the passage's open sides, which are usually one row left out.
    std::vector<game::LevelPos> open;
    for (game::LevelPos p : level.passage)
        for (game::LevelPos n : {game::LevelPos{p.x + 1, p.y}, game::LevelPos{p.x - 1, p.y},
                                 game::LevelPos{p.x, p.y + 1}, game::LevelPos{p.x, p.y - 1}}) {
            const bool inGrid = n.x >= 0 && n.y >= 0 && n.x < level.Width() && n.y < level.Height();
            const game::LevelCell c = level.At(n);
            // Only ground, passage and exit close a side; any other kind counts as open, an apple
            // or a hazard included. A cell touching two passage cells is listed once, and
            // neighbours beyond the grid are not listed.
            if (inGrid && c != game::LevelCell::Wall && c != game::LevelCell::Passage && c != game::LevelCell::Exit &&
                std::find(open.begin(), open.end(), n) == open.end())
                open.push_back(n);
        }
    if (!open.empty())
        problems.push_back("the exit's passage is open at " + CellList(open) + " (wall it in with ground)");
    return problems;
}

std::vector<ItemVerdict> JudgeItems(const game::LevelFile& level, int shortest, const QualityLimits& limits) {
    std::vector<ItemVerdict> items;
    std::vector<game::LevelPos> cells;
    // Apples first, then stones; cells and verdicts keep this same order, which lets the loop
    // below pair them by index.
    for (const auto& a : level.apples) items.push_back({a.pos, true});
    for (game::LevelPos p : level.stones) items.push_back({p, false});
    for (const ItemVerdict& item : items) cells.push_back(item.cell);
    const std::vector<Variant> verdicts = SolveWithout(level, cells, limits);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Variant& v = verdicts[i];
        ItemVerdict& item = items[i];
        item.movesWithout = v.moves;
        // Solved is tested first because an unsolved variant carries -1 moves, which would
        // otherwise pass for a shorter way. With a shortest way of 12, a variant won in 10 makes
        // the item an Obstacle, 15 a Shortcut and 12 Spare.
        if (!v.solved) item.work = v.exhausted ? ItemWork::Needed : ItemWork::Unproven;
        else if (v.moves < shortest) item.work = ItemWork::Obstacle;
        else if (v.moves > shortest) item.work = ItemWork::Shortcut;
        else item.work = ItemWork::Spare;
    }
    return items;
}

Problems CheckItemsWork(const game::LevelFile& level, const std::vector<ItemVerdict>& items) {
    Problems advice;
    for (const ItemVerdict& item : items) {
        // Bait is skipped before its verdict is read, so a bait cell raises neither the spare nor
        // the "could not tell" advice.
        if (std::find(level.bait.begin(), level.bait.end(), item.cell) != level.bait.end()) continue;
        const std::string what = std::string("the ") + (item.apple ? "apple" : "stone") + " at " + Cell(item.cell);
        if (item.work == ItemWork::Spare)
            advice.push_back(what + " is spare: the level is won in " + std::to_string(item.movesWithout) +
                             " moves with it or without it (name its cell in 'bait:' if it is there to tempt)");
        else if (item.work == ItemWork::Unproven)
            advice.push_back("could not tell what " + what + " does (the search without it reached its state limit)");
    }
    return advice;
}

namespace {

/// Touching cells of one kind of hazard, and what stands in for them in a variant.
struct HazardGroup {
    game::LevelCell kind;
    std::vector<game::LevelPos> cells;
};

std::vector<HazardGroup> HazardGroups(const game::LevelFile& level) {
    std::vector<HazardGroup> groups;
    // Shared by all three lists, so a cell already taken into a group does not start another when
    // the loop reaches it.
    std::set<game::LevelPos> seen;
    for (const auto* list : {&level.spikes, &level.saws, &level.traps})
        for (game::LevelPos start : *list) {
            if (!seen.insert(start).second) continue;
            // The group's kind comes from the grid, and the fill joins only side neighbours of
            // that kind: a saw beside a spike, or two spikes touching at a corner, end up in
            // separate groups.
            HazardGroup g{level.At(start), {}};
            std::vector<game::LevelPos> open{start};
            while (!open.empty()) {
                const game::LevelPos p = open.back();
                open.pop_back();
                g.cells.push_back(p);
                for (game::LevelPos n : {game::LevelPos{p.x + 1, p.y}, game::LevelPos{p.x - 1, p.y},
                                         game::LevelPos{p.x, p.y + 1}, game::LevelPos{p.x, p.y - 1}})
                    if (level.At(n) == g.kind && seen.insert(n).second) open.push_back(n);
            }
            // The fill order depends on where it began; sorting makes the cells named in the
            // advice follow a fixed order.
            std::sort(g.cells.begin(), g.cells.end());
            groups.push_back(std::move(g));
        }
    return groups;
}

bool Holds(const std::vector<game::LevelPos>& cells, game::LevelPos p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
}

/// Whether hazard cells replaced by ground or empty space change what the level asks: a shorter
/// way, a needed item no longer needed, a killing move that now leads to a win, or (as empty
/// space) a stone they held up gone.
bool DoesWork(const game::LevelFile& level, const StateSpace& space, const std::vector<ItemVerdict>& items,
              const std::vector<game::LevelPos>& cells, bool ground, const QualityLimits& limits) {
    // Tests run from one search to several, and the first that succeeds settles the answer. Say
    // the shortest way is 20: a variant won in 18 counts as work for ground and empty space alike,
    // one won in 24 only for empty space, since new ground can lengthen a way merely by blocking
    // it.
    const game::LevelFile variant = ReplaceCells(level, cells, ground);
    const SolveOptions options{.maxStates = limits.maxVariantStates};
    const SolveResult plain = Solve(variant, options);
    if (plain.solved && static_cast<int>(plain.moves.size()) < space.shortest) return true;
    // Spikes and saws hold stones up: one the level cannot do without (or only the long way) is
    // needed as a stone is.
    if (!ground && (plain.exhausted || (plain.solved && static_cast<int>(plain.moves.size()) > space.shortest)))
        return true;
    // If the variant can be won without an item the real level needs, the hazard was part of what
    // made that item necessary. This costs one more search for each needed item.
    for (const ItemVerdict& item : items)
        if (item.work == ItemWork::Needed && Solve(WithoutCell(variant, item.cell), options).solved) return true;

    const RuleModel model(variant);
    // Collects the states in which the snake survives a move that used to kill it, so that one
    // search can start from all of them.
    SolveExtras fromKills;
    fromKills.countCap = 1;
    for (const KillingMove& kill : space.killingMoves) {
        if (!Holds(cells, kill.cell)) continue;
        // A stone resting in a trap's cell has no place once the cell is ground.
        if (ground && std::any_of(kill.before.stones.begin(), kill.before.stones.end(),
                                  [&](int c) { return Holds(cells, model.Pos(c)); }))
            continue;
        // Step changes the state it is given, and the recorded one is shared by trials on other
        // threads, so a copy is moved. Its cell numbers are read by the variant's model, which
        // relies on ReplaceCells keeping the grid's size.
        ModelState after = kill.before;
        const StepOutcome outcome = model.Step(after, kill.move);
        if (outcome == StepOutcome::Won) return true;
        // Outcomes other than Won and Moved are dropped: the move still fails in the variant and
        // gives nothing to search from.
        if (outcome == StepOutcome::Moved) fromKills.starts.push_back(std::move(after));
    }
    return !fromKills.starts.empty() && Solve(variant, options, fromKills).solved;
}

}  // namespace

Problems CheckHazardsWork(const game::LevelFile& level, const StateSpace& space, const std::vector<ItemVerdict>& items,
                          const QualityLimits& limits) {
    const std::vector<HazardGroup> groups = HazardGroups(level);
    // Every group is tried whole and, when it has more than one cell, a cell at a time; each as
    // ground and as empty space.
    struct Trial {
        std::size_t group;
        std::vector<game::LevelPos> cells;
        bool ground;
    };
    // A single-cell group gives two trials, one as ground and one as empty space; a group of three
    // gives eight, two for the whole and six for its cells.
    std::vector<Trial> trials;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (bool ground : {true, false}) {
            trials.push_back({g, groups[g].cells, ground});
            if (groups[g].cells.size() > 1)
                for (game::LevelPos p : groups[g].cells) trials.push_back({g, {p}, ground});
        }
    // Bytes rather than vector<bool>, whose neighbouring elements share storage and could not be
    // written from several threads at once.
    std::vector<std::uint8_t> works(trials.size(), 0);
    ForEachParallel(trials.size(), [&](std::size_t i) {
        works[i] = DoesWork(level, space, items, trials[i].cells, trials[i].ground, limits) ? 1 : 0;
    });
    Problems advice;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        bool worked = false;
        // One successful trial clears the whole group, even if it changed just one of its cells.
        for (std::size_t i = 0; i < trials.size(); ++i) worked = worked || (trials[i].group == g && works[i]);
        if (worked) continue;
        // Only chooses the wording: a killing move that ends on the group means it is reached but
        // pointless, none means it is never reached.
        const bool reached = std::any_of(space.killingMoves.begin(), space.killingMoves.end(),
                                         [&](const KillingMove& k) { return Holds(groups[g].cells, k.cell); });
        const bool many = groups[g].cells.size() > 1;
        const std::string name = groups[g].kind == game::LevelCell::Saw    ? (many ? "saws" : "saw")
                                 : groups[g].kind == game::LevelCell::Trap ? (many ? "traps" : "trap")
                                                                           : "spikes";
        advice.push_back(name + " at " + CellList(groups[g].cells) +
                         (reached ? ": only makes a dead end deadly (without it no shorter way opens, every apple "
                                    "and stone is still needed, and no snake it kills could have won)"
                                  : ": never reached (no move a player can make ends on it)"));
    }
    return advice;
}

// Needs a level with a known win. Unsolved variants carry -1 moves, and a shortest of -1 would
// match them all. Each cell is tried alone, so two cells returned here need not both be able to go
// at once.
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
    auto enter = [&](LevelPos p) {
        // The grid test must come first, as the index below is valid only inside the grid. Ground
        // and touched cells stop the flood, so an untouched pocket enclosed by them is not
        // outside, and the ground around it can still be judged.
        if (!inGrid(p) || level.At(p) == LevelCell::Wall || space.Touched(level, p)) return;
        auto& o = outside[static_cast<std::size_t>(p.y * w + p.x)];
        if (o) return;
        // Marked when queued, not when taken out, so a cell reached from several sides is expanded
        // once.
        o = 1;
        open.push_back(p);
    };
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
    // Frame cells are left out before solving, which also saves a search for each of them.
    const std::vector<Variant> verdicts = SolveWithout(level, inner, limits);
    std::vector<LevelPos> removable;
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (verdicts[i].moves == space.shortest) removable.push_back(inner[i]);
    return removable;
}

LevelQuality AssessLevel(const game::LevelFile& level, const QualityLimits& limits) {
    LevelQuality q;
    q.space = ExploreStates(level, limits.maxStates);
    // Runs before the test for a win, so faults at the exit are reported for levels that cannot be
    // won too.
    q.errors = CheckExitEntries(level, q.space);
    if (q.space.shortest < 0) {
        // Only a complete exploration proves there is no win; one cut off by the limit says just
        // that none was found. Either way it returns here, because the remaining checks measure
        // against the shortest length.
        q.errors.push_back(q.space.complete ? "the level cannot be won" : "no win found within the state limit");
        return q;
    }
    const std::vector<ItemVerdict> items = JudgeItems(level, q.space.shortest, limits);
    // The braces fix the order of the advice: frame, then items, then hazards.
    for (Problems found : {CheckStaysInFrame(level, q.space), CheckItemsWork(level, items),
                           CheckHazardsWork(level, q.space, items, limits)})
        q.advice.insert(q.advice.end(), found.begin(), found.end());
    q.removableGround = RemovableGround(level, q.space, limits);
    return q;
}

}  // namespace tools
