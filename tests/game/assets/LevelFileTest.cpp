/*
 * Checks the reader that turns a level's text into a LevelFile or a list of placed errors.
 * ParseLevelText takes the text and a name to use in messages; LoadLevelFile takes a path and
 * reads the text from disk. The text is a 'key: value' header, a '---' line and a grid written top
 * row first, while cells count x from the left and y up from the bottom row, both from 0. Messages
 * count lines and columns from 1 at the top of the text, so an expected place must be worked out
 * in one system or the other.
 */
#include "game/assets/LevelFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace game {
namespace {

using Cells = std::vector<LevelPos>;

// The header accepts a comment line, a blank line and both forms of a bait cell, '1,3' and '(3,
// 3)'. The last grid line is y = 0, so '.a.O^*x.G,' is y = 3 and its fourth character 'O' is the
// cell (3, 3).
TEST(LevelFileTest, ReadsHeaderGridAndPositions) {
    const char* text =
        "# a comment\n"
        "title: Two Apples\n"
        "solution: RRUR\n"
        "notes: first steps\n"
        "bait: 1,3 (3, 3)\n"
        "hint: the apple is a step\n"
        "chapter: Ground\n"
        "breather: a rest after the jam\n"
        "ways: either apple first\n"
        "\n"
        "---\n"
        ".a.O^*x.G,\n"
        "..A......\n"
        ".bbH...E~\n"
        "#####.###\n";
    LevelParseResult r = ParseLevelText(text, "two.txt");
    // Stops the test on failure, because dereferencing an empty level below would be undefined;
    // the message shows why the text was refused.
    ASSERT_TRUE(r) << r.error;
    const LevelFile& l = *r.level;
    EXPECT_EQ(l.title, "Two Apples");
    EXPECT_EQ(l.solution, "RRUR");
    EXPECT_EQ(l.notes, "first steps");
    // Bait has to name an apple or a stone: (1, 3) is the 'a' and (3, 3) the 'O' of the top row.
    EXPECT_EQ(l.bait, (Cells{{1, 3}, {3, 3}}));
    EXPECT_EQ(l.hint, "the apple is a step");
    EXPECT_EQ(l.chapter, "Ground");
    EXPECT_EQ(l.breather, "a rest after the jam");
    EXPECT_EQ(l.ways, "either apple first");
    EXPECT_EQ(l.Height(), 4);
    // The longest row sets the width: the top row has ten characters, the other three have nine.
    EXPECT_EQ(l.Width(), 10);
    EXPECT_EQ(l.head, (LevelPos{3, 1}));
    // The cells run from head to tail. (2, 1) has the '#' at (2, 0) under it, so the tail lies
    // flat at (1, 1).
    EXPECT_EQ(l.snake, (Cells{{3, 1}, {2, 1}, {1, 1}}));
    // Apples are listed in reading order, top row first. The flag is true for 'a' and false for
    // 'A'.
    EXPECT_EQ(l.apples, (std::vector<LevelApple>{{{1, 3}, true}, {{2, 2}, false}}));
    EXPECT_EQ(l.stones, (Cells{{3, 3}}));
    EXPECT_EQ(l.spikes, (Cells{{4, 3}}));
    EXPECT_EQ(l.saws, (Cells{{5, 3}}));
    EXPECT_EQ(l.traps, (Cells{{6, 3}}));
    EXPECT_EQ(l.goals, (Cells{{8, 3}}));
    EXPECT_EQ(l.scenery, (Cells{{9, 3}}));
    EXPECT_EQ(l.exits, (Cells{{7, 1}}));
    EXPECT_EQ(l.passage, (Cells{{8, 1}}));
    // The floor has nine characters with a gap at x = 5, which leaves eight walls.
    EXPECT_EQ(l.walls.size(), 8u);
    EXPECT_EQ(l.At(5, 0), LevelCell::Empty);
    EXPECT_EQ(l.At(0, 0), LevelCell::Wall);
    EXPECT_EQ(l.At(9, 1), LevelCell::Empty);  // short row
    EXPECT_EQ(l.At(-1, 0), LevelCell::Empty);  // outside
    // Four rows are y = 0 to 3, so y = 4 is just above the grid and reads as empty, like the cell
    // left of it.
    EXPECT_EQ(l.At(0, 4), LevelCell::Empty);
}

TEST(LevelFileTest, CrlfSpacesAndTrailingBlankLines) {
    // Spaces around a header value are dropped, but leading spaces in a grid row are cells: 'H' is
    // the third character, so x = 2. The blank lines at the end, one of them holding spaces, must
    // not become rows, or the height would exceed 2 and the head's y would no longer be 1.
    LevelParseResult r = ParseLevelText("title:   Spaced out  \r\n---\r\n  H E\r\n####\r\n\r\n  \r\n", "crlf.txt");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.level->title, "Spaced out");
    EXPECT_EQ(r.level->Height(), 2);
    EXPECT_EQ(r.level->head, (LevelPos{2, 1}));
    EXPECT_EQ(r.level->exits, (Cells{{4, 1}}));
}

