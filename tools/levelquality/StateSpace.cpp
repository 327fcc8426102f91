/*
 * Explores a level breadth-first with the solver's RuleModel and measures the resulting graph.
 * ExploreStates expands the stored states in index order and records four edges, a win mark, a
 * death mark and a frame mark for each, all indexed by state number. Distances then runs forward
 * from the start, and a backward walk over the reversed edges finds the states that can still win.
 * FindDecisionSteps combines both directions, so it runs last and only after a complete
 * exploration that found a win.
 */
#include "tools/levelquality/StateSpace.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/StateStore.h"

#include <deque>
#include <limits>
#include <set>

namespace tools {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// The order matters twice: edges[4 * i + k] belongs to kMoves[k], and wins keeps 1 plus the Move
// value, which is read back as kMoves[wins - 1]. A new order here must match the enum's values.
constexpr Move kMoves[] = {Move::Up, Move::Down, Move::Left, Move::Right};

game::LevelPos Step(game::LevelPos p, Move m) {
    switch (m) {
        case Move::Up: return {p.x, p.y + 1};
        case Move::Down: return {p.x, p.y - 1};
        case Move::Left: return {p.x - 1, p.y};
        case Move::Right: return {p.x + 1, p.y};
    }
    return p;
}

bool InGrid(const game::LevelFile& level, game::LevelPos p) {
    return p.x >= 0 && p.y >= 0 && p.x < level.Width() && p.y < level.Height();
}

const char* MoveName(Move m) {
    switch (m) {
        case Move::Up: return "up";
        case Move::Down: return "down";
        case Move::Left: return "left";
        case Move::Right: return "right";
    }
    return "?";
}

/// Breadth-first distances from `sources` over `edges`, visiting only nodes `allowed` admits.
template <typename Allowed>
std::vector<int> Distances(const std::vector<std::uint32_t>& edges, std::size_t count, Allowed allowed) {
    std::vector<int> dist(count, -1);
    if (count == 0 || !allowed(0)) return dist;
    std::deque<std::uint32_t> open{0};
    dist[0] = 0;
    while (!open.empty()) {
        const std::uint32_t i = open.front();
        open.pop_front();
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t j = edges[4 * i + static_cast<std::size_t>(k)];
            if (j == kNone || dist[j] >= 0 || !allowed(j)) continue;
            dist[j] = dist[i] + 1;
            open.push_back(j);
        }
    }
    return dist;
}

