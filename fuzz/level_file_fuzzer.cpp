// The level reader on any bytes: it never crashes, keeps to its limits, and lists its errors one
// a line, each of valid UTF-8 without control characters, whatever the file held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/TextEscape.h"
#include "fuzz/FuzzCheck.h"
#include "game/assets/LevelFile.h"

namespace {

bool PrintableLine(std::string_view text) {
    if (!engine::IsValidUtf8(text)) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte's low bit chooses the campaign rule, so both paths are explored.
    const game::LevelParseOptions options{.requireSolution = size > 0 && (data[0] & 1)};
    const game::LevelParseResult result = game::ParseLevelText(text, "fuzz/\x1b[0mLevel.txt", options);
    if (!result) {
        CHECK(!result.errors.empty() &&
              result.errors.size() <= static_cast<std::size_t>(game::kMaxLevelErrors) + 1);  // + "more follow"
        std::string joined;
        for (const std::string& error : result.errors) {
            CHECK(!error.empty() && PrintableLine(error));
            joined += (joined.empty() ? "" : "\n") + error;
        }
        CHECK(result.error == joined);
        return 0;
    }
    const game::LevelFile& level = *result.level;
    CHECK(result.error.empty());
    CHECK(level.Height() >= 1 && level.Height() <= game::kMaxLevelRows);
    CHECK(level.Width() <= game::kMaxLevelColumns);
    CHECK(level.snake.size() == static_cast<std::size_t>(game::kLevelStartLength));
    CHECK(level.At(level.head) == game::LevelCell::Head);
    CHECK(!level.exits.empty());
    const std::size_t objects = level.walls.size() + level.apples.size() + level.stones.size() + level.spikes.size() +
                                level.saws.size() + level.traps.size() + level.exits.size() + level.passage.size() +
                                level.goals.size() + level.scenery.size();
    CHECK(objects <= static_cast<std::size_t>(game::kMaxLevelObjects));
    for (char c : level.solution) CHECK(game::IsMoveLetter(c));
    return 0;
}
