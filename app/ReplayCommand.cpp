// `burrowfig replay`: a move string as pictures, one after each move once the world has settled,
// drawn by the desktop renderer offscreen: an animated GIF, or a contact sheet PNG. Each picture is
// the level's grid with its column and row numbers at the edges, the move that led to it, and the
// cell where the snake died marked.
// Its options are parsed in every binary with a desktop; the drawing is the desktop module's.
#if BURROWFIG_HAS_DESKTOP || BURROWFIG_DESKTOP_MODULE
#include <memory>
#include <string>

#include "app/Cli.h"

#if BURROWFIG_HAS_DESKTOP
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "app/DesktopGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/flow/GameRuntime.h"
#include "tools/solver/RuleModel.h"
#endif

namespace {

struct ReplayOptions {
    app::LevelRequest level;
    std::string moves;
    std::string out;
    int columns = 4;
    int delay = 70;  ///< hundredths of a second per GIF frame
    int cell = 40;  ///< pixels a cell in the pictures
    bool notes = false;  ///< keep the level's caption (title and notes) in the first pictures
};

#if BURROWFIG_HAS_DESKTOP
struct Rgb {
    std::uint8_t r, g, b;
};

/// An RGB picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Picture() = default;
    Picture(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    // Unchecked access: the caller must keep x and y inside the picture. Drawing that may cross an
    // edge goes through Set instead.
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Drops pixels outside the picture. Fill, Paste and Text all end here, so labels and marks
    // that run over an edge are clipped rather than written out of bounds.
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = c;
    }
    void Fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
    }
    void Paste(const Picture& p, int x0, int y0) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) Set(x0 + x, y0 + y, p.pixels[static_cast<std::size_t>(y) * p.width + x]);
    }
};

constexpr Rgb kInk{255, 255, 255};
constexpr Rgb kStrip{34, 34, 48};
constexpr Rgb kDeath{255, 0, 96};  // a red the level art does not use

/// A 3 by 5 pixel font for the numbers and the few words on the pictures.
const std::array<std::uint16_t, 128>& Glyphs() {
    // Built once, on the first call, and indexed by character code. A character without a
    // definition, such as the space in a caption, keeps zero bits and draws as a blank. A new word
    // in a caption needs its letters added here.
    static const std::array<std::uint16_t, 128> glyphs = [] {
        std::array<std::uint16_t, 128> g{};
        auto def = [&](char c, const char* rows) {  // five rows of three, '#' set
            std::uint16_t bits = 0;
            // Bit i is row * 3 + column, the order Text reads back. For '-' only positions 6, 7
            // and 8 are set, which is the middle row.
            for (int i = 0; i < 15; ++i) bits |= static_cast<std::uint16_t>(rows[i] == '#') << i;
            g[static_cast<unsigned char>(c)] = bits;
        };
        def('0', "####.##.##.####");
        def('1', ".#.##..#..#.###");
        def('2', "###..#####..###");
        def('3', "###..####..####");
        def('4', "#.##.####..#..#");
        def('5', "####..###..####");
        def('6', "####..####.####");
        def('7', "###..#..#..#..#");
        def('8', "####.#####.####");
        def('9', "####.####..####");
        def('-', "......###......");
        def('A', "####.#####.##.#");
        def('D', "##.#.##.##.###.");
        def('E', "####..####..###");
        def('I', "###.#..#..#.###");
        def('L', "#..#..#..#..###");
        def('N', "####.##.##.##.#");
        def('O', "####.##.##.####");
        def('R', "####.###.#.##.#");
        def('S', "####..###..####");
        def('T', "###.#..#..#..#.");
        def('U', "#.##.##.##.####");
        def('W', "#.##.##.#####.#");
        return g;
    }();
    return glyphs;
}

/// Draws `text` with its top left at (x, y), each font pixel `scale` pixels wide.
void Text(Picture& p, int x, int y, const std::string& text, int scale, Rgb ink) {
    for (char c : text) {
        // The mask keeps the index inside the 128 entries, whatever the byte.
        const std::uint16_t bits = Glyphs()[static_cast<unsigned char>(c) & 127];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (bits >> (row * 3 + col) & 1) p.Fill(x + col * scale, y + row * scale, scale, scale, ink);
        // Three columns of glyph and one of space. TextWidth counts the same step, so the two must
        // change together.
        x += 4 * scale;
    }
}
// The gap after the last character is not counted: two characters at scale 2 take 2 * 8 - 2 = 14
// pixels. The text must not be empty, or the width comes out negative.
int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale - scale; }

