/*
 * Paints the level's ground tiles, items, hazards and decorations and two tall backgrounds, then
 * files them in the catalog. A painting function builds a Canvas, lays down shapes from back to
 * front and returns the picture; AddTo gives the pictures their names and keys. Statement order is
 * the layering, so a shadow has to precede its body. Passage starts from a finished GroundTile, so
 * a change to the tile shows in the tunnel too, and the home background borrows the tiles'
 * palette.
 */
#include "tools/artgen/LevelArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Noise.h"

namespace tools::artgen {

namespace {

// Edge of one level cell in pixels. The sprite canvases and many coordinates below spell out 128
// themselves, so changing this constant alone would not resize the art.
constexpr float kCell = 128.0f;

const Color kEarth = Color::Hex(0xb97a45);
const Color kEarthDark = Color::Hex(0x8f5530);
const Color kEarthLine = Color::Hex(0x5a3019);
const Color kGrass = Color::Hex(0x7fd650);
const Color kGrassDark = Color::Hex(0x46a83a);
const Color kGrassLine = Color::Hex(0x2f6e28);

/// Grass cap depth below the tile's top edge at x: a row of soft scallops, 4 per tile so it runs
/// on seamlessly into the neighbour.
float GrassDepth(float x) {
    // fmod keeps the sign of its first argument, so x is moved up by 1000 cells to keep t in 0..1
    // left of the tile as well; 128000 is a multiple of 32, which leaves the phase alone. x = 0
    // gives a depth of 30, x = 16 gives 38.
    const float t = std::fmod(x + 1000.0f * kCell, 32.0f) / 32.0f;
    return 30.0f + 8.0f * std::sin(t * kPi);
}

Canvas Apple() {
    Canvas c(128, 128);
    const Vec2 m{64, 70};
    const Shape body = Shape::Circle(m + Vec2{-16, 0}, 36)
                           .SmoothUnion(Shape::Circle(m + Vec2{16, 0}, 36), 10)
                           .SmoothUnion(Shape::Ellipse(m + Vec2{0, 14}, 34, 30), 8)
                           .Subtract(Shape::Circle(m + Vec2{0, -46}, 10).Inflate(0))
                           .WithBounds({18, 20, 110, 116});
    c.Shadow(body, {0, 4}, 8, Color{0.2f, 0.05f, 0.05f, 0.25f});
    c.Fill(body,
           Paint::Radial(m + Vec2{-14, -14}, 62,
                         {{0.0f, Color::Hex(0xff7a6a)}, {0.45f, Color::Hex(0xe8323a)}, {1.0f, Color::Hex(0xa0141f)}}));
    // Subtracting a copy shrunk by 5 leaves a rim wholly inside the silhouette, where Stroke would
    // widen it by half its width. Stone and GroundTile draw their outlines the same way.
    c.Fill(body.Subtract(body.Inflate(-5)), Color::Hex(0x7c0f18));
    // Highlights.
    c.Fill(Shape::Ellipse({44, 56}, 10, 15).Rotate({44, 56}, 25), Color{1, 1, 1, 0.75f});
    c.Fill(Shape::Circle({54, 42}, 4), Color{1, 1, 1, 0.8f});
    c.Fill(Shape::Ellipse({84, 98}, 14, 6).Rotate({84, 98}, -30), Color{1, 0.85f, 0.85f, 0.25f});
    // Stem and leaf.
    const Shape stem = Shape::Capsule({64, 38}, {70, 16}, 4.5f);
    c.Fill(stem, Color::Hex(0x7a4a25));
    c.Stroke(stem, 3, Color::Hex(0x4a2a12));
    // Two overlapping circles leave a pointed lens. The pivot {90, 24} is the midpoint of their
    // centres, so the turn tilts the leaf without moving it.
    const Shape leaf = Shape::Circle({84, 34}, 20).Intersect(Shape::Circle({96, 14}, 20)).Rotate({90, 24}, -10);
    c.Fill(leaf, Paint::Linear({76, 34}, {104, 12}, {{0, Color::Hex(0x4caf3e)}, {1, Color::Hex(0x9be55a)}}));
    c.Stroke(leaf, 3.5f, Color::Hex(0x2c6b22));
    c.Fill(Shape::Capsule({78, 31}, {99, 18}, 1.2f), Color::Hex(0x2c6b22, 0.8f));
    return c;
}

Canvas Stone() {
    Canvas c(128, 128);
    const Shape rock =
        Shape::Polygon({{14, 108}, {10, 72}, {26, 34}, {56, 16}, {90, 20}, {114, 44}, {118, 84}, {108, 112}})
            .Inflate(6)
            .SmoothUnion(Shape::Ellipse({64, 108}, 54, 14), 10);
    c.Shadow(rock, {0, 4}, 10, Color{0, 0, 0, 0.25f});
    c.Fill(rock, Paint::Radial({48, 40}, 100,
                               {{0, Color::Hex(0xd6dbe1)}, {0.55f, Color::Hex(0x9aa3ad)}, {1, Color::Hex(0x6b7480)}}));
    // Mottled surface.
    c.Fill(rock, Paint(Paint::Source([](Vec2 p) {
               // The weights add up to 1, so n stays in the range of the noise itself. Below 0.55
               // the tint is transparent, at 0.675 its alpha is 0.125, and from 0.8 it holds at
               // 0.25.
               const float n = ValueNoise(p, 14, 7) * 0.6f + ValueNoise(p, 6, 11) * 0.4f;
               return Color{0.25f, 0.28f, 0.32f, SmoothStep(0.55f, 0.8f, n) * 0.25f};
           })));
    // Darker lower facet and a light upper facet.
    c.Fill(rock.Intersect(Shape::Ellipse({72, 128}, 80, 36)), Color{0.2f, 0.22f, 0.28f, 0.22f});
    // Cut to the rock shrunk by 8 so that the highlight stays clear of the 5 px rim painted at the
    // end.
    c.Fill(Shape::Ellipse({46, 36}, 22, 10).Rotate({46, 36}, -28).Intersect(rock.Inflate(-8)), Color{1, 1, 1, 0.45f});
    // Cracks and pits.
    c.Fill(Shape::Capsule({84, 40}, {92, 58}, 2.0f).Union(Shape::Capsule({92, 58}, {86, 72}, 1.8f)),
           Color::Hex(0x59616b));
    c.Fill(Shape::Circle({40, 82}, 5), Color::Hex(0x7a838e));
    c.Fill(Shape::Circle({40, 80}, 4), Color::Hex(0x5f6771));
    c.Fill(Shape::Circle({66, 92}, 3.5f), Color::Hex(0x5f6771));
    c.Fill(rock.Subtract(rock.Inflate(-5)), Color::Hex(0x434a54));
    return c;
}

Canvas Spikes() {
    Canvas c(128, 128);
    const Shape base = Shape::RoundRect({64, 114}, {62, 12}, 6);
    c.Fill(base, Paint::Linear({0, 102}, {0, 126}, {{0, Color::Hex(0x8d96a3)}, {1, Color::Hex(0x555d6a)}}));
    c.Stroke(base.Inflate(-2), 4, Color::Hex(0x343a45));
    for (int i = 0; i < 3; ++i) {
        // Centres fall at 24, 64 and 104. A base is 38 px wide, and the inflation by 1.5 below
        // closes the 2 px gap to the next spike.
        const float cx = 24.0f + 40.0f * static_cast<float>(i);
        const Vec2 tip{cx, 22}, l{cx - 19, 106}, r{cx + 19, 106};
        const Shape spike = Shape::Polygon({tip, r, l}).Inflate(1.5f);
        c.Shadow(spike, {2, 2}, 4, Color{0, 0, 0, 0.25f});
        c.Fill(spike, Color::Hex(0x9aa4b1));
        // Lit left face, shaded right face.
        c.Fill(Shape::Polygon({tip, {cx, 106}, l}).Intersect(spike),
               Paint::Linear({cx - 19, 0}, {cx, 0}, {{0, Color::Hex(0xe9eef4)}, {1, Color::Hex(0xc3cbd6)}}));
        c.Fill(Shape::Polygon({tip, r, {cx, 106}}).Intersect(spike),
               Paint::Linear({cx, 0}, {cx + 19, 0}, {{0, Color::Hex(0x8791a0)}, {1, Color::Hex(0x626c7b)}}));
        c.Stroke(spike, 3.5f, Color::Hex(0x343a45));
        c.Fill(Shape::Circle(tip + Vec2{0, 7}, 2.2f), Color{1, 1, 1, 0.9f});
    }
    return c;
}

Canvas Saw() {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    constexpr int kTeeth = 14;
    std::vector<Vec2> pts;
    for (int i = 0; i < kTeeth; ++i) {
        // A tooth takes 1/14 of a turn, about 25.7 degrees: the edge climbs from radius 47 to 62
        // over the first 72% of it and drops back over the remaining 28%, which gives the teeth
        // their slant.
        const float a0 = 2 * kPi * static_cast<float>(i) / kTeeth;
        const float a1 = a0 + 2 * kPi * 0.72f / kTeeth;
        pts.push_back(m + Vec2{std::cos(a0), std::sin(a0)} * 47.0f);
        pts.push_back(m + Vec2{std::cos(a1), std::sin(a1)} * 62.0f);
    }
    const Shape blade = Shape::Polygon(pts).Inflate(-0.5f).SmoothUnion(Shape::Circle(m, 48), 2);
    c.Fill(blade,
           Paint::Radial(m, 62, {{0, Color::Hex(0xf2f5f8)}, {0.7f, Color::Hex(0xc9d1db)}, {1, Color::Hex(0x8e98a6)}}));
    // Brushed sheen: two opposite light wedges keep the blade rotationally balanced.
    c.Fill(blade, Paint(Paint::Source([m](Vec2 p) {
               const Vec2 d = p - m;
               const float a = std::atan2(d.y, d.x);
               // The absolute cosine repeats every half turn, which makes the two wedges match and
               // hides the jump of atan2. The 8th power narrows them: 45 degrees off the peak the
               // value is down to 0.0625.
               const float s = std::pow(std::fabs(std::cos(a - 0.8f)), 8.0f);
               return Color{1, 1, 1, 0.45f * s};
           })));
    c.Stroke(blade, 3.5f, Color::Hex(0x3b4250));
    c.Fill(Shape::Ring(m, 34, 2.0f), Color::Hex(0x8e98a6));
    // Hub.
    c.Fill(Shape::Circle(m, 20),
           Paint::Radial(m + Vec2{-5, -5}, 26, {{0, Color::Hex(0xff8a5c)}, {1, Color::Hex(0xd2452b)}}));
    c.Stroke(Shape::Circle(m, 20), 3.5f, Color::Hex(0x6e1f12));
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
        c.Fill(Shape::Circle(m + Vec2{std::cos(a), std::sin(a)} * 11.0f, 3.0f), Color::Hex(0x6e1f12));
    }
    c.Fill(Shape::Circle(m, 5.5f), Color::Hex(0xfff1e0));
    return c;
}

// Both states share the plate and hinge; only the radius, centre and sweep of the jaws change.
// Plate and hinge pin are painted after the jaws so that they cover the place where the jaws meet.
Canvas Trap(bool closed) {
    Canvas c(128, 128);
    const Color iron = Color::Hex(0x6b7482), ironDark = Color::Hex(0x2f3440);
    const Shape plate = Shape::RoundRect({64, 114}, {40, 9}, 6);
    c.Shadow(plate, {0, 3}, 6, Color{0, 0, 0, 0.3f});
    const Vec2 hinge{64, 110};
    for (float side : {-1.0f, 1.0f}) {
        // Each jaw is a half ring hinged at the plate; open jaws lie flat, closed ones stand up.
        const float radius = closed ? 38.0f : 29.0f;
        // Closed, both jaws use the centre {64, 76}, so their half rings form a circle whose
        // lowest point lies behind the plate. Open, the centres are {35, 110} and {93, 110}, and
        // both arcs end at the hinge.
        const Vec2 centre = closed ? hinge + Vec2{0, -radius + 4} : hinge + Vec2{side * radius, 0};
        // Degrees run clockwise on screen because y points down: 90 is the bottom, 270 the top.
        // Closed, the left jaw sweeps 90 to 270 and the right one -90 to 90; open, both take the
        // upper half.
        const float from = closed ? (side < 0 ? 90.0f : -90.0f) : 180.0f;
        const float to = closed ? (side < 0 ? 270.0f : 90.0f) : 360.0f;
        const Shape jaw = Shape::Arc(centre, radius, 5.0f, std::min(from, to), std::max(from, to));
        std::vector<Shape> teeth;
        for (int i = 1; i < 6; ++i) {
            const float a = Radians(from + (to - from) * static_cast<float>(i) / 6.0f);
            const Vec2 dir{std::cos(a), std::sin(a)};
            const Vec2 base = centre + dir * (radius - 3);
            const Vec2 tang{-dir.y, dir.x};
            teeth.push_back(Shape::Polygon({base + tang * 6.0f, base - tang * 6.0f, centre + dir * (radius - 18)}));
        }
        // Jaw and teeth are merged first so that one outline runs round the whole shape, with no
        // lines across the tooth roots.
        Shape all = jaw;
        for (const Shape& t : teeth) all = all.Union(t);
        if (!closed) all = all.Intersect(Shape::HalfPlane({0, 112}, {0, -1}));
        c.Fill(all, Paint::Linear({0, 60}, {0, 112}, {{0, Color::Hex(0xb7c0cc)}, {1, iron}}));
        c.Stroke(all, 3, ironDark);
    }
    c.Fill(plate, Paint::Linear({0, 104}, {0, 124}, {{0, Color::Hex(0xe0523d)}, {1, Color::Hex(0x9c2a1c)}}));
    c.Stroke(plate, 3, Color::Hex(0x4f140c));
    c.Fill(Shape::Circle(hinge, 7), Paint::Radial(hinge + Vec2{-2, -2}, 9, {{0, Color::Hex(0xdfe5ec)}, {1, iron}}));
    c.Stroke(Shape::Circle(hinge, 7), 2.5f, ironDark);
    return c;
}

Canvas Portal() {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    const Shape disc = Shape::Circle(m, 58);
    // The feather of 10 spreads the glow's edge over radii 57 to 67. The opaque disc then covers
    // it up to 58, leaving the fading part as a halo.
    c.Fill(Shape::Circle(m, 62), Color::Hex(0xb67cff, 0.5f), 1.0f, 10.0f);
    c.Fill(disc, Paint(Paint::Source([m](Vec2 p) {
               const Vec2 d = p - m;
               const float r = d.Length() / 58.0f;
               // atan2 jumps by a full turn on the left side; multiplied by the whole number 3
               // that stays whole turns, so the arms meet without a seam. The lower limit on r
               // below keeps log away from zero at the centre.
               const float a = std::atan2(d.y, d.x);
               // Three spiral arms: phase grows with the log of the radius.
               const float phase = 3.0f * a + 7.0f * std::log(std::max(r, 0.02f));
               const float arm = 0.5f + 0.5f * std::cos(phase);
               const float k = SmoothStep(0.35f, 0.75f, arm);
               const Color deep = Color::Mix(Color::Hex(0x2a0f5c), Color::Hex(0x5a2aa8), r);
               const Color bright = Color::Mix(Color::Hex(0xe6fbff), Color::Hex(0x6fd8ff), SmoothStep(0.0f, 0.8f, r));
               Color col = Color::Mix(deep, bright, k * SmoothStep(0.02f, 0.25f, r));
               // Reversed edges: the white core is strongest at the centre and gone at 22% of the
               // radius.
               col = Color::Mix(col, Color::Hex(0xffffff), SmoothStep(0.22f, 0.0f, r) * 0.9f);
               return col;
           })));
    c.Fill(Shape::Ring(m, 56, 3.5f),
           Paint::Linear({0, 0}, {128, 128}, {{0, Color::Hex(0xf1d4ff)}, {1, Color::Hex(0x8a4fe0)}}));
    c.Stroke(Shape::Circle(m, 59.5f), 3, Color::Hex(0x3b1a78));
    return c;
}

/// Burrow tunnel running left to right through a grassy bank, seamless at both ends.
Canvas Passage() {
    Canvas c = LevelArt::GroundTile(LevelArt::kLeft | LevelArt::kRight);
    // The hole overshoots the cell by 4 px at both ends, so its end edges and their rim line fall
    // outside the canvas and only the long top and bottom edges show.
    const Shape hole = Shape::Rect(-4, 44, 132, 112);
    c.Fill(hole.Inflate(3), kEarthLine);
    c.Fill(hole, Paint::Linear({0, 44}, {0, 112},
                               {{0, Color::Hex(0x140a05)}, {0.55f, Color::Hex(0x3a2415)}, {1, Color::Hex(0x24150c)}}));
    // Ribs of packed earth along the tunnel, two per tile so they repeat evenly.
    for (float x : {32.0f, 96.0f}) {
        // Ribs at 32 and 96 are 64 px apart, and so are 96 and the next cell's 32, so the spacing
        // holds across cells.
        c.Fill(Shape::RoundRect({x, 80}, {4, 30}, 4), Color::Hex(0x5a3a22, 0.7f));
    }
    c.Fill(Shape::Rect(-4, 44, 132, 56), Color{0, 0, 0, 0.35f}, 1.0f, 8.0f);
    return c;
}

/// Sprite mask covering one passage cell (white where the snake is hidden).
Canvas PassageMask() {
    Canvas c(128, 128);
    // The rectangle's edge runs along the canvas border, half a pixel from the outermost pixel
    // centres, so those still get full coverage and neighbouring masks join without a faint line.
    c.Fill(Shape::Rect(0, 0, 128, 128), Color::Hex(0xffffff));
    return c;
}

Canvas GoalFlag() {
    Canvas c(128, 128);
    const Shape mound = Shape::Ellipse({44, 124}, 28, 9);
    c.Fill(mound, kEarthDark);
    const Shape pole = Shape::Capsule({40, 120}, {40, 18}, 4.5f);
    c.Fill(pole, Paint::Linear({35, 0}, {45, 0}, {{0, Color::Hex(0xffffff)}, {1, Color::Hex(0xaeb7c4)}}));
    c.Stroke(pole, 3, Color::Hex(0x3b4250));
    // Waving cloth: top and bottom edges follow one sine so it reads as a ripple.
    std::vector<Vec2> pts;
    // The top edge runs left to right and the next loop returns right to left, so the 34 points
    // form one closed outline. The cloth narrows from 46 px at the pole to 38 at the free end.
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        pts.push_back({44 + 72 * t, 20 + 7 * std::sin(t * 2 * kPi) + 6 * t});
    }
    for (int i = 16; i >= 0; --i) {
        const float t = static_cast<float>(i) / 16.0f;
        pts.push_back({44 + 72 * t, 66 + 7 * std::sin(t * 2 * kPi) - 2 * t});
    }
    const Shape cloth = Shape::Polygon(pts).Inflate(1);
    c.Shadow(cloth, {2, 3}, 5, Color{0, 0, 0, 0.2f});
    c.Fill(cloth, Paint(Paint::Source([](Vec2 p) {
               const float t = (p.x - 44) / 72.0f;
               const float shade = 0.5f + 0.5f * std::cos(t * 2 * kPi + 0.6f);
               return Color::Mix(Color::Hex(0xff5b4a), Color::Hex(0xc9262a), shade * 0.6f);
           })));
    const Shape star = Shape::Star({78, 44}, 13, 6, 5).Inflate(1.2f);
    c.Fill(star, Color::Hex(0xffe066));
    c.Stroke(star, 2.2f, Color::Hex(0xb86d12));
    c.Stroke(cloth, 3.5f, Color::Hex(0x7a1016));
    const Shape knob = Shape::Circle({40, 14}, 7.5f);
    c.Fill(knob, Paint::Radial({37, 11}, 10, {{0, Color::Hex(0xfff3a8)}, {1, Color::Hex(0xf0a81c)}}));
    c.Stroke(knob, 3, Color::Hex(0x8a5a0c));
    return c;
}