/// Fills the decision-step figures of `space` from the explored graph: `edges` (four successors a
/// state), `firstIn`/`from` (its predecessors), each state's first winning move (0 for none), those with a killing
/// move, those that can still win, and the distances from the start.
void FindDecisionSteps(StateSpace& space, const std::vector<std::uint32_t>& edges,
                       const std::vector<std::uint32_t>& firstIn, const std::vector<std::uint32_t>& from,
                       const std::vector<std::uint8_t>& wins, const std::vector<std::uint8_t>& dies,
                       const std::vector<std::uint8_t>& live, const std::vector<int>& dist) {
    const std::size_t count = wins.size();
    // Moves left to a win (the winning move counted), walking the edges backwards.
    std::vector<int> toWin(count, -1);
    std::deque<std::uint32_t> open;
    for (std::size_t i = 0; i < count; ++i)
        if (wins[i]) toWin[i] = 1, open.push_back(static_cast<std::uint32_t>(i));
    while (!open.empty()) {
        const std::uint32_t i = open.front();
        open.pop_front();
        for (std::uint32_t k = firstIn[i]; k < firstIn[i + 1]; ++k)
            if (toWin[from[k]] < 0) toWin[from[k]] = toWin[i] + 1, open.push_back(from[k]);
    }
    // A state lies on a shortest way when the moves made plus the moves left equal the shortest
    // win. With shortest 14, a state 5 moves in and 9 from the win qualifies, while one with 10
    // left belongs to a way of 15.
    auto onShortest = [&](std::size_t i) {
        return dist[i] >= 0 && toWin[i] > 0 && dist[i] + toWin[i] == space.shortest;
    };
    auto decision = [&](std::size_t i) {
        if (dies[i]) return true;
        for (int k = 0; k < 4; ++k)
            if (const std::uint32_t j = edges[4 * i + static_cast<std::size_t>(k)]; j != kNone && !live[j]) return true;
        return false;
    };
    // The fewest decision steps up to each state of a shortest way. The store holds the states in
    // breadth-first order, so every state comes after the states one move nearer the start.
    constexpr int kUnset = std::numeric_limits<int>::max();
    std::vector<int> fewest(count, kUnset);
    std::vector<std::uint32_t> cameBy(count, kNone);  // the edge a fewest way arrives by
    if (!onShortest(0)) return;
    fewest[0] = decision(0) ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (fewest[i] == kUnset) continue;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint32_t j = edges[4 * i + k];
            // Only edges that lead one move further from the start and stay on a shortest way
            // count, so j has a higher index than i and fewest[i] is final before it is passed on.
            if (j == kNone || dist[j] != dist[i] + 1 || !onShortest(j)) continue;
            const int n = fewest[i] + (decision(j) ? 1 : 0);
            // An edge number holds both the state and the move: 30 is 4 * 7 + 2, state 7 left by
            // kMoves[2], which is Left. The strict comparison keeps the first way found on a tie.
            if (n < fewest[j]) fewest[j] = n, cameBy[j] = static_cast<std::uint32_t>(4 * i + k);
        }
    }
    std::size_t best = count;
    for (std::size_t i = 0; i < count; ++i)
        if (wins[i] && toWin[i] == 1 && fewest[i] != kUnset && (best == count || fewest[i] < fewest[best])) best = i;
    if (best == count) return;
    space.fewestDecisionSteps = fewest[best];
    // Back along the edges to the start; the winning move is whichever of the state's wins.
    std::vector<std::size_t> states{best};
    std::string moves;
    // The start keeps kNone in cameBy, because no counted edge leads to distance 0, and that ends
    // the walk. Letters and states go in at the front since the walk runs from the win back.
    for (std::size_t i = best; cameBy[i] != kNone; i = cameBy[i] / 4) {
        moves.insert(moves.begin(), MoveLetter(kMoves[cameBy[i] % 4]));
        states.insert(states.begin(), cameBy[i] / 4);
    }
    space.fewestDecisionWay = moves + MoveLetter(kMoves[wins[best] - 1]);
    for (std::size_t step = 0; step < states.size(); ++step)
        if (decision(states[step])) space.decisionSteps.push_back(static_cast<int>(step) + 1);
}

}  // namespace

bool InsideFrame(const game::LevelFile& level, const std::vector<game::LevelPos>& cells) {
    for (game::LevelPos p : cells)
        if (!InGrid(level, p) || level.At(p) == game::LevelCell::Passage) return false;
    return true;
}