/// Where the level's cells land in the frame.
struct CellMap {
    float originX = 0, originY = 0;  ///< frame pixel of the world point (0, 0)
    float cell = 1;  ///< frame pixels per cell
    int PixelX(float x) const { return static_cast<int>(std::lround(originX + x * cell)); }
    int PixelY(float y) const { return static_cast<int>(std::lround(originY - y * cell)); }
};

// Finds the mapping by projecting two world points one cell apart. The camera answers in screen
// units, which sx and sy convert to pixels of the captured frame; the max with 1 keeps the
// division defined for a screen of size zero. Only the horizontal distance is measured, so a cell
// is taken to be square and the view not rotated.
CellMap MapCells(const engine::Camera& camera, const engine::FramePixels& frame) {
    const engine::Engine& e = engine::Engine::Current();
    const float sx = static_cast<float>(frame.width) / static_cast<float>(std::max(1, e.ScreenWidth()));
    const float sy = static_cast<float>(frame.height) / static_cast<float>(std::max(1, e.ScreenHeight()));
    const engine::Vec3 o = camera.WorldToScreenPoint({0, 0, 0});
    const engine::Vec3 one = camera.WorldToScreenPoint({1, 0, 0});
    CellMap m;
    m.originX = o.x * sx;
    // Screen y is counted from the bottom and frame rows from the top, hence the flip.
    m.originY = static_cast<float>(frame.height) - o.y * sy;
    m.cell = (one.x - o.x) * sx;
    return m;
}

constexpr int kScale = 2;  // font pixels
constexpr int kStripSize = 16;  // the strips for the numbers and the caption

/// One picture: the grid with a cell of margin, row numbers on the left, column numbers below, the
/// caption above; the death cell outlined and crossed.
Picture Frame(const engine::FramePixels& frame, const CellMap& map, int cellPixels, const game::LevelFile& level,
              const std::string& caption, std::optional<game::LevelPos> death) {
    const int x0 = std::clamp(map.PixelX(-1), 0, frame.width),
              x1 = std::clamp(map.PixelX(level.Width() + 1.f), 0, frame.width);
    const int y0 = std::clamp(map.PixelY(level.Height() + 1.f), 0, frame.height),
              y1 = std::clamp(map.PixelY(-1), 0, frame.height);
    // Drawn at `cellPixels` a cell: each picture pixel averages the frame pixels it covers.
    const float k = map.cell / static_cast<float>(cellPixels);
    const int w = std::max(1, static_cast<int>((x1 - x0) / k)), h = std::max(1, static_cast<int>((y1 - y0) / k));
    Picture p(w + kStripSize + 4, h + 2 * kStripSize, kStrip);
    const int left = kStripSize + 4, top = kStripSize;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fx0 = x0 + static_cast<int>(x * k),
                      fx1 = std::max(fx0 + 1, std::min(x1, x0 + static_cast<int>((x + 1) * k)));
            const int fy0 = y0 + static_cast<int>(y * k),
                      fy1 = std::max(fy0 + 1, std::min(y1, y0 + static_cast<int>((y + 1) * k)));
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int fy = fy0; fy < fy1; ++fy)
                for (int fx = fx0; fx < fx1; ++fx, ++n) {
                    const std::uint8_t* px = &frame.rgba[(static_cast<std::size_t>(fy) * frame.width + fx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += px[c];
                }
            p.At(left + x, top + y) = {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                                       static_cast<std::uint8_t>(sum[2] / n)};
        }
    auto cellX = [&](float x) { return left + static_cast<int>(std::lround((map.PixelX(x) - x0) / k)); };
    auto cellY = [&](float y) { return top + static_cast<int>(std::lround((map.PixelY(y) - y0) / k)); };
    const int cell = cellPixels;
    for (int x = 0; x < level.Width(); ++x) {
        const std::string n = std::to_string(x);
        if (cell < TextWidth(n, kScale) + 2 && x % 2) continue;  // every other number when they crowd
        Text(p, cellX(x + 0.5f) - TextWidth(n, kScale) / 2, top + h + 3, n, kScale, kInk);
    }
    for (int y = 0; y < level.Height(); ++y) {
        const std::string n = std::to_string(y);
        Text(p, left - 3 - TextWidth(n, kScale), cellY(y + 0.5f) - 5, n, kScale, kInk);
    }
    Text(p, left, 3, caption, kScale, kInk);
    if (death) {
        const int cx = cellX(static_cast<float>(death->x)), cy = cellY(death->y + 1.f);
        for (int t = 0; t < 3; ++t) {
            p.Fill(cx + t, cy + t, cell - 2 * t, 1, kDeath);
            p.Fill(cx + t, cy + cell - 1 - t, cell - 2 * t, 1, kDeath);
            p.Fill(cx + t, cy + t, 1, cell - 2 * t, kDeath);
            p.Fill(cx + cell - 1 - t, cy + t, 1, cell - 2 * t, kDeath);
        }
        for (int i = cell / 5; i < cell - cell / 5; ++i)
            for (int t = -1; t <= 1; ++t) {
                p.Set(cx + i + t, cy + i, kDeath);
                p.Set(cx + cell - 1 - i + t, cy + i, kDeath);
            }
    }
    return p;
}