/// Grass tuft standing on the bottom of the cell; `variant` picks the blade layout and flowers.
Canvas GrassTuft(int variant) {
    Canvas c(128, 128);
    struct Blade {
        // x is the root, lean shifts the tip sideways and height lifts it above y = 126. {50, -14,
        // 40, 7} runs from {50, 126} to {36, 86}.
        float x, lean, height, width;
    };
    // A variant other than 0, 1 or 2 leaves this list empty and the canvas blank.
    std::vector<Blade> blades;
    if (variant == 0) blades = {{50, -14, 40, 7}, {62, 2, 52, 8}, {74, 14, 38, 7}, {58, -6, 30, 6}, {70, 6, 28, 6}};
    if (variant == 1) blades = {{36, -10, 30, 6}, {46, 4, 40, 7}, {84, -4, 36, 7}, {94, 12, 28, 6}, {64, 0, 22, 6}};
    if (variant == 2)
        blades = {{30, -16, 34, 7}, {44, -6, 48, 8}, {60, 4, 58, 9}, {76, 12, 46, 8},
                  {92, 18, 32, 7},  {52, 2, 30, 6},  {70, -2, 34, 6}};
    for (const Blade& b : blades) {
        const Vec2 root{b.x, 126}, tip{b.x + b.lean, 126 - b.height};
        const Shape blade = Shape::TaperedCapsule(root, b.width, tip, 1.2f);
        c.Fill(blade, Paint::Linear(root, tip, {{0, kGrassDark}, {1, kGrass.Lighter(0.25f)}}));
        c.Stroke(blade, 2.5f, kGrassLine);
    }
    if (variant == 1) {
        for (Vec2 f : {Vec2{46, 82}, Vec2{86, 88}}) {
            c.Fill(Shape::Capsule(f, f + Vec2{0, 40}, 1.8f), kGrassLine);
            for (int i = 0; i < 5; ++i) {
                // Starting at -90 degrees puts the first petal straight up. The petals overlap,
                // and the yellow dot painted last covers where they meet.
                const float a = 2 * kPi * static_cast<float>(i) / 5 - kPi / 2;
                const Shape petal = Shape::Circle(f + Vec2{std::cos(a), std::sin(a)} * 6.5f, 5.2f);
                c.Fill(petal, Color::Hex(0xffffff));
                c.Stroke(petal, 1.6f, Color::Hex(0xc9b8d8));
            }
            c.Fill(Shape::Circle(f, 4), Color::Hex(0xffc93c));
        }
    }
    return c;
}

