#pragma once
// The level file reader: turns the text of a level file (header lines, a `---` line, the grid) into
// plain data. It knows nothing of scenes or physics; the level builder and the solver both read the
// `LevelFile` it produces.
//
// Grid coordinates: x counts columns from the left from 0, y counts rows from the bottom row from 0
// (the last grid line is y = 0). Everything outside the grid is empty.
//
// The snake's starting layout follows the snake's own rule: the head sits on `H`, facing right,
// length 3; the body runs left from the head and, from the first body cell that has no support
// below it, hangs straight down. For this rule a cell below supports when it holds ground (`#`),
// a stone (`O`) or an apple (`A`, `a`), the same cells that hold the snake up when it falls.
// Spikes and saws do not support (they never hold the snake up), nor does anything else.
// Every body cell must be free for the snake: empty, goal flag, scenery or outside the grid; a body
// cell on a trap, hazard, item, wall or the exit is an error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OutsideFile.h"

namespace game {

/// A cell of the level grid; y = 0 is the bottom row.
struct LevelPos {
    int x = 0;
    int y = 0;
    friend bool operator==(const LevelPos&, const LevelPos&) = default;
    friend auto operator<=>(const LevelPos&, const LevelPos&) = default;
};

/// What a grid character stands for.
enum class LevelCell : std::uint8_t {
    Empty,  ///< `.` or space
    Wall,  ///< `#` ground block
    Apple,  ///< `A`
    HoveringApple,  ///< `a`, drawn at the cell centre; plays as `A`
    Stone,  ///< `O`
    Spikes,  ///< `^`
    Saw,  ///< `*`
    Trap,  ///< `x`
    Head,  ///< `H`
    Body,  ///< `b`
    Exit,  ///< `E` exit passage entrance
    Passage,  ///< `~` cell of the exit passage
    Goal,  ///< `G` goal flag
    Scenery,  ///< `,`
};

/// The grid character of a cell kind (`.` for `Empty`).
char LevelCellChar(LevelCell cell);

struct LevelApple {
    LevelPos pos;
    bool hovering = false;  ///< written `a`
    friend bool operator==(const LevelApple&, const LevelApple&) = default;
};

/// A parsed level. Position lists are ordered by row from the top, then by column.
struct LevelFile {
    std::string title;
    std::string solution;  ///< letters U, D, L, R; empty when the file has none
    /// Where the solution's first letter is in the file (line and column from 1; 0 without one).
    int solutionLine = 0;
    int solutionColumn = 0;
    std::string notes;
    /// Apples and stones the level means as bait (`bait: 4,1 6,2`): the checker does not ask them
    /// to be needed.
    std::vector<LevelPos> bait;
    /// What the hint button shows: the level's idea, not its moves (`hint:`; empty without one).
    std::string hint;
    /// The name of the chapter this level starts (`chapter:`; empty when it starts none).
    std::string chapter;
    /// Why this level may be easier than the one before it (`breather:`; empty when it is not one).
    std::string breather;
    /// Why this level may have more than three shortest solutions (`ways:`; empty without one).
    std::string ways;

    /// rows[y][x], y = 0 the bottom row; rows may differ in length.
    std::vector<std::vector<LevelCell>> rows;

    std::vector<LevelPos> walls;
    std::vector<LevelApple> apples;
    std::vector<LevelPos> stones;
    std::vector<LevelPos> spikes;
    std::vector<LevelPos> saws;
    std::vector<LevelPos> traps;
    std::vector<LevelPos> exits;
    std::vector<LevelPos> passage;
    std::vector<LevelPos> goals;
    std::vector<LevelPos> scenery;

    LevelPos head;
    /// The starting snake by the layout rule, head first (head, body, tail); always 3 cells.
    std::vector<LevelPos> snake;

    int Width() const;  ///< length of the longest row
    int Height() const;  ///< number of rows
    /// The cell at (x, y); `Empty` outside the grid.
    LevelCell At(int x, int y) const;
    LevelCell At(LevelPos p) const { return At(p.x, p.y); }
};

/// Either a level or the errors the reader found.
struct LevelParseResult {
    std::optional<LevelFile> level;
    /// The errors, one a line, "<path>:<line>:<column>: error: <what>" (both counted from 1) or
    /// "<path>: error: <what>"; empty on success.
    std::string error;
    /// The same, one entry each, in the order of their places in the file: at most kMaxLevelErrors
    /// (the first ones), and a last line saying more follow.
    std::vector<std::string> errors;
    /// The `title:` line's text, also when the file has errors (empty without one).
    std::string title;

    explicit operator bool() const { return level.has_value(); }
};

struct LevelParseOptions {
    /// Campaign levels must carry a `solution`.
    bool requireSolution = false;
};

/// Length of the snake the layout rule lays out.
inline constexpr int kLevelStartLength = 3;

/// What a level file may hold at most. The reader refuses anything larger before it allocates for
/// it, so no file makes a command run out of memory or time; the campaign's levels are far smaller.
inline constexpr std::size_t kMaxLevelFileBytes = 64 * 1024;
inline constexpr int kMaxLevelRows = 100;
inline constexpr int kMaxLevelColumns = 100;
/// Cells that are not empty (each becomes an object of the level).
inline constexpr int kMaxLevelObjects = 2500;
/// Errors of one file that are listed; the reader counts the rest.
inline constexpr int kMaxLevelErrors = 20;

/// Parses a level text; a leading UTF-8 byte-order mark is skipped. `displayPath` is the path named
/// in error messages. Text from the file or its path appears in messages escaped (control
/// characters as U+XXXX, bytes that are not UTF-8 as \xNN). Never throws.
LevelParseResult ParseLevelText(std::string_view text, std::string_view displayPath,
                                const LevelParseOptions& options = {});

/// Reads and parses a level file. Only a regular file is read, and never more than
/// kMaxLevelFileBytes of it; a file that cannot be read is reported as "<path>: error: ...".
LevelParseResult LoadLevelFile(const std::filesystem::path& path, const LevelParseOptions& options = {});
/// Why a level file could not be read, as LoadLevelFile says it after "<path>: error: ".
std::string LevelFileReadError(const engine::OutsideFileText& file);

/// Whether c is one of the move letters U, D, L, R.
bool IsMoveLetter(char c);

}  // namespace game
