#include "tools/difftest/Differential.h"

#include <algorithm>
#include <bit>
#include <random>
#include <sstream>

#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "tools/solver/RuleModel.h"

namespace tools {

namespace {

/// Our own mapping of the generator's output to a range, so a seed means the same case with every
/// standard library.
class CaseRandom {
public:
    explicit CaseRandom(std::uint64_t seed) : engine_(seed) {}
    // n must be positive, since the remainder by zero is undefined. The engine's sequence is fixed
    // by the C++ standard, while the library's distributions are not, hence the plain remainder.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Walks the list, taking each weight off r until r falls inside one. With kMoves the total is
    // 100: r = 40 is past R's 34, leaving 6, which is below 22, so U is picked.
    char Pick(const std::vector<std::pair<char, int>>& weighted) {
        int total = 0;
        for (const auto& [c, w] : weighted) total += w;
        int r = Below(total);
        for (const auto& [c, w] : weighted) {
            if (r < w) return c;
            r -= w;
        }
        // Not reached with positive weights, because r starts below their total; it gives every
        // path a return value.
        return weighted.back().first;
    }

private:
    std::mt19937_64 engine_;
};

// Weights are relative and here add up to 95, so '.' comes up in 52 of 95 draws. Changing a weight
// or the order changes the level every seed stands for.
const std::vector<std::pair<char, int>> kInterior = {
    {'.', 52}, {'#', 16}, {'A', 5}, {'a', 2}, {'O', 8}, {'^', 3}, {'*', 2}, {'x', 4}, {'G', 1}, {',', 2},
};
const std::vector<std::pair<char, int>> kMoves = {{'R', 34}, {'U', 22}, {'D', 22}, {'L', 22}};

std::string LevelText(CaseRandom& random) {
    const int width = random.Between(6, 10);
    const int height = random.Between(5, 8);
    // rows[y], y = 0 the bottom row.
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (int y = 1; y < height; ++y)
        for (int x = 1; x + 1 < width; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = random.Pick(kInterior);
    rows[0] = std::string(static_cast<std::size_t>(width), '#');
    for (int y = 1; y < height; ++y) {
        rows[static_cast<std::size_t>(y)].front() = '#';
        rows[static_cast<std::size_t>(y)].back() = '#';
    }
    // An exit in the right wall, walled above and below, entered from the left.
    const int exitY = random.Between(1, height - 2);
    rows[static_cast<std::size_t>(exitY)].back() = 'E';
    rows[static_cast<std::size_t>(exitY)][static_cast<std::size_t>(width - 2)] = '.';
    // The head with room for the body to its left.
    const int headY = random.Between(1, height - 1);
    const int headX = random.Between(3, width - 2);
    std::string& row = rows[static_cast<std::size_t>(headY)];
    row[static_cast<std::size_t>(headX)] = 'H';
    row[static_cast<std::size_t>(headX - 1)] = '.';
    row[static_cast<std::size_t>(headX - 2)] = '.';

    std::string text = "title: generated\n---\n";
    for (int y = height - 1; y >= 0; --y) text += rows[static_cast<std::size_t>(y)] + "\n";
    return text;
}

// Two cells come out as "[3,2 2,2]", and an empty list as "[]".
std::string Cells(const std::vector<game::LevelPos>& cells) {
    std::string s = "[";
    for (std::size_t i = 0; i < cells.size(); ++i)
        s += (i ? " " : "") + std::to_string(cells[i].x) + "," + std::to_string(cells[i].y);
    return s + "]";
}

/// A death as "lost (cause) at x,y".
std::string DeathLine(const std::string& cause, game::LevelPos cell) {
    return "lost (" + cause + ") at " + std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::string StateLine(const std::string& outcome, std::vector<game::LevelPos> snake, std::vector<game::LevelPos> stones,
                      int applesLeft) {
    // A finished level is compared by its outcome (and a death by its cause and cell) only: the
    // exit run and a death's last frames are the game's to draw.
    if (outcome != "playing") return outcome;
    // Below the grid there is nothing to land on: a stone there is gone, however far it has fallen.
    std::erase_if(stones, [](game::LevelPos p) { return p.y < 0; });
    std::sort(stones.begin(), stones.end());
    return "snake " + Cells(snake) + " stones " + Cells(stones) + " apples " + std::to_string(applesLeft);
}

std::string ModelLine(const RuleModel& model, const ModelState& s, const char* outcome) {
    std::vector<game::LevelPos> snake, stones;
    for (int c : s.snake) snake.push_back(model.Pos(c));
    for (int c : s.stones) stones.push_back(model.Pos(c));
    // Apples are a bit mask in the model, so the number of set bits is the number left.
    return StateLine(outcome, snake, stones, std::popcount(s.apples));
}

std::string GameLine(const game::PlayReport& r) {
    if (r.outcome == game::PlayOutcome::Lost)
        return r.death ? DeathLine(r.death->cause, {r.death->cell.x, r.death->cell.y}) : "lost (no death recorded)";
    std::vector<game::LevelPos> snake, stones;
    for (game::CellXY c : r.snake) snake.push_back({c.x, c.y});
    for (game::CellXY c : r.stones) stones.push_back({c.x, c.y});
    return StateLine(game::PlayOutcomeName(r.outcome), snake, stones, r.applesLeft);
}

}  // namespace

DifferentialCase GenerateCase(std::uint64_t seed) {
    // Unsigned arithmetic wraps, so every seed is valid. The multiplication sets neighbouring
    // seeds far apart, and seed 0 starts the engine at 1.
    CaseRandom random(seed * 0x9E3779B97F4A7C15ull + 1);
    DifferentialCase c;
    c.seed = seed;
    // A layout the reader rejects (the body hanging onto an item) is drawn again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The generator runs on between attempts, so a retry gives a new layout that still follows
        // from the seed. If all 50 are rejected the last text stays, and CompareCase then compares
        // nothing.
        c.levelText = LevelText(random);
        if (game::ParseLevelText(c.levelText, "generated.txt")) break;
    }
    const int length = random.Between(4, 16);
    for (int i = 0; i < length; ++i) c.moves += random.Pick(kMoves);
    return c;
}

CaseResult CompareCase(const DifferentialCase& c) {
    CaseResult result;
    game::LevelParseResult parsed = game::ParseLevelText(c.levelText, "generated.txt");
    if (!parsed) return result;
    const RuleModel model(*parsed.level);
    ModelState state = model.Initial();

    // A fresh engine with a store of its own for every case.
    game::PlaySession session;
    game::RegisterGameResources();
    if (!session.Start(game::LevelResources::RegisterLevel(*parsed.level, "differential"))) return result;

    auto differ = [&](int move, const std::string& modelLine, bool withResult = false) {
        session.WaitForRest();
        const game::PlayReport report = session.Report();
        const std::string gameLine =
            (withResult && !report.sent.empty() ? report.sent.back().result + ": " : "") + GameLine(report);
        ++result.movesCompared;
        if (modelLine == gameLine) return false;
        result.disagreed = true;
        result.disagreement = {c, move, modelLine, gameLine};
        return true;
    };
    if (differ(0, ModelLine(model, state, "playing"))) return result;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        Move m;
        MoveFromLetter(c.moves[i], m);
        StepEvents ev;
        const StepOutcome step = model.Step(state, m, &ev);
        const char* outcome = step == StepOutcome::Won ? "won" : "playing";
        session.Press(c.moves[i]);
        if (step == StepOutcome::Won || step == StepOutcome::Died) session.RunToEnd();
        const std::string modelLine = step == StepOutcome::Died
                                          ? DeathLine(DeathCauseName(ev.death), model.Pos(ev.deathCell))
                                          : ModelLine(model, state, outcome);
        // What the move did, as the model and as `play` (from the game's world) say it.
        const std::string modelResult = StepResultText(step, ev) + ": " + modelLine;
        if (differ(static_cast<int>(i) + 1, modelResult, true)) return result;
        if (session.Ended()) break;
    }
    return result;
}

DifferentialSummary RunDifferential(std::uint64_t firstSeed, int count, const std::function<void(int)>& progress) {
    DifferentialSummary summary;
    for (int i = 0; i < count; ++i) {
        CaseResult r = CompareCase(GenerateCase(firstSeed + static_cast<std::uint64_t>(i)));
        ++summary.cases;
        summary.movesCompared += r.movesCompared;
        // The disagreement is moved out of r, so r's copy must not be read afterwards.
        if (r.disagreed) summary.disagreements.push_back(std::move(r.disagreement));
        if (progress) progress(i + 1);
    }
    return summary;
}

std::string Describe(const Disagreement& d) {
    std::ostringstream out;
    out << "seed " << d.origin.seed << ", moves " << d.origin.moves << ", first difference after move " << d.move
        << (d.move > 0 ? std::string(" (") + d.origin.moves.substr(0, static_cast<std::size_t>(d.move)) + ")" : "")
        << "\n  model: " << d.model << "\n  game:  " << d.game << "\n"
        << d.origin.levelText.substr(d.origin.levelText.find("---\n") + 4);
    return out.str();
}

}  // namespace tools