// Offsets, radii and blend widths are multiplied by scale, so a cloud keeps its proportions at any
// size; alpha weakens the body and its blue underside alike.
void Cloud(Canvas& c, Vec2 at, float scale, float alpha) {
    const Shape cloud =
        Shape::Circle(at + Vec2{-40, 8} * scale, 30 * scale)
            .SmoothUnion(Shape::Circle(at + Vec2{0, -12} * scale, 42 * scale), 12 * scale)
            .SmoothUnion(Shape::Circle(at + Vec2{44, 4} * scale, 32 * scale), 12 * scale)
            .SmoothUnion(Shape::RoundRect(at + Vec2{0, 22} * scale, Vec2{80, 16} * scale, 16 * scale), 10 * scale);
    c.Fill(cloud.Translate({0, 8 * scale}), Color{0.55f, 0.72f, 0.9f, 0.35f * alpha}, 1.0f, 6 * scale);
    c.Fill(cloud, Paint::Linear(at + Vec2{0, -50} * scale, at + Vec2{0, 38} * scale,
                                {{0, Color{1, 1, 1, alpha}}, {1, Color{0.9f, 0.95f, 1.0f, alpha}}}));
}

/// Rolling hill band: the top edge follows a sum of sines.
Shape Hills(float baseY, float amp, float freq, float phase, float height) {
    return Shape(
        [=](Vec2 p) {
            // The weights 0.6 and 0.4 add up to 1, so the edge stays within amp of baseY; the
            // bounds below rely on that.
            const float top =
                baseY - amp * (0.6f * std::sin(p.x * freq + phase) + 0.4f * std::sin(p.x * freq * 2.3f + phase * 1.7f));
            // Negative below the edge, which makes that side the inside. The height difference
            // overstates the distance to a sloping edge, hence the factor 0.9. The function has no
            // lower end: the bounds stop the fill at baseY + height, and the callers here pick
            // values that pass the canvas bottom at 1600.
            return (top - p.y) * 0.9f;
        },
        Bounds{-10, baseY - amp - 2, 730, baseY + height});
}

