/*
 * Composes preview pictures from finished catalog sprites. Gameplay turns a small text map into
 * tiles and objects on a grid, lays a snake over it and then the interface buttons, while Screens
 * paints three separate canvases and copies them side by side, reusing Gameplay as the backdrop of
 * the middle one. Sprites are looked up through the keys of the catalog manifest, so the catalog
 * must be filled before either is called. Later drawing covers earlier drawing, which makes the
 * order of calls part of the layout.
 */
#include "tools/artgen/ScenePreview.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

namespace tools::artgen {

namespace {

// Grid position with y growing upwards; the difference of two cells also serves as a step
// direction.
struct Cell {
    int x, y;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

/// Draws sprites on a grid of 128 px cells whose row 0 is at the bottom of the canvas.
class GridPainter {
public:
    // origin is the canvas position of the lower-left corner of cell {0, 0}. Canvas and catalog
    // are held by reference and must outlive the painter.
    GridPainter(Canvas& canvas, const SpriteCatalog& catalog, Vec2 origin, float cell)
        : canvas_(canvas), catalog_(catalog), origin_(origin), cell_(cell) {}

    const Canvas& Sprite(const std::string& keyOrName) const {
        const nlohmann::ordered_json m = catalog_.Manifest();
        std::string name = keyOrName;
        // A manifest key is translated to its sprite name; other text is taken as a sprite name
        // directly. The contains test comes first because a const json object must not be indexed
        // with an absent key.
        if (m["keys"].contains(keyOrName)) name = m["keys"][keyOrName].get<std::string>();
        const SpriteEntry* e = catalog_.Find(name);
        assert(e != nullptr);
        return e->canvas;
    }

    // Canvas y grows downwards, so the row offset is subtracted. With origin {0, 1250} and 80 px
    // cells, cell {4, 3} is centred at {360, 970}.
    Vec2 Centre(Cell c) const {
        return {origin_.x + (static_cast<float>(c.x) + 0.5f) * cell_,
                origin_.y - (static_cast<float>(c.y) + 0.5f) * cell_};
    }

    // nudge is measured in cells, not pixels. Art is scaled from 128 px to the cell size, so 80 px
    // cells give a scale of 0.625.
    void Put(const std::string& key, Cell c, float degrees = 0, bool fx = false, bool fy = false, Vec2 nudge = {}) {
        const Canvas& s = Sprite(key);
        canvas_.DrawSprite(s, Centre(c) + nudge * cell_, degrees, fx, fy, cell_ / 128.0f);
    }