StateSpace ExploreStates(const game::LevelFile& level, std::int64_t maxStates) {
    StateSpace space;
    RuleModel model(level);
    if (!model.LimitError().empty()) return space;
    StateCodec codec(model);
    StateStore store(codec.Size());
    std::vector<std::uint8_t> key(codec.Size());
    ModelState current = model.Initial();
    codec.Encode(current, key.data());
    // The start must get index 0, since Distances and FindDecisionSteps begin there. It has no
    // predecessor, so the state number and move given here are placeholders.
    store.Insert(key.data(), 0, Move::Up);

    std::vector<std::uint32_t> edges;  // four successors per state, kNone where a move changes nothing
    std::vector<std::uint8_t> wins;  // a move from the state enters an exit: 1 + the first such move
    std::vector<std::uint8_t> inFrame;
    std::vector<std::uint8_t> dies;  // some move from the state kills the snake
    std::set<std::string> backdoors;
    ModelState next;
    std::vector<game::LevelPos> cells;
    space.complete = true;
    space.touched.assign(static_cast<std::size_t>(level.Width() * level.Height()), 0);
    auto touch = [&](game::LevelPos p) {
        if (InGrid(level, p)) space.touched[static_cast<std::size_t>(p.y * level.Width() + p.x)] = 1;
    };
    // store.Count() is read again on each pass because expanding a state can add more. The store
    // thus serves as the breadth-first queue, and i is the number of the state being expanded.
    for (std::size_t i = 0; i < store.Count(); ++i) {
        codec.Decode(store.Key(i), current);
        cells.clear();
        for (int c : current.snake) cells.push_back(model.Pos(c));
        for (game::LevelPos p : cells) touch(p);
        for (int c : current.stones) touch(model.Pos(c));
        inFrame.push_back(InsideFrame(level, cells) ? 1 : 0);
        wins.push_back(0);
        dies.push_back(0);
        for (Move m : kMoves) {
            // Step changes its argument even when the snake dies, so each move starts from a fresh
            // copy of current.
            next = current;
            std::uint32_t to = kNone;
            StepEvents ev;
            const StepOutcome outcome = model.Step(next, m, &ev);
            if (outcome == StepOutcome::Died) dies[i] = 1;
            // Falls set dies but are left out of this list, and moves past the cap are dropped
            // from it while dies still records them.
            if (outcome == StepOutcome::Died && ev.death != DeathCause::Fall &&
                space.killingMoves.size() < StateSpace::kMaxKillingMoves)
                space.killingMoves.push_back({current, m, model.Pos(ev.deathCell)});
            if (outcome == StepOutcome::Won) {
                if (!wins[i]) wins[i] = static_cast<std::uint8_t>(1 + static_cast<int>(m));  // the first winning move
                const game::LevelPos from = model.Pos(current.snake[0]);
                const game::LevelPos exit = Step(from, m);
                // The head's cell before the winning move decides: outside the grid or on a
                // passage cell, the entry is a backdoor. The set merges the same entry found from
                // many states and sorts the messages.
                if (!InGrid(level, from) || level.At(from) == game::LevelCell::Passage)
                    backdoors.insert("exit (" + std::to_string(exit.x) + ", " + std::to_string(exit.y) +
                                     ") can be entered moving " + MoveName(m) + " from (" + std::to_string(from.x) +
                                     ", " + std::to_string(from.y) + ")");
            } else if (outcome == StepOutcome::Moved) {
                codec.Encode(next, key.data());
                if (store.Count() < static_cast<std::size_t>(maxStates)) {
                    store.Insert(key.data(), static_cast<std::uint32_t>(i), m);
                    to = static_cast<std::uint32_t>(store.Find(key.data()));
                } else {
                    // The store is full, but a move may still lead to a state it already holds,
                    // and that edge is kept. Only a state that is not there makes the exploration
                    // incomplete.
                    const std::int64_t found = store.Find(key.data());
                    if (found < 0) space.complete = false;
                    else to = static_cast<std::uint32_t>(found);
                }
            }
            // Pushed for wins, deaths and blocked moves too, as kNone, so that each state owns
            // exactly four entries.
            edges.push_back(to);
        }
    }
    const std::size_t count = store.Count();
    space.states = static_cast<std::int64_t>(count);
    space.backdoorEntries.assign(backdoors.begin(), backdoors.end());

    auto shortestWin = [&](const std::vector<int>& dist) {
        // The winning move is not an edge, so it is added as 1: a start state that can win at once
        // has distance 0 and gives 1.
        int best = -1;
        for (std::size_t i = 0; i < count; ++i)
            if (wins[i] && dist[i] >= 0 && (best < 0 || dist[i] + 1 < best)) best = dist[i] + 1;
        return best;
    };
    const std::vector<int> dist = Distances(edges, count, [](std::uint32_t) { return true; });
    space.shortest = shortestWin(dist);
    space.shortestInFrame = shortestWin(Distances(edges, count, [&](std::uint32_t i) { return inFrame[i] != 0; }));

    // States that can still win: walk the edges backwards from the states with a winning move.
    std::vector<std::uint32_t> firstIn(count + 1, 0), from;
    for (std::uint32_t to : edges)
        if (to != kNone) ++firstIn[to + 1];
    // Running sums turn the counts into start offsets. With 0, 2 and 1 incoming edges for states 0
    // to 2, firstIn becomes 0, 0, 2, 3, so state 1 owns from[0] and from[1] and state 2 owns
    // from[2].
    for (std::size_t i = 0; i < count; ++i) firstIn[i + 1] += firstIn[i];
    from.resize(firstIn[count]);
    std::vector<std::uint32_t> fill(firstIn.begin(), firstIn.end() - 1);
    for (std::size_t e = 0; e < edges.size(); ++e)
        if (edges[e] != kNone) from[fill[edges[e]]++] = static_cast<std::uint32_t>(e / 4);
    std::vector<std::uint8_t> live(count, 0);
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < count; ++i)
        if (wins[i]) {
            live[i] = 1;
            open.push_back(static_cast<std::uint32_t>(i));
        }
    while (!open.empty()) {
        const std::uint32_t i = open.back();
        open.pop_back();
        for (std::uint32_t k = firstIn[i]; k < firstIn[i + 1]; ++k)
            if (!live[from[k]]) {
                live[from[k]] = 1;
                open.push_back(from[k]);
            }
    }
    for (std::size_t i = 0; i < count; ++i) space.deadEnds += live[i] ? 0 : 1;
    if (space.complete && space.shortest > 0) FindDecisionSteps(space, edges, firstIn, from, wins, dies, live, dist);
    return space;
}

}  // namespace tools