// One grid without its '---' line, and the three cells expected from it, head first. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct LayoutCase {
    const char* name;
    const char* grid;
    Cells snake;
};

class LevelLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LevelLayoutTest, BodyFollowsTheLayoutRule) {
    LevelParseResult r = ParseLevelText(std::string("---\n") + GetParam().grid, "layout.txt");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.level->snake, GetParam().snake);
}

// The first body cell is left of the head. With support under it the tail goes one cell further
// left, otherwise straight down. In HangsOverGap the head is at (3, 2) and the cell under (2, 2)
// is '.', so the tail is (2, 1). In TailOverGap the '#' at (1, 0) holds up (1, 1), so the tail is
// (0, 1) although nothing is under it. The 'b' marks are optional and do not change the result:
// StraightWithMarks gives the cells of Straight.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLayoutTest,
    testing::Values(LayoutCase{"Straight", "..H.E\n#####\n", {{2, 1}, {1, 1}, {0, 1}}},
                    LayoutCase{"StraightWithMarks", "bbH.E\n#####\n", {{2, 1}, {1, 1}, {0, 1}}},
                    // The first body cell has no ground below: the tail hangs under it.
                    LayoutCase{"HangsOverGap", "...H.E\n......\n##.###\n", {{3, 2}, {2, 2}, {2, 1}}},
                    LayoutCase{"HangsWithMarks", ".bH.E\n.b...\n#..##\n", {{2, 2}, {1, 2}, {1, 1}}},
                    // Only the tail's cell lacks support below: it lies flat, hanging starts after it.
                    LayoutCase{"TailOverGap", "..H.E\n.####\n", {{2, 1}, {1, 1}, {0, 1}}},
                    // Stones and apples hold the body up (spikes and saws do not: see the error cases).
                    LayoutCase{"StoneAndAppleSupport", "..H.E\nOA###\n", {{2, 1}, {1, 1}, {0, 1}}},
                    // A head on the left edge lays its body out of the grid, where nothing holds it.
                    LayoutCase{"LeavesTheGrid", "H.E\n###\n", {{0, 1}, {-1, 1}, {-1, 0}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A text to refuse and one complete error line expected from it, with the file name, line and
// column. LevelFileErrorTest and the escaping test both use it.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* error;
};

class LevelFileErrorTest : public testing::TestWithParam<ErrorCase> {};

// One error of each case (the reader goes on and may find more; see the test below).
TEST_P(LevelFileErrorTest, NamesThePlace) {
    // The path is only a label here: the text is passed in directly, and messages repeat the name
    // with its directories.
    LevelParseResult r = ParseLevelText(GetParam().text, "assets/levels/Level_7.txt");
    EXPECT_FALSE(r);
    // Whole lines are compared, so a wrong line or column fails just as wrong wording does. On
    // failure the full error text is printed, which shows what was found instead.
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), GetParam().error), r.errors.end()) << r.error;
}