std::string WriteGif(const std::vector<Picture>& pictures, const std::string& path, int delay) {
    int error = 0;
    // Opened here with the usual mode (giflib's own open makes it readable by its owner only);
    // giflib closes the descriptor.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return std::strerror(errno);
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        return GifErrorString(error);
    }
    const int w = pictures.front().width, h = pictures.front().height;
    std::string failure;
    auto check = [&](int status, const char* what) {
        if (status == GIF_ERROR && failure.empty()) failure = std::string(what) + ": " + GifErrorString(gif->Error);
    };
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, w, h, 8, 0, nullptr), "screen");
    // Loop for ever.
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
    const unsigned char loop[3] = {1, 0, 0};
    check(EGifPutExtensionBlock(gif, 3, loop), "loop");
    check(EGifPutExtensionTrailer(gif), "loop");
    std::vector<GifByteType> r(static_cast<std::size_t>(w) * h), g(r.size()), b(r.size()), indices(r.size());
    for (std::size_t f = 0; f < pictures.size() && failure.empty(); ++f) {
        const Picture& p = pictures[f];
        for (std::size_t i = 0; i < r.size(); ++i) {
            r[i] = p.pixels[i].r;
            g[i] = p.pixels[i].g;
            b[i] = p.pixels[i].b;
        }
        int colours = 256;
        GifColorType palette[256];
        check(GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &colours, r.data(), g.data(),
                                b.data(), indices.data(), palette),
              "colours");
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        gcb.DelayTime = f + 1 == pictures.size() ? std::max(delay, 200) : delay;  // hold the last one
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&gcb, extension);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), "timing");
        ColorMapObject* map = GifMakeMapObject(256, palette);
        check(EGifPutImageDesc(gif, 0, 0, w, h, false, map), "frame");
        for (int y = 0; y < h && failure.empty(); ++y)
            check(EGifPutLine(gif, &indices[static_cast<std::size_t>(y) * w], w), "frame");
        GifFreeMapObject(map);
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR && failure.empty()) failure = GifErrorString(error);
    return failure;
}

std::string WriteSheet(const std::vector<Picture>& pictures, const std::string& path, int columns) {
    // A sheet is never wider than its pictures: three pictures with four columns asked for give
    // three columns. The list must not be empty, or the clamp has no valid range; RunReplay checks
    // that first.
    columns = std::clamp(columns, 1, static_cast<int>(pictures.size()));
    // Rounds up, so ten pictures in four columns take three rows, and the unused places show the
    // background.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int w = pictures.front().width, h = pictures.front().height, gap = 6;
    Picture sheet(columns * w + (columns - 1) * gap, rows * h + (rows - 1) * gap, {18, 18, 26});
    for (std::size_t i = 0; i < pictures.size(); ++i)
        sheet.Paste(pictures[i], static_cast<int>(i % columns) * (w + gap), static_cast<int>(i / columns) * (h + gap));
    engine::FramePixels out;
    out.width = sheet.width;
    out.height = sheet.height;
    out.rgba.reserve(sheet.pixels.size() * 4);
    for (Rgb c : sheet.pixels) out.rgba.insert(out.rgba.end(), {c.r, c.g, c.b, 255});
    std::string error;
    return engine::SavePng(out, path, error) ? std::string() : error;
}