    /// Snake given head first; pieces chosen as the game does after a step.
    void Snake(const std::vector<Cell>& cells) {
        const std::size_t n = cells.size();
        // Runs from tail to head so that the head is painted last, over its neighbour.
        for (std::size_t k = n; k-- > 0;) {
            // Pieces alternate between the two sets by index: odd ones use set 2, even ones set 1.
            // The head ignores the set.
            const std::string set = (k > 0 && k % 2 == 1) ? "spriteSet2_Normal." : "spriteSet1_Normal.";
            const Cell c = cells[k];
            if (k == 0) {
                // The facing is the step from the neck to the head, so the snake needs at least
                // two cells.
                const Cell d{c.x - cells[1].x, c.y - cells[1].y};
                if (d == Cell{1, 0}) Put("head.head_idle", c);
                else if (d == Cell{-1, 0}) Put("head.head_idle", c, 0, true, true);
                else if (d == Cell{0, -1}) Put("head.head_idle", c, 90, true, true);
                else Put("head.head_idle", c, -90, true, true);
                continue;
            }
            // Steps are taken from head towards tail, against the direction of travel: in leads
            // from the piece before into this one.
            const Cell in{c.x - cells[k - 1].x, c.y - cells[k - 1].y};
            if (k == n - 1) {
                if (in == Cell{-1, 0}) Put(set + "tailHorizontal", c);
                else if (in == Cell{1, 0}) Put(set + "tailHorizontal", c, 0, true, true);
                else if (in == Cell{0, 1}) Put(set + "tailHorizontal", c, 90, true, true);
                else Put(set + "tailHorizontal", c, -90, true, true);
                continue;
            }
            // The step on to the next piece towards the tail. Equal steps mean a straight piece,
            // different ones a corner.
            const Cell out{cells[k + 1].x - c.x, cells[k + 1].y - c.y};
            const Cell up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
            if (in == out) {
                if (in == left) Put(set + "bodyHorizontal", c);
                else if (in == right) Put(set + "bodyHorizontal", c, 0, true, true);
                else if (in == up) Put(set + "bodyVertical", c, 0, true, true);
                else Put(set + "bodyVertical", c);
                continue;
            }
            struct Row {
                Cell in, out;
                const char* pic;
                bool fx, fy;
            };
            // Covers the eight ordered pairs of perpendicular steps with two pictures and flips.
            // For the snake drawn in Gameplay, cell {2, 3} has in = left and out = up, which
            // selects bodyCorner_TopRight flipped in x. A step straight back matches no row and
            // draws nothing.
            const Row rows[] = {
                {up, right, "bodyCorner_TopRight", true, true},    {left, down, "bodyCorner_TopLeft", false, false},
                {down, left, "bodyCorner_TopRight", false, false}, {right, up, "bodyCorner_TopLeft", true, true},
                {up, left, "bodyCorner_TopLeft", true, false},     {right, down, "bodyCorner_TopRight", false, true},
                {down, right, "bodyCorner_TopLeft", false, true},  {left, up, "bodyCorner_TopRight", true, false}};
            for (const Row& r : rows) {
                if (r.in == in && r.out == out) Put(set + r.pic, c, 0, r.fx, r.fy);
            }
        }
    }

private:
    Canvas& canvas_;
    const SpriteCatalog& catalog_;
    Vec2 origin_;
    float cell_;
};

}  // namespace

Canvas ScenePreview::Gameplay(const SpriteCatalog& catalog) {
    Canvas c(720, 1600);
    const float cell = 80.0f;
    // The bottom of row 0 sits at y = 1250, leaving room for the pad below. Nine columns of 80 px
    // fill the 720 px width, so columns 9 and 10 lie beyond the right edge.
    GridPainter g(c, catalog, {0, 1250}, cell);
    c.Draw(g.Sprite("background.sky"), {0, 0});
    // Top row first, as in the level files.
    const std::vector<std::string> rows{
        "..........", "....,..*..", "...####...", "..........",  "..a....G..",
        "...O...,..", "..###..E~~", "..###^x###", ".,#########", "###########",
    };
    const int h = static_cast<int>(rows.size());
    // Takes y counted from the bottom and flips it to the text order. Row lengths differ, so x is
    // checked against its own row; positions outside read as empty, which gives ground at the
    // border an open side.
    auto at = [&](int x, int y) {
        const int r = h - 1 - y;
        if (r < 0 || r >= h || x < 0 || x >= static_cast<int>(rows[static_cast<std::size_t>(r)].size())) return '.';
        return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
    };
    const nlohmann::ordered_json m = catalog.Manifest();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 11; ++x) {
            const char ch = at(x, y);
            const Cell cl{x, y};
            if (ch == '#') {
                // The bits must agree with kUp, kRight, kDown and kLeft in LevelArt. Cell {2, 0}
                // has ground above, right and left and nothing below the map, so its mask is 1 + 2
                // + 8 = 11.
                const int mask = (at(x, y + 1) == '#' ? 1 : 0) | (at(x + 1, y) == '#' ? 2 : 0) |
                                 (at(x, y - 1) == '#' ? 4 : 0) | (at(x - 1, y) == '#' ? 8 : 0);
                g.Put(m["autotile"]["ground"]["tiles"][std::to_string(mask)].get<std::string>(), cl);
            } else if (ch == 'a') {
                g.Put("level.apple", cl);
            } else if (ch == 'O') {
                g.Put("level.stone", cl);
            } else if (ch == '^') {
                g.Put("level.spikes", cl);
            } else if (ch == '*') {
                g.Put("level.saw", cl);
            } else if (ch == 'x') {
                g.Put("level.trap", cl);
            } else if (ch == 'E') {
                g.Put("level.portal", cl);
            } else if (ch == '~') {
                g.Put("level.passage", cl);
            } else if (ch == 'G') {
                g.Put("level.goalFlag", cl);
            } else if (ch == ',') {
                // The column picks the tuft variant, so the frame list needs at least three
                // entries.
                g.Put(m["frames"]["level.grassTufts"][static_cast<std::size_t>(x % 3)].get<std::string>(), cl);
            }
        }
    }
    g.Snake({{4, 3}, {3, 3}, {2, 3}, {2, 4}, {1, 4}, {1, 3}});
    g.Put("level.apple", {5, 3});
    // Interface over the level: top buttons, level plate, pad.
    auto ui = [&](const std::string& key, Vec2 centre, float scale = 1.0f) {
        if (!m["keys"].contains(key)) return;
        const Canvas& s = g.Sprite(key);
        c.DrawSprite(s, centre, 0, false, false, scale);
    };
    ui("ui.buttonRound", {70, 90});
    // Icons follow their button to lie on top of it, and sit 4 px higher than its centre.
    ui("icon.settings", {70, 86});
    ui("ui.buttonRound", {650, 90});
    ui("icon.restart", {650, 86});
    ui("ui.buttonRoundOrange", {540, 90});
    ui("icon.skip", {540, 86});
    ui("ui.levelPlate", {360, 90});
    ui("ui.padUp", {360, 1330});
    ui("ui.padDown", {360, 1500});
    ui("ui.padLeft", {190, 1415});
    ui("ui.padRight", {530, 1415});
    return c;
}