// In the order of their places in the file, whatever order the reader finds them in (the second
// head is found after the grid is read, the cell after it while reading).
TEST(LevelFileTest, ListsEveryErrorOfAFileUpToTwenty) {
    const LevelParseResult r =
        ParseLevelText("title: t\nauthor: me\nsolution: RRx\n---\n..Q..\n.bbH.E\n######\n..H.Z.\n", "l.txt");
    EXPECT_EQ(r.errors, (std::vector<std::string>{"l.txt:2:1: error: unknown key 'author'",
                                                  "l.txt:3:13: error: bad move 'x' in solution (moves are U, D, L, R)",
                                                  "l.txt:5:3: error: unknown cell 'Q'",
                                                  "l.txt:8:3: error: second snake head 'H' (the first is at 6:4)",
                                                  "l.txt:8:5: error: unknown cell 'Z'"}));
    // The title is kept on the result even when the level is refused.
    EXPECT_EQ(r.title, "t");
    // The error text up to its first newline is the first entry of the list, so both start with
    // the earliest place in the file.
    EXPECT_EQ(r.error.substr(0, r.error.find('\n')), r.errors.front());

    // Twenty-five bad cells overflow the list: twenty are kept and a closing line without a place
    // is added, which makes 21 entries.
    const LevelParseResult many = ParseLevelText("---\n" + std::string(25, 'Q') + "\n.bbH.E\n######\n", "l.txt");
    ASSERT_EQ(many.errors.size(), 21u);
    EXPECT_EQ(many.errors[19], "l.txt:2:20: error: unknown cell 'Q'");
    EXPECT_EQ(many.errors[20], "l.txt: error: more errors follow (only the first 20 are listed)");
    // The twenty listed are the file's first, also when one of them is found last.
    const LevelParseResult late = ParseLevelText("---\n" + std::string(25, 'Q') + "\n", "l.txt");
    ASSERT_EQ(late.errors.size(), 21u);
    EXPECT_EQ(late.errors[0], "l.txt:1:1: error: the grid has no snake head 'H'");
    EXPECT_EQ(late.errors[19], "l.txt:2:19: error: unknown cell 'Q'");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileErrorTest,
    testing::Values(
        ErrorCase{"UnknownCell", "title: t\n---\n..H..\n..Q.E\n#####\n",
                  "assets/levels/Level_7.txt:4:3: error: unknown cell 'Q'"},
        ErrorCase{"UnknownCellAfterUtf8", "---\n.\xC3\xA9Q\n",
                  "assets/levels/Level_7.txt:2:2: error: unknown cell '\xC3\xA9'"},
        ErrorCase{"Tab", "---\n..H\t.E\n", "assets/levels/Level_7.txt:2:4: error: unknown cell U+0009"},
        ErrorCase{"UnknownKey", "title: t\n  author: me\n---\nH.E\n###\n",
                  "assets/levels/Level_7.txt:2:3: error: unknown key 'author'"},
        ErrorCase{"NoColon", "title: t\nsolution RRR\n---\nH.E\n",
                  "assets/levels/Level_7.txt:2:1: error: expected 'key: value' or '---'"},
        ErrorCase{"DuplicateKey", "title: a\ntitle: b\n---\n.H.E\n####\n",
                  "assets/levels/Level_7.txt:2:1: error: duplicate key 'title'"},
        ErrorCase{"BadMove", "solution:  RRuR\n---\n.H.E\n####\n",
                  "assets/levels/Level_7.txt:1:14: error: bad move 'u' in solution (moves are U, D, L, R)"},
        ErrorCase{"BaitNotAnItem", "bait: 0,0 2,1\n---\n.H.E\nA###\n",
                  "assets/levels/Level_7.txt:1:11: error: bait (2, 1) is not an apple or a stone: '.' is there"},
        ErrorCase{"BadBaitCell", "bait: 1,0 apple\n---\n.H.E\nA###\n",
                  "assets/levels/Level_7.txt:1:11: error: bad bait cell (cells as x,y, x from the left, y from the "
                  "bottom row)"},
        ErrorCase{"EmptySolution", "solution:\n---\n.H.E\n####\n",
                  "assets/levels/Level_7.txt:1:1: error: empty solution"},
        ErrorCase{"EmptyHint", "hint:  \n---\n.H.E\n####\n", "assets/levels/Level_7.txt:1:1: error: empty hint"},
        ErrorCase{"EmptyChapter", "title: t\n chapter:\n---\n.H.E\n####\n",
                  "assets/levels/Level_7.txt:2:2: error: empty chapter"},
        ErrorCase{"DuplicateWays", "ways: a\nways: b\n---\n.H.E\n####\n",
                  "assets/levels/Level_7.txt:2:1: error: duplicate key 'ways'"},
        ErrorCase{"MissingSeparator", "title: t\nsolution: R\n",
                  "assets/levels/Level_7.txt:3:1: error: missing '---' line before the grid"},
        ErrorCase{"EmptyGrid", "title: t\n---\n\n", "assets/levels/Level_7.txt:3:1: error: empty grid"},
        ErrorCase{"NoHead", "title: t\n---\n...E\n####\n",
                  "assets/levels/Level_7.txt:2:1: error: the grid has no snake head 'H'"},
        ErrorCase{"SecondHead", "---\n..H..\n..H.E\n#####\n",
                  "assets/levels/Level_7.txt:3:3: error: second snake head 'H' (the first is at 2:3)"},
        ErrorCase{"NoExit", "---\n..H..\n#####\n", "assets/levels/Level_7.txt:1:1: error: the grid has no exit 'E'"},
        ErrorCase{"BodyOnWall", "---\n#.H.E\n#####\n",
                  "assets/levels/Level_7.txt:2:1: error: the snake's body cell (0, 1) is not free: '#' is there"},
        ErrorCase{"BodyOnTrap", "---\n.xH.E\n#####\n",
                  "assets/levels/Level_7.txt:2:2: error: the snake's body cell (1, 1) is not free: 'x' is there"},
        ErrorCase{"HangingBodyOnSpikes", "---\n..H.E\n.^###\n.####\n",
                  "assets/levels/Level_7.txt:3:2: error: the snake's body cell (1, 1) is not free: '^' is there"},
        ErrorCase{"HangingBodyOnSaw", "---\n..H.E\n.*###\n.####\n",
                  "assets/levels/Level_7.txt:3:2: error: the snake's body cell (1, 1) is not free: '*' is there"},
        ErrorCase{"MarkOffTheBody", "---\nb.H.E\n.b...\n#####\n",
                  "assets/levels/Level_7.txt:2:1: error: 'b' is not on the snake's starting body, which the layout "
                  "puts at (1, 2) and (1, 1)"},
        ErrorCase{"BlankLineInTheGrid", "---\n..H.E\n\n#####\n",
                  "assets/levels/Level_7.txt:3:1: error: blank line inside the grid (write an empty row as dots)"},
        ErrorCase{"MarkMissing", "---\n.bH.E\n#####\n",
                  "assets/levels/Level_7.txt:2:1: error: the snake's body cell has no 'b' mark (the marks must match "
                  "the body)"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(LevelFileTest, CampaignLevelsNeedASolution) {
    const char* text = "title: t\n---\n..H.E\n#####\n";
    // The same text parses without the option, so a solution is required only when the caller asks
    // for it.
    EXPECT_TRUE(ParseLevelText(text, "l.txt"));
    LevelParseResult r = ParseLevelText(text, "l.txt", {.requireSolution = true});
    EXPECT_FALSE(r);
    // A missing key has no place of its own, so the '---' line that ends the header stands in for
    // it.
    EXPECT_EQ(r.error, "l.txt:2:1: error: missing 'solution' (campaign levels need one)");
}

TEST(LevelFileTest, LoadsFilesAndReportsUnreadableOnes) {
    const testing_support::TempDir temp("burrowfig-levelfile");
    const std::filesystem::path& dir = temp.path;
    std::filesystem::path file = dir / "Level_1.txt";
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before it is read. Opening the path again further down truncates it, so the
    // corrected grid replaces this one.
    std::ofstream(file) << "title: On Disk\n---\n..H.E\n####!\n";
    LevelParseResult bad = LoadLevelFile(file);
    EXPECT_EQ(bad.error, file.string() + ":4:5: error: unknown cell '!'");
    std::ofstream(file) << "title: On Disk\n---\n..H.E\n#####\n";
    LevelParseResult good = LoadLevelFile(file);
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.level->title, "On Disk");

    // Only regular files are read: a FIFO with no writer and an endless device are refused at once.
    const std::filesystem::path fifo = dir / "fifo.txt";
    // Opening a FIFO for reading normally waits for a writer, so a loader that opened it without
    // checking its type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::path tooLarge = dir / "large.txt";
    // The '---' line and the last newline add five bytes to a row as long as the limit, so the
    // file is over it.
    std::ofstream(tooLarge) << "---\n" << std::string(kMaxLevelFileBytes, '.') << "\n";
    const std::filesystem::path escapeName = dir / "level\x1b]0;owned\x07.txt";
    std::ofstream(escapeName) << "title: t\n";
    struct Unreadable {
        std::filesystem::path path;
        std::string error;
    };
    const Unreadable cases[] = {
        {dir / "nope.txt",
         (dir / "nope.txt").string() + ": error: cannot read the level file: No such file or directory"},
        {dir, dir.string() + ": error: cannot read the level file: not a regular file"},
        {fifo, fifo.string() + ": error: cannot read the level file: not a regular file"},
        {"/dev/zero", "/dev/zero: error: cannot read the level file: not a regular file"},
        {tooLarge, tooLarge.string() + ": error: the file is larger than 65536 bytes"},
        {escapeName,
         (dir / "levelU+001B]0;ownedU+0007.txt").string() + ":2:1: error: missing '---' line before the grid"},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.path.string());
        LevelParseResult r = LoadLevelFile(c.path);
        EXPECT_FALSE(r);
        // Equality rather than a search: each of these failures must give exactly one line.
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(LevelFileTest, SkipsALeadingByteOrderMark) {
    LevelParseResult r = ParseLevelText("\xEF\xBB\xBFtitle: Marked\n---\n.H.E\n####\n", "bom.txt");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.level->title, "Marked");
    // Only at the very start: elsewhere it is an unknown character, with columns counted after it.
    EXPECT_EQ(ParseLevelText("\xEF\xBB\xBF---\n.H\xEF\xBB\xBF.E\n", "bom.txt").error,
              "bom.txt:2:3: error: unknown cell '\xEF\xBB\xBF'");
}

TEST(LevelFileTest, TextFromTheFileIsEscapedInMessages) {
    // Control characters are printed as U+ codes and bytes that are not valid UTF-8 as a
    // backslash, 'x' and the hex value, while valid letters pass unchanged. E2 82 begins a
    // three-byte sequence that is never completed, so its first byte is reported alone. The
    // literal with C2 9B is split because the '1' after it would otherwise be read as part of the
    // hex escape.
    const ErrorCase cases[] = {
        {"EscapeInKey", "\x1b[2Jkey: v\n---\n", "lvl.txt:1:1: error: unknown key 'U+001B[2Jkey'"},
        {"Latin1InKey", "titl\xE9: v\n---\n", "lvl.txt:1:1: error: unknown key 'titl\\xE9'"},
        {"Utf8InKey", "Titel \xC3\xA9: v\n---\n", "lvl.txt:1:1: error: unknown key 'Titel \xC3\xA9'"},
        {"C1ControlInKey",
         "a\xC2\x9B"
         "1m: v\n---\n",
         "lvl.txt:1:1: error: unknown key 'aU+009B1m'"},
        {"StrayByteInGrid",
         "---\n.H\xE9"
         ".E\n",
         "lvl.txt:2:3: error: unknown cell \\xE9"},
        {"TruncatedSequenceInGrid", "---\n.H\xE2\x82\n", "lvl.txt:2:3: error: unknown cell \\xE2"},
        {"EscapeInSolution", "solution: R\x1bR\n---\n",
         "lvl.txt:1:12: error: bad move U+001B in solution (moves are U, D, L, R)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelParseResult r = ParseLevelText(c.text, "lvl.txt");
        // A search, because several of these texts have no grid either and so bring a further
        // error.
        EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), c.error), r.errors.end()) << r.error;
    }
    // The name is escaped too, so a newline in it cannot split one message over two lines.
    EXPECT_EQ(ParseLevelText("---\n", "a\nb\x1b.txt").error, "aU+000AbU+001B.txt:2:1: error: empty grid");
    // A long key is cut with its length, before the character that would pass 200 bytes (here a
    // two-byte one), never inside it.
    EXPECT_EQ(ParseLevelText(std::string(199, 'k') + "\xC3\xA9" + std::string(100, 'k') + ": v\n---\n", "lvl.txt")
                  .errors.front(),
              "lvl.txt:1:1: error: unknown key '" + std::string(199, 'k') + "... (301 bytes)'");
}

