/*
 * Paints four picture cards for made-up games and adds them to the sprite catalog. Each scene
 * function hands its sky colours and a painting callback to Card, which draws the frame, calls the
 * scene in the middle and finishes the outlines on top. The finished canvases then go to the
 * catalog under numbered names, with a key pointing to each. Coordinates are canvas pixels with y
 * growing downwards, and later shapes cover earlier ones, so the order of the calls decides what
 * is in front.
 */
#include "tools/artgen/AdArt.h"

#include <cmath>
#include <string>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Color.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Shape.h"

namespace tools::artgen {

namespace {

constexpr int kW = 320, kH = 450;
const Color kInk = Color::Hex(0x3a2412);

/// The card's frame around a scene painted by `scene` into the window (20..300 x 20..430).
template <class F>
Canvas Card(Color top, Color bottom, F scene) {
    // Works from back to front: shadow, cream card, window, scene, outlines, shine. The scene gets
    // the canvas itself and nothing clips it, so a painter has to intersect with the window any
    // shape that could reach the frame.
    Canvas c(kW, kH);
    const Shape outer = Shape::RoundRect({160, 225}, {152, 217}, 36);
    c.Shadow(outer, {0, 6}, 10, Color{0, 0, 0, 0.35f});
    c.Fill(outer, Color::Hex(0xfff4dc));
    // Half sizes of 136 and 201 around (160, 225) put the window at x 24 to 296 and y 24 to 426,
    // the same span as the gradient below.
    const Shape window = Shape::RoundRect({160, 225}, {136, 201}, 26);
    c.Fill(window, Paint::Linear({0, 24}, {0, 426}, {{0, top}, {1, bottom}}));
    scene(c, window);
    // Drawn after the scene so that the ink line covers the edge where clipped shapes end.
    c.Stroke(window, 5, kInk);
    c.Stroke(outer, 6, kInk);
    // The card minus a copy shrunk by 8 leaves a thin rim, and the rectangle keeps only its part
    // above y = 70, as a shine along the top.
    c.Fill(outer.Subtract(outer.Inflate(-8)).Intersect(Shape::Rect(0, 0, kW, 70)), Color{1, 1, 1, 0.4f});
    return c;
}

/// A mole peeking out of its tunnels under a meadow.
Canvas Mossmole() {
    return Card(Color::Hex(0x9fe0ff), Color::Hex(0x6b3d1f), [](Canvas& c, const Shape& w) {
        c.Fill(Shape::Rect(0, 150, kW, 190).Intersect(w), Color::Hex(0x5fbf3a));
        c.Fill(Shape::Rect(0, 190, kW, 450).Intersect(w),
               Paint::Linear({0, 190}, {0, 430}, {{0, Color::Hex(0x9a5a2c)}, {1, Color::Hex(0x5a3016)}}));
        // The three tunnels share their end points (250, 260) and (250, 360) and one radius, so
        // the round ends merge into smooth corners. They have no outline, which would show at the
        // joins.
        for (const auto& t : {Shape::Capsule({60, 260}, {250, 260}, 18), Shape::Capsule({250, 260}, {250, 360}, 18),
                              Shape::Capsule({90, 360}, {250, 360}, 18)})
            c.Fill(t.Intersect(w), Color::Hex(0x3a1e0c));
        c.Fill(Shape::Ellipse({160, 170}, 60, 22), Color::Hex(0x7a4520));
        // The circle reaches down to y = 194 but is cut at 172, inside the mound painted just
        // before, so the mole seems to rise out of it.
        const Shape body = Shape::Circle({160, 150}, 44).Intersect(Shape::Rect(0, 0, kW, 172));
        c.Fill(body, Paint::Radial({145, 130}, 60, {{0, Color::Hex(0x8a7a8a)}, {1, Color::Hex(0x4a3a4a)}}));
        c.Stroke(body, 4, kInk);
        c.Fill(Shape::Circle({145, 140}, 6), kInk);
        c.Fill(Shape::Circle({175, 140}, 6), kInk);
        c.Fill(Shape::Ellipse({160, 158}, 12, 9), Color::Hex(0xff8fa0));
        c.Fill(Shape::Circle({60, 80}, 26), Color::Hex(0xfff2a0));
    });
}

/// Sea tiles sliding into place under a rising wave.
Canvas TidepoolTiles() {
    return Card(Color::Hex(0xbff0ff), Color::Hex(0x1f73b8), [](Canvas& c, const Shape& w) {
        const Color tiles[] = {Color::Hex(0xffc04a), Color::Hex(0x8fe35a), Color::Hex(0xff8a73), Color::Hex(0x7fd6ff)};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 2) continue;  // the gap a tile slides into
                // Centres lie 65 apart and tiles are 56 wide, which leaves 9 pixels between them.
                const Shape tile = Shape::RoundRect({95.0f + 65 * col, 230.0f + 65 * row}, {28, 28}, 10);
                c.Shadow(tile, {0, 4}, 4, Color{0, 0, 0, 0.3f});
                // Tiles next to each other differ by one in row + col and so never share a colour.
                // The sum reaches 4 at the last tile, where the remainder goes back to the first
                // colour.
                c.Fill(tile, tiles[(row + col) % 4]);
                c.Stroke(tile, 4, kInk);
            }
        // The bite is taken out of both circles, since the union comes first. The left circle
        // starts at x = 10, outside the window, so the fill below has to clip it.
        const Shape wave =
            Shape::Circle({80, 130}, 70).Union(Shape::Circle({200, 150}, 60)).Subtract(Shape::Circle({120, 90}, 50));
        c.Fill(wave.Intersect(w), Color{1, 1, 1, 0.75f});
        c.Fill(Shape::Star({250, 400}, 22, 10, 5), Color::Hex(0xffd24a));
    });
}