Canvas SkyBackground() {
    Canvas c(720, 1600);
    c.Fill(Shape::Rect(0, 0, 720, 1600),
           Paint::Linear({0, 0}, {0, 1600},
                         {{0, Color::Hex(0x3fa9ef)}, {0.55f, Color::Hex(0x8fd3f7)}, {1, Color::Hex(0xd4f1fb)}}));
    // Sun glow, top right.
    c.Fill(Shape::Circle({600, 170}, 260),
           Paint::Radial({600, 170}, 260, {{0, Color{1, 0.98f, 0.85f, 0.7f}}, {1, Color{1, 1, 1, 0}}}));
    c.Fill(Shape::Circle({600, 170}, 70), Color::Hex(0xfff6cf, 0.95f), 1.0f, 6.0f);
    Cloud(c, {150, 260}, 1.1f, 0.95f);
    Cloud(c, {560, 480}, 0.8f, 0.85f);
    Cloud(c, {250, 700}, 0.65f, 0.7f);
    Cloud(c, {620, 880}, 0.55f, 0.6f);
    // Three bands from far to near, the lower one covering the foot of the one behind it.
    c.Fill(Hills(1290, 40, 0.008f, 0.5f, 400), Color::Hex(0xa8dcd0));
    c.Fill(Hills(1380, 34, 0.011f, 2.0f, 300), Color::Hex(0x8fd0a6));
    c.Fill(Hills(1470, 26, 0.014f, 4.0f, 200), Color::Hex(0x79c58a));
    return c;
}