namespace {

// Accepts only manifest keys, which must exist, with no fallback to sprite names. The entry
// returned belongs to the catalog.
const SpriteEntry& ByKey(const SpriteCatalog& catalog, const std::string& key) {
    const nlohmann::ordered_json m = catalog.Manifest();
    const SpriteEntry* e = catalog.Find(m["keys"][key].get<std::string>());
    assert(e != nullptr);
    return *e;
}

/// Draws a sprite stretched to `size` with its nine-slice borders kept (x and y separately).
void NineSlice(Canvas& dst, const SpriteEntry& e, Vec2 topLeft, Vec2 size) {
    const Slices sl = e.slices.value_or(Slices{});
    const Canvas& src = e.canvas;
    const float sw = static_cast<float>(src.Width()), sh = static_cast<float>(src.Height());
    // Map a destination coordinate to a source coordinate, one axis at a time.
    auto map = [](float d, float dSize, float sSize, float a, float b) {
        // Near border pixels map one to one and far ones are measured back from the far end; only
        // the middle is stretched. With dSize = 340, sSize = 100 and borders of 20, d = 170 gives
        // 50 and d = 330 gives 90.
        if (d < a) return d;
        if (d > dSize - b) return sSize - (dSize - d);
        // The lower limit of 1 avoids dividing by zero when the borders use up the whole target
        // size.
        const float t = (d - a) / std::max(dSize - a - b, 1.0f);
        return a + t * (sSize - a - b);
    };
    Canvas stretched(static_cast<int>(size.x), static_cast<int>(size.y));
    // The paint captures locals by reference, so it must not be kept beyond this function.
    stretched.Fill(Shape::Rect(0, 0, size.x, size.y), Paint(Paint::Source([&](Vec2 p) {
                       const float u = map(p.x, size.x, sw, static_cast<float>(sl.left), static_cast<float>(sl.right));
                       const float v = map(p.y, size.y, sh, static_cast<float>(sl.top), static_cast<float>(sl.bottom));
                       // Takes the nearest lower source pixel without blending; the clamp keeps
                       // the index valid at the edges.
                       const int x = std::clamp(static_cast<int>(u), 0, src.Width() - 1);
                       const int y = std::clamp(static_cast<int>(v), 0, src.Height() - 1);
                       const Color c = src.PremultipliedAt(x, y);
                       // Undoes the premultiplication to give the paint a straight colour: red 0.3
                       // at alpha 0.5 becomes 0.6. Alpha 0 is handled apart, since it would divide
                       // by zero.
                       return c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{0, 0, 0, 0};
                   })));
    dst.Draw(stretched, topLeft);
}

// Unlike the grid version, this takes the centre in canvas pixels and leaves the sprite at its own
// size by default.
void Put(Canvas& dst, const SpriteCatalog& catalog, const std::string& key, Vec2 centre, float scale = 1.0f) {
    dst.DrawSprite(ByKey(catalog, key).canvas, centre, 0, false, false, scale);
}

}  // namespace