/// A level of the given size: the snake and exit on top of a floor, the rest filled with `fill`.
std::string GridText(int rows, int columns, char fill) {
    std::string text = "---\n";
    for (int r = 0; r < rows; ++r) {
        std::string row(static_cast<std::size_t>(columns), fill);
        // Overwrites the first four cells, so the row keeps its length only with four or more
        // columns. The body cell at x = 0 rests on the '#' below it, which puts the tail outside
        // the grid at x = -1, where no fill character can be in its way.
        if (r == 0) row.replace(0, 4, ".H.E");
        if (r == 1) row.replace(0, 4, "####");
        text += row + "\n";
    }
    return text;
}

TEST(LevelFileTest, SizeLimitsAreCheckedBeforeTheGridIsBuilt) {
    struct LimitCase {
        const char* name;
        std::string text;
        const char* error;  // empty: the level parses
    };
    const int objectRows = kMaxLevelObjects / kMaxLevelColumns;
    const LimitCase cases[] = {
        {"LargestGrid", GridText(kMaxLevelRows, kMaxLevelColumns, '.'), ""},
        {"MostObjects", GridText(objectRows, kMaxLevelColumns, ','), ""},
        {"TooManyRows", GridText(kMaxLevelRows + 1, 4, '.'), "big.txt:102:1: error: more than 100 grid rows"},
        {"RowTooLong", GridText(3, kMaxLevelColumns + 1, '.'),
         "big.txt:2:101: error: a grid row longer than 100 cells"},
        {"TooManyObjects", GridText(objectRows + 1, kMaxLevelColumns, ','),
         "big.txt:27:3: error: more than 2500 objects in the grid"},
        {"FileTooLarge", "title: " + std::string(kMaxLevelFileBytes, 'x') + "\n---\n.H.E\n",
         "big.txt: error: the file is larger than 65536 bytes"},
        // One endless row of walls, or of apples for the solver: refused at its limit.
        {"EndlessRow", GridText(2, 20000, '#'), "big.txt:2:101: error: a grid row longer than 100 cells"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelParseResult r = ParseLevelText(c.text, "big.txt");
        // The whole error text must match, so passing a limit yields a single line. Both rows of
        // EndlessRow are too long, yet only the first is named.
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.level.has_value(), *c.error == '\0');
    }
}

}  // namespace
}  // namespace game