Canvas HomeBackground() {
    Canvas c(720, 1600);
    c.Fill(Shape::Rect(0, 0, 720, 1600),
           Paint::Linear({0, 0}, {0, 1600},
                         {{0, Color::Hex(0x56c1f5)}, {0.6f, Color::Hex(0xaee6fb)}, {1, Color::Hex(0xe9fbff)}}));
    // Soft sunburst behind the title.
    const Vec2 sun{360, 420};
    c.Fill(Shape::Rect(0, 0, 720, 1200), Paint(Paint::Source([sun](Vec2 p) {
               const Vec2 d = p - sun;
               const float a = std::atan2(d.y, d.x);
               // Twelve rays; the whole number lets them meet across the jump of atan2. SmoothStep
               // drops the cosine below 0.2 and flattens it above 0.5, which gives the rays short
               // soft edges.
               const float ray = SmoothStep(0.2f, 0.5f, std::cos(a * 12.0f));
               // Reversed edges: full strength within 100 px of the sun, half at 500, none from
               // 900 on.
               const float fade = SmoothStep(900.0f, 100.0f, d.Length());
               return Color{1, 1, 1, 0.18f * ray * fade};
           })));
    c.Fill(Shape::Circle(sun, 300),
           Paint::Radial(sun, 300, {{0, Color{1, 0.98f, 0.85f, 0.6f}}, {1, Color{1, 1, 1, 0}}}));
    Cloud(c, {130, 180}, 0.9f, 0.95f);
    Cloud(c, {610, 300}, 0.75f, 0.9f);
    Cloud(c, {520, 760}, 0.6f, 0.75f);
    Cloud(c, {160, 880}, 0.5f, 0.65f);
    c.Fill(Hills(1150, 50, 0.007f, 1.0f, 500), Color::Hex(0xa7e0b5));
    c.Fill(Hills(1260, 44, 0.010f, 3.0f, 400), Color::Hex(0x86d37a));
    // Foreground meadow with an earth band, echoing the level tiles.
    const Shape meadow = Hills(1370, 30, 0.012f, 5.0f, 300);
    c.Fill(meadow, kGrass);
    // Removing a copy moved 14 px down leaves a bright strip along the crest.
    c.Fill(meadow.Subtract(meadow.Translate({0, 14})), kGrass.Lighter(0.3f));
    c.Fill(Hills(1440, 16, 0.02f, 1.0f, 200),
           Paint(Paint::Source([](Vec2 p) { return Color::Mix(kEarth, kEarthDark, ValueNoise(p, 20, 5) * 0.4f); })));
    // Takes the same Hills arguments as the fill above it; if they differ, the dark line leaves
    // the edge of the earth.
    c.Stroke(Hills(1440, 16, 0.02f, 1.0f, 200), 5, kGrassDark);
    for (int i = 0; i < 14; ++i) {
        const float x = 30.0f + 50.0f * static_cast<float>(i) + 20.0f * Hash01(i, 1, 9);
        const float y = 1385.0f + 30.0f * Hash01(i, 2, 9);
        const Color petal =
            (i % 3 == 0) ? Color::Hex(0xffffff) : (i % 3 == 1 ? Color::Hex(0xffd84d) : Color::Hex(0xff9ab5));
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 5;
            c.Fill(Shape::Circle({x + std::cos(a) * 6, y + std::sin(a) * 6}, 5), petal);
        }
        c.Fill(Shape::Circle({x, y}, 3.5f), Color::Hex(0xf29f1c));
    }
    return c;
}

}  // namespace