Canvas ScenePreview::Screens(const SpriteCatalog& catalog) {
    Canvas out(2160, 1600);
    // Home.
    {
        Canvas c(720, 1600);
        c.Draw(ByKey(catalog, "background.home").canvas, {0, 0});
        Put(c, catalog, "ui.titlePlate", {360, 420});
        NineSlice(c, ByKey(catalog, "ui.buttonGreen"), {190, 1000}, {340, 130});
        Put(c, catalog, "ui.buttonRound", {640, 90});
        Put(c, catalog, "icon.settings", {640, 86});
        Put(c, catalog, "ui.levelPlate", {360, 1180});
        NineSlice(c, ByKey(catalog, "ui.loadingBarFrame"), {80, 1300}, {560, 60});
        // The fill is inset 8 px from the left and 10 px from the top and bottom of the frame; its
        // 330 px show a partly loaded bar.
        NineSlice(c, ByKey(catalog, "ui.loadingBarFill"), {88, 1310}, {330, 40});
        out.Draw(c, {0, 0});
    }
    // Win popup over a dimmed gameplay screen.
    {
        Canvas c = Gameplay(catalog);
        // Dims whatever is already on the canvas, so it has to come before the popup parts.
        c.Fill(Shape::Rect(0, 0, 720, 1600), Color{0.05f, 0.08f, 0.15f, 0.6f});
        NineSlice(c, ByKey(catalog, "ui.panel"), {70, 480}, {580, 620});
        // Drawn after the panel because it overlaps the panel's top edge: it spans y 420 to 560
        // and the panel starts at 480.
        NineSlice(c, ByKey(catalog, "ui.ribbon"), {100, 420}, {520, 140});
        Put(c, catalog, "icon.starFilled", {230, 640}, 1.0f);
        // The middle star is larger and 30 px higher than its neighbours.
        Put(c, catalog, "icon.starFilled", {360, 610}, 1.25f);
        Put(c, catalog, "icon.starEmpty", {490, 640}, 1.0f);
        NineSlice(c, ByKey(catalog, "ui.buttonGreen"), {200, 820}, {320, 130});
        Put(c, catalog, "icon.next", {360, 872});
        Put(c, catalog, "ui.buttonRoundOrange", {360, 1030});
        Put(c, catalog, "icon.home", {360, 1026});
        out.Draw(c, {720, 0});
    }
    // Settings popup and the no-internet notice.
    {
        Canvas c(720, 1600);
        c.Draw(ByKey(catalog, "background.home").canvas, {0, 0});
        c.Fill(Shape::Rect(0, 0, 720, 1600), Color{0.05f, 0.08f, 0.15f, 0.6f});
        NineSlice(c, ByKey(catalog, "ui.panel"), {90, 300}, {540, 560});
        NineSlice(c, ByKey(catalog, "ui.ribbon"), {110, 240}, {500, 140});
        const char* icons[3] = {"icon.musicOn", "icon.soundOff", "icon.vibrationOn"};
        for (int i = 0; i < 3; ++i) {
            // Centres fall at x = 200, 360 and 520, symmetrical about the middle of the 720 px
            // screen.
            const Vec2 at{200.0f + 160.0f * static_cast<float>(i), 500};
            // The middle button is orange to go with the sound-off icon; the other two show the
            // switched-on state.
            Put(c, catalog, i == 1 ? "ui.buttonRoundOrange" : "ui.buttonRoundGreen", at + Vec2{0, 4});
            Put(c, catalog, icons[i], at);
        }
        NineSlice(c, ByKey(catalog, "ui.buttonOrange"), {200, 640}, {320, 130});
        Put(c, catalog, "icon.home", {360, 692});
        Put(c, catalog, "ui.buttonRound", {600, 320});
        Put(c, catalog, "icon.close", {600, 316});
        NineSlice(c, ByKey(catalog, "ui.panel"), {110, 1000}, {500, 460});
        Put(c, catalog, "icon.noWifi", {360, 1160});
        NineSlice(c, ByKey(catalog, "ui.buttonRed"), {220, 1300}, {280, 120});
        // Each screen uses its own local coordinates and is shifted by a multiple of 720 only
        // here.
        out.Draw(c, {1440, 0});
    }
    return out;
}

}  // namespace tools::artgen