/// A loop of lanterns lit one by one at dusk.
Canvas LanternLoop() {
    return Card(Color::Hex(0x2c2060), Color::Hex(0x8a3a70), [](Canvas& c, const Shape& w) {
        c.Stroke(Shape::Ring({160, 240}, 100, 1).Intersect(w), 6, Color::Hex(0xffe6a0));
        for (int i = 0; i < 8; ++i) {
            // An eighth of a full turn per lantern, in radians, so eight of them close the loop.
            const float a = 0.785398f * static_cast<float>(i);
            // Sine for x and minus cosine for y start at the top and run clockwise: i = 0 is at
            // (160, 140) and i = 2 at (260, 240).
            const Vec2 p{160 + 100 * std::sin(a), 240 - 100 * std::cos(a)};
            // The first five are lit, from the top down the right side to the bottom one at i = 4.
            const bool lit = i < 5;
            if (lit)
                c.Fill(Shape::Circle(p, 30),
                       Paint::Radial(p, 30, {{0, Color::Hex(0xffe680, 0.8f)}, {1, Color::Hex(0xffb020, 0)}}));
            const Shape lantern = Shape::RoundRect(p, {14, 18}, 7);
            c.Fill(lantern, lit ? Color::Hex(0xffc04a) : Color::Hex(0x6a5a8a));
            c.Stroke(lantern, 3, kInk);
        }
        for (const Vec2 s : {Vec2{60, 70}, Vec2{250, 90}, Vec2{220, 400}, Vec2{80, 390}})
            c.Fill(Shape::Star(s, 7, 3, 4), Color::Hex(0xfff6d0));
    });
}

/// A letter crossing rolling hills to a little house.
Canvas PebblePost() {
    return Card(Color::Hex(0xffe0b0), Color::Hex(0xffb070), [](Canvas& c, const Shape& w) {
        // Both hills are large circles centred below the window, so only their tops show, and the
        // clip is needed at the sides and bottom. The second overlaps the first and reads as
        // nearer.
        c.Fill(Shape::Circle({60, 470}, 200).Intersect(w), Color::Hex(0x7fcf4a));
        c.Fill(Shape::Circle({300, 500}, 190).Intersect(w), Color::Hex(0x4fa836));
        // The roof's base at y = 252 overlaps the wall's top at 250, so the union is one piece and
        // the stroke draws a single outline with no line between them.
        const Shape house = Shape::Rect(200, 250, 270, 310).Union(Shape::Polygon({{190, 252}, {235, 210}, {280, 252}}));
        c.Fill(house, Color::Hex(0xfff4dc));
        c.Stroke(house, 4, kInk);
        c.Fill(Shape::Rect(226, 276, 244, 310), Color::Hex(0xe8413a));
        // Turned about its own centre. The flap and the seal below repeat the same pivot and
        // angle, so a change here has to be made there too or they slip off the letter.
        const Shape letter = Shape::RoundRect({110, 170}, {44, 30}, 6).Rotate({110, 170}, -12);
        c.Shadow(letter, {0, 5}, 5, Color{0, 0, 0, 0.3f});
        c.Fill(letter, Color::Hex(0xffffff));
        c.Stroke(letter, 4, kInk);
        c.Stroke(Shape::Polygon({{70, 150}, {110, 178}, {150, 150}}).Outline(1).Rotate({110, 170}, -12), 3, kInk);
        c.Fill(Shape::Circle({110, 182}, 8).Rotate({110, 170}, -12), Color::Hex(0xe8413a));
        for (const Vec2 p : {Vec2{40, 370}, Vec2{150, 395}, Vec2{270, 380}})
            c.Fill(Shape::Ellipse(p, 16, 10), Color::Hex(0xb9c4d1));
    });
}

}  // namespace

void AdArt::AddTo(SpriteCatalog& catalog) {
    int i = 0;
    // Elements of a braced list are const, so each card is copied into the loop variable, and that
    // copy can then be moved into the catalog.
    for (Canvas card : {Mossmole(), TidepoolTiles(), LanternLoop(), PebblePost()}) {
        // Numbers follow the order of the list, from 0 to 3. Reordering it changes which picture
        // each key shows.
        const std::string n = std::to_string(i++);
        catalog.Add("ads_card_" + n, std::move(card), 0.0f);
        // The second argument has to match the sprite name added just above: "ads.card0" points to
        // "ads_card_0".
        catalog.SetKey("ads.card" + n, "ads_card_" + n);
    }
}

}  // namespace tools::artgen
