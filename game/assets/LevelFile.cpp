/*
 * Turns the text of a level into a LevelFile, or into a list of errors that each point at a line
 * and column. ParseLevelText makes one Reader per text; its ParseAll reads the `key: value` header
 * up to `---`, then the grid, sorts the cells into lists by kind, and finally checks the bait and
 * lays out the snake, both of which need the finished grid. Errors gather in the Reader on the
 * way, and a level is returned only if there were none. The file writes the top row first, while
 * rows are stored bottom first, so y = 0 is the last row written.
 */
#include "game/assets/LevelFile.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "engine/core/TextEscape.h"

namespace game {

namespace {

// The text is a view into the parser's input, which must outlive it.
struct Line {
    std::string_view text;
    int number = 0;  // 1-based
};

// Blank lines are kept, so the numbers match the file. A final newline starts no further line:
// "a\nb\n" gives two lines, and empty text gives none.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Files with CRLF line ends read like those with LF; otherwise the '\r' would be reported
        // as an unknown cell at the end of each grid row.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, number++});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

/// The body cells of a laid-out snake (after the head), as "(x, y) and (x, y)".
std::string BodyCells(const std::vector<LevelPos>& snake) {
    std::string out;
    // Starts at 1 to pass over the head. With four cells in the snake the separators are none, ",
    // " and " and ", giving "(3, 1), (2, 1) and (1, 1)".
    for (std::size_t k = 1; k < snake.size(); ++k)
        out += (k == 1                  ? ""
                : k + 1 == snake.size() ? " and "
                                        : ", ") +
               std::string("(") + std::to_string(snake[k].x) + ", " + std::to_string(snake[k].y) + ")";
    return out;
}

/// Byte length of the character at the start of text: its UTF-8 sequence, or 1 for a byte that
/// starts none.
std::size_t CharLength(std::string_view text) { return std::max<std::size_t>(engine::DecodeUtf8(text).length, 1); }

/// How an offending character is shown in a message: itself in quotes when printable, else escaped.
std::string ShowChar(std::string_view seq) {
    std::string shown = engine::EscapeText(seq);
    return shown == seq ? "'" + shown + "'" : shown;
}

// For text of unbounded length, such as an unknown key: escaped, and limited by kQuotedTextBytes.
std::string Quote(std::string_view text) { return "'" + engine::EscapeText(text, engine::kQuotedTextBytes) + "'"; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// On an unknown character it returns false and leaves `cell` as it was. A space and a dot both
// read as Empty, so LevelCellChar, which must be kept in step with this table, turns a space back
// into a dot.
bool CellFromChar(char c, LevelCell& cell) {
    switch (c) {
        case '.':
        case ' ': cell = LevelCell::Empty; return true;
        case '#': cell = LevelCell::Wall; return true;
        case 'A': cell = LevelCell::Apple; return true;
        case 'a': cell = LevelCell::HoveringApple; return true;
        case 'O': cell = LevelCell::Stone; return true;
        case '^': cell = LevelCell::Spikes; return true;
        case '*': cell = LevelCell::Saw; return true;
        case 'x': cell = LevelCell::Trap; return true;
        case 'H': cell = LevelCell::Head; return true;
        case 'b': cell = LevelCell::Body; return true;
        case 'E': cell = LevelCell::Exit; return true;
        case '~': cell = LevelCell::Passage; return true;
        case 'G': cell = LevelCell::Goal; return true;
        case ',': cell = LevelCell::Scenery; return true;
        default: return false;
    }
}

/// Whether a cell below holds the snake up in the layout rule.
bool SupportsLayout(LevelCell c) {
    // Anything not named here, spikes and exits included, lets the body hang.
    return c == LevelCell::Wall || c == LevelCell::Stone || c == LevelCell::Apple || c == LevelCell::HoveringApple;
}

/// Whether the snake's body may start on the cell.
bool FreeForBody(LevelCell c) {
    // Body is listed because the optional `b` marks stand on the very cells the layout picks.
    return c == LevelCell::Empty || c == LevelCell::Body || c == LevelCell::Goal || c == LevelCell::Scenery;
}

// Good for one text only: errors are never cleared, and Parse moves their texts out. It keeps a
// view of the path, so the path must outlive it.
class Reader {
public:
    Reader(std::string_view path, const LevelParseOptions& options) : path_(path), options_(options) {}

    LevelParseResult Parse(std::string_view text) {
        LevelFile level;
        // Both tests are needed: ParseAll returns true after errors it could read past, so only an
        // empty errors_ tells that the level is good.
        if (ParseAll(text, level) && errors_.empty()) {
            // Copied first, because the level is moved from in the return below.
            std::string title = level.title;
            return {std::move(level), {}, {}, std::move(title)};
        }
        std::vector<std::string> errors;
        for (Found& e : errors_) errors.push_back(std::move(e.text));
        // This line comes on top of the limit, so a caller may get kMaxLevelErrors + 1 entries.
        if (errorsLeftOut_)
            errors.push_back(engine::EscapeText(path_) + ": error: more errors follow (only the first " +
                             std::to_string(kMaxLevelErrors) + " are listed)");
        std::string joined;
        for (const std::string& e : errors) joined += (joined.empty() ? "" : "\n") + e;
        // The title goes out with the errors too, as far as it was read, so a broken level can
        // still be named.
        return {std::nullopt, joined, errors, level.title};
    }

private:
    /// Records an error and returns false. The reader goes on after most errors, so that a file's
    /// errors are listed together; past kMaxLevelErrors they are only counted.
    bool Fail(int line, int column, const std::string& what) {
        std::ostringstream out;
        out << engine::EscapeText(path_) << ':' << line << ':' << column << ": error: " << what;
        Record({line, column, out.str()});
        return false;
    }

    bool FailFile(const std::string& what) {
        Record({0, 0, engine::EscapeText(path_) + ": error: " + what});
        return false;
    }

    /// An error found, kept in the order of its place in the file (the whole file's first).
    struct Found {
        int line = 0;
        int column = 0;
        std::string text;
    };

    /// Keeps the kMaxLevelErrors errors that come first in the file, whatever order they are found in.
    void Record(Found error) {
        const auto at = std::upper_bound(errors_.begin(), errors_.end(), error, [](const Found& a, const Found& b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
        if (errors_.size() == static_cast<std::size_t>(kMaxLevelErrors)) {
            // Set whether the new error or a kept one gives way, as the list is incomplete in both
            // cases.
            errorsLeftOut_ = true;
            if (at == errors_.end()) return;
            errors_.pop_back();
        }
        errors_.insert(at, std::move(error));
    }

    /// Reads a `bait:` value: cells as `x,y` (x from the left, y from the bottom row), apart by
    /// spaces; `(4, 1)` as the checker writes cells is read too.
    bool ParseBait(std::string_view text, std::size_t at, int lineNumber, std::vector<std::pair<LevelPos, int>>& out) {
        // `at` is an offset into the whole line, not into the value, so `at` + 1 is the column to
        // report. The first bad cell ends the reading, but the cells before it stay in `out` and
        // are still checked against the grid.
        auto skip = [&](std::string_view chars) {
            while (at < text.size() && chars.find(text[at]) != std::string_view::npos) ++at;
        };
        // Takes at most four digits, so the value stays within 9999 and cannot overflow. In
        // "12345,1" it stops after 1234, and the 5 standing where the comma should be makes the
        // cell bad.
        auto number = [&](int& value) {
            const std::size_t start = at;
            value = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 4)
                value = value * 10 + (text[at++] - '0');
            return at > start;
        };
        skip(" \t");
        if (at >= text.size()) return Fail(lineNumber, static_cast<int>(at) + 1, "empty bait (cells as x,y)");
        while (at < text.size()) {
            // Taken before the parenthesis is skipped, so messages point at the start of the cell
            // as written.
            const int column = static_cast<int>(at) + 1;
            LevelPos p;
            skip("(");
            bool ok = number(p.x);
            skip(" \t");
            ok = ok && at < text.size() && text[at] == ',';
            if (ok) ++at;
            skip(" \t");
            ok = ok && number(p.y);
            skip(")");
            // A cell must end at white space or at the end of the line: "4,1 5,1" is two cells,
            // "4,1;5,1" is an error.
            if (!ok || (at < text.size() && text[at] != ' ' && text[at] != '\t'))
                return Fail(lineNumber, column, "bad bait cell (cells as x,y, x from the left, y from the bottom row)");
            out.emplace_back(p, column);
            skip(" \t");
        }
        return true;
    }

    // Returns false only where reading on makes no sense: the file is too large, `---` or the head
    // is missing, or the grid is empty or over a limit. Other errors are recorded, and the result
    // is still true.
    bool ParseAll(std::string_view text, LevelFile& level) {
        if (text.size() > kMaxLevelFileBytes)
            return FailFile("the file is larger than " + std::to_string(kMaxLevelFileBytes) + " bytes");
        // Left in place, the mark would become part of the first key and make it unknown.
        if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        std::vector<Line> lines = SplitLines(text);
        std::size_t i = 0;
        // 0 means not found, since line numbers start at 1.
        int separatorLine = 0;
        constexpr int kKeyCount = 8;
        bool seen[kKeyCount] = {};
        // The order matters: the tests on `k` below use these positions (0 title, 1 solution, 2
        // notes, 3 bait), and the rest must follow the order of `texts`.
        static constexpr std::string_view kKeys[kKeyCount] = {"title", "solution", "notes",    "bait",
                                                              "hint",  "chapter",  "breather", "ways"};
        // The texts of the keys from `hint` on; each says something, so none may be empty.
        std::string* const texts[] = {&level.hint, &level.chapter, &level.breather, &level.ways};
        // Position in kKeys of the first key kept in `texts`: `chapter` is key 5, so it goes to
        // texts[1].
        constexpr int kFirstText = 4;
        // Where each bait cell was written, checked against the grid once it is read.
        std::vector<std::pair<LevelPos, int>> baitColumns;
        int baitLine = 0;
        for (; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (Trim(line.text) == "---") {
                separatorLine = line.number;
                // The break skips the loop's own increment, so this step is what leaves `i` at the
                // first grid row.
                ++i;
                break;
            }
            // Comments exist only in the header and only with '#' in the first column; below the
            // separator '#' is a wall.
            if (line.text.starts_with('#') || IsBlank(line.text)) continue;
            std::size_t colon = line.text.find(':');
            // Always finds something, as blank lines were passed over above.
            std::size_t keyStart = line.text.find_first_not_of(" \t");
            int keyColumn = static_cast<int>(keyStart) + 1;
            if (colon == std::string_view::npos) {
                Fail(line.number, keyColumn, "expected 'key: value' or '---'");
                continue;
            }
            // Only the first colon separates, so "title: A: B" has the value "A: B".
            std::string_view key = Trim(line.text.substr(0, colon));
            // Kept as an offset into the line so that columns can be worked out from it. In
            // "solution:  RRU" the colon is at 8 and the value starts at 11, so the first move is
            // at column 12.
            std::size_t valueStart = colon + 1;
            while (valueStart < line.text.size() && (line.text[valueStart] == ' ' || line.text[valueStart] == '\t'))
                ++valueStart;
            std::string_view value = Trim(line.text.substr(valueStart));
            int k = 0;
            while (k < kKeyCount && kKeys[k] != key) ++k;
            if (k == kKeyCount) {
                Fail(line.number, keyColumn, "unknown key " + Quote(key));
                continue;
            }
            if (seen[k]) {
                Fail(line.number, keyColumn, "duplicate key " + Quote(key));
                continue;
            }
            // Set before the value is looked at, so a bad or empty solution is not reported a
            // second time as missing.
            seen[k] = true;
            if (k == 0) level.title = value;
            if (k == 2) level.notes = value;
            if (k >= kFirstText) {
                if (value.empty()) Fail(line.number, keyColumn, "empty " + std::string(key));
                else *texts[k - kFirstText] = value;
            }
            if (k == 3) {
                baitLine = line.number;
                // The result is not needed: a failure is already recorded, and the rest of the
                // header is still read.
                ParseBait(line.text, valueStart, line.number, baitColumns);
            }
            if (k == 1) {
                if (value.empty()) {
                    Fail(line.number, keyColumn, "empty solution");
                    continue;
                }
                bool letters = true;
                // Stops at the first bad move. What stands before it is ASCII, so the byte offset
                // is also the column in characters.
                for (std::size_t j = 0; j < value.size() && letters; ++j)
                    if (!IsMoveLetter(value[j]))
                        letters = Fail(line.number, static_cast<int>(valueStart + j) + 1,
                                       "bad move " + ShowChar(value.substr(j, CharLength(value.substr(j)))) +
                                           " in solution (moves are U, D, L, R)");
                // The solution and its place are set together, and only when each letter is a
                // move.
                if (letters) {
                    level.solution = value;
                    level.solutionLine = line.number;
                    level.solutionColumn = static_cast<int>(valueStart) + 1;
                }
            }
        }
        if (separatorLine == 0) {
            int end = lines.empty() ? 1 : lines.back().number + (text.ends_with('\n') ? 1 : 0);
            return Fail(end, 1, "missing '---' line before the grid");
        }
        // A missing key has no place of its own, so the separator, where the header ends, stands
        // for it. The missing head and exit are reported there too.
        if (options_.requireSolution && !seen[1])
            Fail(separatorLine, 1, "missing 'solution' (campaign levels need one)");

        // Blank lines at the end must go before the height is taken: the last row is y = 0, so
        // each one left in would shift all the cells up.
        std::size_t gridEnd = lines.size();
        while (gridEnd > i && IsBlank(lines[gridEnd - 1].text)) --gridEnd;
        if (gridEnd == i) return Fail(separatorLine + 1, 1, "empty grid");
        // An empty row is written with dots: a blank line in the grid is more likely a slip.
        for (std::size_t k = i; k < gridEnd; ++k)
            if (IsBlank(lines[k].text))
                Fail(lines[k].number, 1, "blank line inside the grid (write an empty row as dots)");

        // Read rows top first, remembering where each cell was written for messages.
        if (gridEnd - i > static_cast<std::size_t>(kMaxLevelRows))
            return Fail(lines[i + static_cast<std::size_t>(kMaxLevelRows)].number, 1,
                        "more than " + std::to_string(kMaxLevelRows) + " grid rows");
        const int height = static_cast<int>(gridEnd - i);
        int objects = 0;
        level.rows.assign(static_cast<std::size_t>(height), {});
        std::vector<std::vector<int>> columns(static_cast<std::size_t>(height));
        for (int r = 0; r < height; ++r) {
            const Line& line = lines[i + static_cast<std::size_t>(r)];
            // With five rows, r = 0 is y = 4 and r = 4 is y = 0.
            const int y = height - 1 - r;
            auto& row = level.rows[static_cast<std::size_t>(y)];
            auto& cols = columns[static_cast<std::size_t>(y)];
            int column = 1;
            // `j` counts bytes and `column` characters, so an unknown two-byte character costs one
            // column and one cell, and the cells after it keep their places.
            for (std::size_t j = 0; j < line.text.size(); ++column) {
                const std::size_t n = CharLength(line.text.substr(j));
                LevelCell cell{};
                if (n != 1 || !CellFromChar(line.text[j], cell)) {
                    Fail(line.number, column, "unknown cell " + ShowChar(line.text.substr(j, n)));
                    cell = LevelCell::Empty;  // read on: the rest of the grid may hold more errors
                }
                // Tested before the cell is stored, so no row grows past the limit. Spaces at the
                // end of a row count as cells.
                if (column > kMaxLevelColumns)
                    return Fail(line.number, column,
                                "a grid row longer than " + std::to_string(kMaxLevelColumns) + " cells");
                // The head and the `b` marks count as objects too.
                if (cell != LevelCell::Empty && ++objects > kMaxLevelObjects)
                    return Fail(line.number, column,
                                "more than " + std::to_string(kMaxLevelObjects) + " objects in the grid");
                row.push_back(cell);
                cols.push_back(column);
                j += n;
            }
        }
        // Undoes the flip above, from y back to the line in the file.
        auto lineOf = [&](int y) { return lines[i + static_cast<std::size_t>(height - 1 - y)].number; };
        // Does no bounds check: `p` must be a cell its row really has.
        auto columnOf = [&](LevelPos p) {
            return columns[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)];
        };

        bool haveHead = false;
        std::vector<LevelPos> marks;
        // Goes in reading order, so the lists run from the top row down and left to right, and the
        // first head is the one written first.
        for (int y = height - 1; y >= 0; --y) {
            const auto& row = level.rows[static_cast<std::size_t>(y)];
            for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                LevelPos p{x, y};
                switch (row[static_cast<std::size_t>(x)]) {
                    case LevelCell::Wall: level.walls.push_back(p); break;
                    case LevelCell::Apple: level.apples.push_back({p, false}); break;
                    case LevelCell::HoveringApple: level.apples.push_back({p, true}); break;
                    case LevelCell::Stone: level.stones.push_back(p); break;
                    case LevelCell::Spikes: level.spikes.push_back(p); break;
                    case LevelCell::Saw: level.saws.push_back(p); break;
                    case LevelCell::Trap: level.traps.push_back(p); break;
                    case LevelCell::Exit: level.exits.push_back(p); break;
                    case LevelCell::Passage: level.passage.push_back(p); break;
                    case LevelCell::Goal: level.goals.push_back(p); break;
                    case LevelCell::Scenery: level.scenery.push_back(p); break;
                    case LevelCell::Body: marks.push_back(p); break;
                    case LevelCell::Head:
                        if (haveHead) {
                            std::ostringstream what;
                            what << "second snake head 'H' (the first is at " << lineOf(level.head.y) << ':'
                                 << columnOf(level.head) << ')';
                            Fail(lineOf(y), columnOf(p), what.str());
                            // Leaves only the switch: the first head stays, and each further one
                            // is reported against it.
                            break;
                        }
                        haveHead = true;
                        level.head = p;
                        break;
                    case LevelCell::Empty: break;
                }
            }
        }
        // Must end here, as the layout below starts from the head.
        if (!haveHead) return Fail(separatorLine, 1, "the grid has no snake head 'H'");
        for (const auto& [cell, column] : baitColumns) {
            // A bait outside the grid reads as Empty, so it is refused like any other cell without
            // an apple or a stone.
            const LevelCell c = level.At(cell);
            if (c != LevelCell::Apple && c != LevelCell::HoveringApple && c != LevelCell::Stone) {
                std::ostringstream what;
                what << "bait (" << cell.x << ", " << cell.y << ") is not an apple or a stone: '" << LevelCellChar(c)
                     << "' is there";
                Fail(baitLine, column, what.str());
                continue;
            }
            level.bait.push_back(cell);
        }
        if (level.exits.empty()) Fail(separatorLine, 1, "the grid has no exit 'E'");

        // The layout rule: back from the head until a cell lacks support below, then straight down.
        level.snake.push_back(level.head);
        LevelPos p = level.head;
        // Starts false, so the first body cell is always directly left of the head, whatever is
        // below the head.
        bool hanging = false;
        for (int k = 1; k < kLevelStartLength; ++k) {
            if (hanging) --p.y;
            else --p.x;
            // Decides where the next cell goes. With the head at (5, 2) the first body cell is (4,
            // 2); if (4, 1) is a wall the next is (3, 2), otherwise it is (4, 1). Cells outside
            // the grid read as Empty, so nothing in the bottom row is supported.
            hanging = !SupportsLayout(level.At(p.x, p.y - 1));
            level.snake.push_back(p);
        }
        // Starts after the head, whose own cell holds `H` and would not pass as free.
        for (std::size_t k = 1; k < level.snake.size(); ++k) {
            LevelPos b = level.snake[k];
            LevelCell c = level.At(b);
            if (!FreeForBody(c)) {
                bool inside = b.y >= 0 && b.y < height && b.x >= 0 &&
                              b.x < static_cast<int>(level.rows[static_cast<std::size_t>(b.y)].size());
                std::ostringstream what;
                what << "the snake's body cell (" << b.x << ", " << b.y << ") is not free: '" << LevelCellChar(c)
                     << "' is there";
                if (inside) Fail(lineOf(b.y), columnOf(b), what.str());
                else Fail(lineOf(level.head.y), columnOf(level.head), what.str());
            }
        }
        // The marks are optional, but one is enough to ask for all: each mark must lie on the
        // body, and each body cell inside the grid must be marked.
        if (!marks.empty()) {
            for (LevelPos m : marks)
                if (std::find(level.snake.begin() + 1, level.snake.end(), m) == level.snake.end())
                    Fail(lineOf(m.y), columnOf(m),
                         "'b' is not on the snake's starting body, which the layout puts at " + BodyCells(level.snake));
            for (std::size_t k = 1; k < level.snake.size(); ++k) {
                LevelPos b = level.snake[k];
                bool inside = b.y >= 0 && b.y < height && b.x >= 0 &&
                              b.x < static_cast<int>(level.rows[static_cast<std::size_t>(b.y)].size());
                // A body cell outside the grid has no character that could be a mark, so none is
                // asked for.
                if (inside && level.At(b) != LevelCell::Body)
                    Fail(lineOf(b.y), columnOf(b),
                         "the snake's body cell has no 'b' mark (the marks must match the body)");
            }
        }
        return true;
    }

    std::string_view path_;
    LevelParseOptions options_;
    // Sorted by place in the file, never more than kMaxLevelErrors; only Record adds to it.
    std::vector<Found> errors_;
    bool errorsLeftOut_ = false;
};

}  // namespace

// There is no default case, so a compiler that warns of unhandled enumerators points here when a
// cell kind is added. The '?' is for values outside the enumeration.
char LevelCellChar(LevelCell cell) {
    switch (cell) {
        case LevelCell::Empty: return '.';
        case LevelCell::Wall: return '#';
        case LevelCell::Apple: return 'A';
        case LevelCell::HoveringApple: return 'a';
        case LevelCell::Stone: return 'O';
        case LevelCell::Spikes: return '^';
        case LevelCell::Saw: return '*';
        case LevelCell::Trap: return 'x';
        case LevelCell::Head: return 'H';
        case LevelCell::Body: return 'b';
        case LevelCell::Exit: return 'E';
        case LevelCell::Passage: return '~';
        case LevelCell::Goal: return 'G';
        case LevelCell::Scenery: return ',';
    }
    return '?';
}

// Capitals only: a lower-case letter in a solution is a bad move.
bool IsMoveLetter(char c) { return c == 'U' || c == 'D' || c == 'L' || c == 'R'; }

// Rows keep the length they were written with, so this is the longest one, and 0 without rows.
int LevelFile::Width() const {
    std::size_t w = 0;
    for (const auto& row : rows) w = std::max(w, row.size());
    return static_cast<int>(w);
}

int LevelFile::Height() const { return static_cast<int>(rows.size()); }

// Takes any coordinates: what lies outside reads as Empty, which the bait check and the layout
// rely on. `x` is held against its own row, since rows differ in length: in a row of three cells,
// x = 3 is Empty even if other rows are longer.
LevelCell LevelFile::At(int x, int y) const {
    if (y < 0 || y >= Height() || x < 0) return LevelCell::Empty;
    const auto& row = rows[static_cast<std::size_t>(y)];
    if (x >= static_cast<int>(row.size())) return LevelCell::Empty;
    return row[static_cast<std::size_t>(x)];
}

// The path is used only in messages; nothing is opened here.
LevelParseResult ParseLevelText(std::string_view text, std::string_view displayPath, const LevelParseOptions& options) {
    return Reader(displayPath, options).Parse(text);
}

// The size limit is given to the read itself, so a file that is too large fails there rather than
// in the parser.
LevelParseResult LoadLevelFile(const std::filesystem::path& path, const LevelParseOptions& options) {
    engine::OutsideFileText file = engine::ReadOutsideFile(path, kMaxLevelFileBytes);
    if (!file.Ok()) {
        const std::string error = engine::EscapeText(path.string()) + ": error: " + LevelFileReadError(file);
        // Same form as a failed parse, with the one error both as the joined text and as the list,
        // and no title.
        return {std::nullopt, error, {error}, {}};
    }
    return ParseLevelText(file.text, path.string(), options);
}

// For a file that is too large, the error text completes the sentence; for other failures it
// follows as the reason.
std::string LevelFileReadError(const engine::OutsideFileText& file) {
    if (file.failure == engine::OutsideFileText::Failure::TooLarge) return "the file is " + file.error;
    return "cannot read the level file: " + file.error;
}

}  // namespace game