int RunReplay(const ReplayOptions& o) {
    if (std::string missing = o.level.Missing(); !missing.empty()) return app::UsageError("replay", missing);
    if (std::string bad = app::CheckMoves(o.moves, "--moves"); !bad.empty()) return app::UsageError("replay", bad);
    const bool gif = o.out.ends_with(".gif");
    if (!gif && !o.out.ends_with(".png")) return app::UsageError("replay", "--out must end in .gif or .png");
    game::LevelParseResult parsed = o.level.LoadForModel();
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return app::kUsageStatus;
    }
    const game::LevelFile& level = *parsed.level;

    // The rule model names each move's picture and where the snake died; the moves after the end of
    // the level are not played.
    const tools::RuleModel model(level);
    tools::ModelState state = model.Initial();
    std::vector<std::string> captions{"START"};
    std::optional<game::LevelPos> death;
    std::string moves;
    for (char letter : o.moves) {
        tools::Move m;
        tools::MoveFromLetter(letter, m);
        tools::StepEvents ev;
        const tools::StepOutcome outcome = model.Step(state, m, &ev);
        moves += letter;
        std::string caption = std::to_string(moves.size()) + " " + letter;
        if (outcome == tools::StepOutcome::Won) caption += " - WON";
        if (outcome == tools::StepOutcome::Died) {
            caption += " - DIED";
            death = model.Pos(ev.deathCell);
        }
        captions.push_back(caption);
        if (outcome == tools::StepOutcome::Won || outcome == tools::StepOutcome::Died) break;
    }

    // Offscreen, at the screenshots' size, with a store of its own.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetEcho(false);
    engine::DesktopOptions desktop;
    desktop.fitToDisplay = false;
    desktop.windowWidth = 720;
    desktop.windowHeight = 1600;
    desktop.softwareRenderer = true;
    app::ScratchDirectory scratch;
    app::DesktopGame game(desktop);
    if (std::string error = game.Error(); !error.empty()) return app::UsageError("replay", error);
    if (game::DataDirectoryResult data = game::OpenDataDirectory(scratch.Path(), engine::StoreDurability::Scratch);
        !data.error.empty())
        return app::UsageError("replay", data.error);
    game::RegisterGameResources();
    if (std::string error = game.Start({o.level.number, o.level.file}); !error.empty())
        return app::UsageError("replay", error);

    std::vector<Picture> pictures;
    game.CaptureMoves(
        moves,
        [&](int played, const engine::FramePixels& frame) {
            if (frame.Empty() || !game.Scene().camera) return;
            const bool last = played == static_cast<int>(moves.size());
            pictures.push_back(Frame(frame, MapCells(*game.Scene().camera, frame), o.cell, level,
                                     captions[static_cast<std::size_t>(played)], last ? death : std::nullopt));
        },
        /*withCaption=*/o.notes);  // the caption and the verdict would cover the top rows
    if (pictures.empty()) {
        std::cerr << "burrowfig replay: error: no frame could be drawn\n";
        return 1;
    }
    const std::string error = gif ? WriteGif(pictures, o.out, o.delay) : WriteSheet(pictures, o.out, o.columns);
    if (!error.empty()) {
        std::cerr << "burrowfig replay: error: cannot write " << o.out << ": " << error << "\n";
        return 1;
    }
    std::cerr << o.out << ": " << pictures.size() << " pictures\n";
    return 0;
}
#endif  // BURROWFIG_HAS_DESKTOP

void Setup(CLI::App& root, app::Runner& run) {
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* cmd = root.add_subcommand(
        "replay", "Draw a move string as pictures after each move: an animated GIF or a contact sheet PNG.");
    options->level.AddOptions(*cmd);
    cmd->add_option("--moves", options->moves, "moves to play: U, D, L, R")->required();
    cmd->add_option("--out", options->out, "FILE.gif (animated) or FILE.png (contact sheet)")->required();
    cmd->add_option("--columns", options->columns, "pictures a row on the contact sheet")->check(app::Positive());
    cmd->add_option("--cell", options->cell, "pixels a cell in the pictures (at most the game's own size)")
        ->check(CLI::Range(8, 200));
    cmd->add_flag("--notes", options->notes,
                  "keep the level's title and notes over the first pictures, and the solver's verdict");
    cmd->add_option("--delay", options->delay, "hundredths of a second a GIF picture")->check(app::Positive());
#if BURROWFIG_HAS_DESKTOP
    cmd->callback([options, &run] { run = [options] { return RunReplay(*options); }; });
#else
    // The callback holds the options the parser writes into; the module parses the line again.
    cmd->callback([options, &run] { run = [] { return app::RunInDesktopModule(); }; });
#endif
}

const app::CommandRegistration kReplay{Setup};

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP || BURROWFIG_DESKTOP_MODULE
