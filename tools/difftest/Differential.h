#pragma once
// The rule model against the real game: small generated levels holding every kind of cell, random
// move lists, both played side by side and compared after every move (snake cells, stones, apples
// left, outcome, what each move did in the words of `play`, and a death's cause and cell). The
// first difference of a case is its disagreement.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

/// One generated case: the level's text (a whole level file) and the moves to play.
struct DifferentialCase {
    std::uint64_t seed = 0;
    std::string levelText;
    std::string moves;
};

/// A small random level (every cell kind may appear, a frame of ground below and at the sides, an
/// exit in a side wall) and a random move list, the same for the same seed on every machine.
DifferentialCase GenerateCase(std::uint64_t seed);

/// Where the two first differed.
struct Disagreement {
    DifferentialCase origin;
    int move = 0;  ///< 1-based index of the move after which they differ; 0 = at the start
    std::string model;  ///< the model's state, as one line
    std::string game;  ///< the game's state, as one line
};

struct CaseResult {
    int movesCompared = 0;
    bool disagreed = false;
    Disagreement disagreement;
};

/// Plays `c` in the model and in the game (a fresh headless engine), comparing after every move.
/// A level the reader rejects compares nothing.
CaseResult CompareCase(const DifferentialCase& c);

struct DifferentialSummary {
    int cases = 0;
    long long movesCompared = 0;
    std::vector<Disagreement> disagreements;
};

/// Runs the cases of seeds first .. first + count - 1.
DifferentialSummary RunDifferential(std::uint64_t firstSeed, int count,
                                    const std::function<void(int done)>& progress = {});

/// A disagreement as a few lines: the seed, the level, the moves, both states.
std::string Describe(const Disagreement& d);

}  // namespace tools