// Builds one autotile picture from the mask of neighbours that are ground too. Body, pebbles,
// shade and rim come first and the grass last, because the grass has to cover the rim along an
// open top.
Canvas LevelArt::GroundTile(int mask) {
    Canvas c(128, 128);
    const bool up = mask & kUp, right = mask & kRight, down = mask & kDown, left = mask & kLeft;
    // The block reaches past every side that has a neighbour, so rounding and outline show only
    // on open sides and at corners where two open sides meet.
    const float ext = 48.0f;
    // ext exceeds the corner radius of 26, so on a joined side the rounding, shade and rim lie
    // outside the canvas. With left and right set the block runs from x = -48 to 176 and only its
    // top and bottom edges are seen.
    const float x0 = left ? -ext : 0, x1 = right ? kCell + ext : kCell;
    const float y0 = up ? -ext : 0, y1 = down ? kCell + ext : kCell;
    const Shape block =
        Shape::RoundRect({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, 26);
    c.Fill(block, Paint(Paint::Source([](Vec2 p) {
               // The noise ignores the mask, so tiles of different masks share one earth pattern.
               // 32 * 4 and 16 * 8 both equal the 128 px cell; keep those products when changing
               // the grain.
               const float n = ValueNoise(p, 32, 21, 4) * 0.6f + ValueNoise(p, 16, 22, 8) * 0.4f;
               return Color::Mix(kEarth, kEarthDark, SmoothStep(0.3f, 0.9f, n) * 0.55f);
           })));
    // Pebbles and specks, kept off the edges so neighbours never cut one in half.
    for (int i = 0; i < 6; ++i) {
        // For masks 0 to 15 the second arguments fall in 1..16, 40..55 and 80..95, so x, y and
        // size never share a key. With hashes in 0..1 a pebble reaches at most 9.1 px from its
        // centre, which stays at least 18 px from the edges.
        const float px = 18 + 92 * Hash01(i, mask + 1, 31), py = 22 + 86 * Hash01(i, mask + 40, 31);
        const float r = 3.0f + 4.0f * Hash01(i, mask + 80, 31);
        // Under an open top the scallops hang down to 38 px, so pebbles that high are dropped, not
        // moved; such tiles may show fewer than six.
        if (!up && py < 46) continue;
        const Shape pebble = Shape::Ellipse({px, py}, r * 1.3f, r);
        c.Fill(pebble.Translate({0, 1.5f}), Color{0.3f, 0.15f, 0.05f, 0.35f});
        c.Fill(pebble, Color::Hex(i % 2 ? 0xd2975f : 0x9c6238));
    }
    // Inner shade along the open sides.
    const Shape inner = block.Inflate(-12);
    c.Fill(block.Subtract(inner), Color::Hex(0x6b3a1c, 0.25f), 1.0f, 10.0f);
    c.Fill(block.Subtract(block.Inflate(-6)), kEarthLine);

    if (!up) {
        // Grass cap following the top of the block and spilling round open side corners.
        const Shape cap = Shape([](Vec2 p) { return p.y - GrassDepth(p.x); }, Bounds{-10, -10, 138, 50});
        Shape lip = cap;
        // On an open side the grass spills to y = 55, which is 44 plus the radius 11. A joined
        // side gets no spill, since the cap must run on into the neighbour.
        if (!left) lip = lip.Union(Shape::Capsule({0, -10}, {0, 44}, 11));
        if (!right) lip = lip.Union(Shape::Capsule({kCell, -10}, {kCell, 44}, 11));
        // Fill only visits the area around a shape's bounds, so these have to enclose both spills,
        // which reach x = -11, x = 139 and y = 55.
        lip = lip.WithBounds({-12, -12, 140, 56});
        const Shape grass = block.Intersect(lip);
        c.Fill(grass.Translate({0, 5}).Intersect(block), Color{0.25f, 0.12f, 0.04f, 0.35f}, 1.0f, 4.0f);
        c.Fill(grass, Paint::Linear({0, 0}, {0, 44}, {{0, kGrass.Lighter(0.25f)}, {0.45f, kGrass}, {1, kGrassDark}}));
        c.Fill(grass.Subtract(grass.Inflate(-5)), kGrassLine);
        // Sheen along the top.
        c.Fill(Shape::Rect(-10, 7, 138, 12).Intersect(block.Inflate(-9)), Color{1, 1, 1, 0.35f});
    }
    return c;
}

void LevelArt::AddTo(SpriteCatalog& catalog) {
    std::vector<std::string> tiles;
    nlohmann::ordered_json byMask = nlohmann::ordered_json::object();
    for (int mask = 0; mask < 16; ++mask) {
        // Mask 5 becomes ground_05 and mask 12 ground_12, while byMask uses the plain number as
        // its key. tiles is filled in mask order, so a frame's position equals its mask.
        const std::string name = std::string("ground_") + (mask < 10 ? "0" : "") + std::to_string(mask);
        catalog.Add(name, GroundTile(mask)).extra["neighbourMask"] = mask;
        tiles.push_back(name);
        byMask[std::to_string(mask)] = name;
    }
    catalog.SetFrames("level.groundTiles", tiles);
    // Writes out the same bit constants GroundTile tests, so the exported rule follows them if
    // they change.
    catalog.SetSection("autotile", {{"ground",
                                     {{"bits", {{"up", kUp}, {"right", kRight}, {"down", kDown}, {"left", kLeft}}},
                                      {"rule", "bit set when the neighbouring cell is ground too"},
                                      {"tiles", byMask}}}});

    // Add stores a picture under a name and SetKey points a key at that name, so the string has to
    // match in both calls. The key level.trap refers to the open state.
    catalog.Add("apple", Apple());
    catalog.SetKey("level.apple", "apple");
    catalog.Add("stone", Stone());
    catalog.SetKey("level.stone", "stone");
    catalog.Add("spikes", Spikes());
    catalog.SetKey("level.spikes", "spikes");
    catalog.Add("saw", Saw());
    catalog.SetKey("level.saw", "saw");
    catalog.Add("trap_open", Trap(false));
    catalog.SetKey("level.trap", "trap_open");
    catalog.Add("trap_closed", Trap(true));
    catalog.SetKey("level.trapClosed", "trap_closed");
    catalog.Add("portal", Portal());
    catalog.SetKey("level.portal", "portal");
    catalog.Add("passage", Passage());
    catalog.SetKey("level.passage", "passage");
    catalog.Add("passage_mask", PassageMask());
    catalog.SetKey("level.passageMask", "passage_mask");
    catalog.Add("goal_flag", GoalFlag());
    catalog.SetKey("level.goalFlag", "goal_flag");
    std::vector<std::string> grass;
    for (int v = 0; v < 3; ++v) {
        // Names count from 1 while variants count from 0: variant 0 becomes grass_1.
        grass.push_back("grass_" + std::to_string(v + 1));
        catalog.Add(grass.back(), GrassTuft(v));
    }
    catalog.SetFrames("level.grassTufts", grass);
    catalog.Add("bg_sky", SkyBackground(), 0.0f);
    catalog.SetKey("background.sky", "bg_sky");
    catalog.Add("bg_home", HomeBackground(), 0.0f);
    catalog.SetKey("background.home", "bg_home");
}

}  // namespace tools::artgen
