/*
 * Draws the interface pictures (panels, buttons, icons, bars, switches and the title plate) by
 * combining signed-distance shapes and painting them in layers, and registers each under a logical
 * key. Paint order matters throughout: shadow first, then the darker base, the face, the
 * highlights and usually the outline. Each drawing function returns a finished canvas; AddTo names
 * it, stores it in the catalog and, for stretchable art, sets borders that must fit the geometry
 * drawn here. The title plate reuses a snake head already in the catalog, so the snake art has to
 * be added first.
 */
#include "tools/artgen/UiArt.h"

#include <cassert>
#include <cmath>
#include <string>
#include <vector>

namespace tools::artgen {

namespace {

const Color kInk = Color::Hex(0x1f3b5c);  // icon outline
const Color kRed = Color::Hex(0xf04a3a);

/// Button colour scheme: face gradient top/bottom, the darker lip below, the outline.
struct Scheme {
    Color top, bottom, lip, line;
};

const Scheme kGreen{Color::Hex(0x8fe35a), Color::Hex(0x43b53a), Color::Hex(0x2c8a2c), Color::Hex(0x1f5c1f)};
const Scheme kOrange{Color::Hex(0xffc04a), Color::Hex(0xff8a1f), Color::Hex(0xd0600f), Color::Hex(0x7a3508)};
const Scheme kRedScheme{Color::Hex(0xff8a73), Color::Hex(0xe8413a), Color::Hex(0xb52626), Color::Hex(0x6a1212)};
const Scheme kBlue{Color::Hex(0x7fd6ff), Color::Hex(0x2fa2e8), Color::Hex(0x1f73b8), Color::Hex(0x143f6b)};
const Scheme kPad{Color::Hex(0xffffff), Color::Hex(0xdcefff), Color::Hex(0x9cc3e6), Color::Hex(0x2c5a85)};

/// Candy button: soft shadow, darker lip, gradient face, glossy top band, outline.
void CandyButton(Canvas& c, const Shape& face, const Scheme& s, float lip, float top, float bottom) {
    // The lip is the face itself moved down by `lip`, so only a strip of it shows once the face is
    // painted over it. `top` and `bottom` are the face's y extents and must follow its geometry:
    // Button has centre 56 and half height 48, hence 8 and 104.
    c.Shadow(face.Translate({0, lip}), {0, 4}, 8, Color{0, 0, 0, 0.25f});
    c.Fill(face.Translate({0, lip}), s.lip);
    c.Stroke(face.Translate({0, lip}), 5, s.line);
    c.Fill(face, Paint::Linear({0, top}, {0, bottom}, {{0, s.top}, {1, s.bottom}}));
    // The inset of 8 keeps the gloss clear of the outline. The rectangle is far wider than any
    // button, so it limits only the height: for Button the gloss ends at 8 + 96 * 0.42, about y =
    // 48.
    const Shape gloss = face.Inflate(-8).Intersect(Shape::Rect(-1000, top, 3000, top + (bottom - top) * 0.42f));
    c.Fill(gloss, Paint::Linear({0, top}, {0, top + (bottom - top) * 0.42f},
                                {{0, Color{1, 1, 1, 0.55f}}, {1, Color{1, 1, 1, 0.12f}}}));
    c.Stroke(face, 5, s.line);
}

/// White icon with a dark rounded outline and a soft drop shadow.
void Icon(Canvas& c, const Shape& shape, Color fill = Color::Hex(0xffffff)) {
    // The ink is the shape grown by 5 pixels, so the fill keeps its full size and the outline lies
    // wholly outside it. Shapes therefore need at least 5 free pixels to the canvas edge, and
    // holes close up by 5 on each side.
    c.Shadow(shape.Inflate(5), {0, 4}, 4, Color{0, 0, 0, 0.28f});
    c.Fill(shape.Inflate(5), kInk);
    c.Fill(shape, fill);
}

/// Red "off" slash drawn over an icon.
void Slash(Canvas& c, Vec2 a, Vec2 b) {
    // The red bar is 12 pixels wide and 22 with its ink. From (16, 16) to (80, 80) on a 96 pixel
    // icon that leaves 5 pixels to the edges.
    const Shape s = Shape::Capsule(a, b, 6);
    c.Fill(s.Inflate(5), kInk);
    c.Fill(s, kRed);
}

Canvas Panel() {
    Canvas c(240, 240);
    // Covers x 8 to 232 and y 8 to 228, which is where the gradient below starts and stops; the
    // free rows underneath leave room for the shadow.
    const Shape outer = Shape::RoundRect({120, 118}, {112, 110}, 46);
    c.Shadow(outer, {0, 6}, 10, Color{0, 0, 0, 0.3f});
    c.Fill(outer, Paint::Linear({0, 8}, {0, 228}, {{0, Color::Hex(0xffb347)}, {1, Color::Hex(0xe07b1a)}}));
    c.Stroke(outer, 6, Color::Hex(0x6b3208));
    // Insetting by 16 gives y 24 to 212, the range of the cream gradient. Changing the inset means
    // changing those numbers too.
    const Shape inner = outer.Inflate(-16);
    c.Fill(inner, Paint::Linear({0, 24}, {0, 212}, {{0, Color::Hex(0xfffaf0)}, {1, Color::Hex(0xffe9c2)}}));
    c.Stroke(inner, 4, Color::Hex(0xb8661a));
    // A 7 pixel band along the inside of the edge, cut off at y = 60, so that only the upper rim
    // catches light.
    c.Fill(outer.Subtract(outer.Inflate(-7)).Intersect(Shape::Rect(0, 0, 240, 60)), Color{1, 1, 1, 0.35f});
    return c;
}

Canvas Ribbon() {
    Canvas c(520, 140);
    const Color red = Color::Hex(0xf0503a), dark = Color::Hex(0xa82a1e), line = Color::Hex(0x5e140c);
    // The tails go first so that the band hides their straight inner ends at x = 70 and 450.
    // Multiplying by `side` mirrors the notched outline, which also reverses its winding; Polygon
    // accepts both.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 260 + side * 190;
        const Shape tail =
            Shape::Polygon({{x, 46}, {x + side * 66, 46}, {x + side * 46, 80}, {x + side * 66, 114}, {x, 114}});
        c.Fill(tail.Translate({0, 6}), dark);
        c.Stroke(tail.Translate({0, 6}), 5, line);
    }
    // Growing by 4 rounds the corners and moves the edges from 22 and 102 to 18 and 106, the range
    // of the gradient.
    const Shape band = Shape::Polygon({{40, 22}, {480, 22}, {470, 102}, {50, 102}}).Inflate(4);
    c.Shadow(band, {0, 5}, 8, Color{0, 0, 0, 0.25f});
    c.Fill(band, Paint::Linear({0, 18}, {0, 106}, {{0, Color::Hex(0xff8a66)}, {0.5f, red}, {1, Color::Hex(0xd63a2a)}}));
    c.Fill(band.Inflate(-8).Intersect(Shape::Rect(0, 18, 520, 52)), Color{1, 1, 1, 0.3f});
    c.Stroke(band, 5, line);
    return c;
}

Canvas Button(const Scheme& s) {
    Canvas c(320, 130);
    const Shape face = Shape::RoundRect({160, 56}, {150, 48}, 44);
    CandyButton(c, face, s, 10, 8, 104);
    return c;
}

Canvas RoundButton(const Scheme& s) {
    Canvas c(132, 140);
    const Shape face = Shape::Circle({66, 62}, 56);
    CandyButton(c, face, s, 8, 6, 118);
    return c;
}

Canvas PadButton(float degrees) {
    Canvas c(168, 176);
    const Shape face = Shape::RoundRect({84, 80}, {74, 72}, 34);
    CandyButton(c, face, kPad, 10, 8, 152);
    // Arrow pointing up, then turned.
    const Vec2 m{84, 80};
    // The arrow is turned before it is painted. The shadow and gradient stay in canvas
    // coordinates, so light comes from above whichever way it points.
    const Shape arrow = Shape::Polygon({{84, 36}, {122, 78}, {98, 78}, {98, 118}, {70, 118}, {70, 78}, {46, 78}})
                            .Inflate(4)
                            .Rotate(m, degrees);
    c.Shadow(arrow, {0, 4}, 4, Color{0, 0, 0, 0.2f});
    c.Fill(arrow, Paint::Linear({0, 36}, {0, 122}, {{0, Color::Hex(0x7fdc4c)}, {1, Color::Hex(0x36a536)}}));
    c.Stroke(arrow, 5, Color::Hex(0x1f5c1f));
    return c;
}

Shape MusicNote() {
    const Shape head1 = Shape::Ellipse({30, 70}, 13, 10).Rotate({30, 70}, -20);
    const Shape head2 = Shape::Ellipse({66, 62}, 13, 10).Rotate({66, 62}, -20);
    const Shape stem1 = Shape::Rect(38, 24, 45, 70);
    const Shape stem2 = Shape::Rect(74, 16, 81, 62);
    const Shape beam = Shape::Polygon({{38, 20}, {81, 10}, {81, 24}, {38, 34}});
    // Merged into one shape before painting, so Icon inks the silhouette as a whole and draws no
    // lines where heads, stems and beam meet.
    return head1.Union(head2).Union(stem1).Union(stem2).Union(beam);
}

Shape Speaker() { return Shape::Polygon({{14, 36}, {30, 36}, {52, 16}, {52, 80}, {30, 60}, {14, 60}}).Inflate(2); }

Shape Phone() { return Shape::RoundRect({48, 48}, {17, 30}, 7); }

Canvas MusicIcon(bool on) {
    Canvas c(96, 96);
    Icon(c, MusicNote());
    if (!on) Slash(c, {16, 16}, {80, 80});
    return c;
}

Canvas SoundIcon(bool on) {
    Canvas c(96, 96);
    Shape s = Speaker();
    if (on) {
        // The waves join the speaker before Icon runs and share its ink and white fill. Both arcs
        // are centred on the speaker's front edge at x = 52; the outer one reaches 52 + 27 + 3.5 =
        // 82.5, or 87.5 with ink.
        s = s.Union(Shape::Arc({52, 48}, 14, 3.5f, -45, 45)).Union(Shape::Arc({52, 48}, 27, 3.5f, -48, 48));
        Icon(c, s);
    } else {
        Icon(c, s);
        // Painted separately because it is red, with the same 5 pixel ink border that Icon uses.
        const Shape x = Shape::Capsule({62, 36}, {82, 60}, 4).Union(Shape::Capsule({62, 60}, {82, 36}, 4));
        c.Fill(x.Inflate(5), kInk);
        c.Fill(x, kRed);
    }
    return c;
}

Canvas VibrationIcon(bool on) {
    Canvas c(96, 96);
    Shape s = Phone();
    for (float side : {-1.0f, 1.0f}) {
        const float x = 48 + side * 28;
        // Zigzag marks beside the phone, with tips at x = 13 and 83. Outline(5) adds 2.5 pixels on
        // either side of the line and Icon another 5, so the ink ends 5.5 pixels from the canvas
        // edge.
        s = s.Union(Shape::Polygon({{x, 30}, {x + side * 7, 38}, {x, 46}, {x + side * 7, 54}, {x, 62}}).Outline(5));
    }
    Icon(c, s);
    // The screen and button come after Icon, whose white fill would otherwise cover them.
    c.Fill(Shape::RoundRect({48, 44}, {10, 18}, 3), Color::Hex(0x7fd6ff));
    c.Fill(Shape::Circle({48, 70}, 3), kInk);
    if (!on) Slash(c, {16, 16}, {80, 80});
    return c;
}

Canvas GearIcon() {
    Canvas c(96, 96);
    const Vec2 m{48, 48};
    // Each tooth spans radii 22 to 42, so its root is buried in this disc of radius 27. With ink
    // the tips reach 47, just inside the half width of 48.
    Shape g = Shape::Circle(m, 27);
    for (int i = 0; i < 8; ++i)
        g = g.Union(Shape::RoundRect({48, 16}, {8, 10}, 3).Rotate(m, 45.0f * static_cast<float>(i)));
    // The hole of radius 11 shrinks to 6 once the ink has grown inwards.
    g = g.Subtract(Shape::Circle(m, 11));
    Icon(c, g);
    return c;
}

Canvas RestartIcon() {
    Canvas c(96, 96);
    const Vec2 m{48, 50};
    const Shape arc = Shape::Arc(m, 25, 6, -20, 250);
    // The arc's starting point, about (71.5, 41.4). It repeats the arc's centre, radius and start
    // angle, so the head comes loose if only one of the two lines is changed.
    const Vec2 tip = m + Vec2{std::cos(Radians(-20)), std::sin(Radians(-20))} * 25.0f;
    const Shape head = Shape::Polygon({tip + Vec2{-16, -4}, tip + Vec2{14, -4}, tip + Vec2{0, 16}}).Rotate(tip, -20);
    Icon(c, arc.Union(head.Translate({0, -4})));
    return c;
}

Canvas SkipIcon() {
    Canvas c(96, 96);
    const Shape t1 = Shape::Polygon({{12, 22}, {44, 46}, {12, 70}}).Inflate(3);
    const Shape t2 = Shape::Polygon({{42, 22}, {74, 46}, {42, 70}}).Inflate(3);
    const Shape bar = Shape::RoundRect({80, 46}, {4, 24}, 3);
    Icon(c, t1.Union(t2).Union(bar));
    // Video badge: a little film card with a play mark.
    const Shape badge = Shape::RoundRect({72, 76}, {16, 12}, 5);
    c.Fill(badge.Inflate(4), kInk);
    c.Fill(badge, Color::Hex(0xffd447));
    c.Fill(Shape::Polygon({{67, 69}, {80, 76}, {67, 83}}).Inflate(0.5f), kInk);
    return c;
}

Canvas HomeIcon() {
    Canvas c(96, 96);
    const Shape roof = Shape::Polygon({{48, 12}, {86, 46}, {10, 46}}).Inflate(2);
    const Shape walls = Shape::Rect(22, 40, 74, 82);
    const Shape chimney = Shape::Rect(64, 18, 74, 38);
    // The door is cut from the joined house. It reaches y = 83, one pixel past the walls, so the
    // opening runs through the bottom edge; ink narrows it from 18 to 8 pixels.
    const Shape house = roof.Union(walls).Union(chimney).Subtract(Shape::RoundRect({48, 70}, {9, 13}, 4));
    Icon(c, house);
    return c;
}

Canvas NextIcon() {
    Canvas c(96, 96);
    // Runs 8 pixels into the head, so the two merge without a gap.
    const Shape shaft = Shape::Rect(14, 38, 56, 58);
    const Shape head = Shape::Polygon({{48, 16}, {84, 48}, {48, 80}}).Inflate(2);
    Icon(c, shaft.Union(head));
    return c;
}

Canvas CloseIcon() {
    Canvas c(96, 96);
    Icon(c, Shape::Capsule({24, 24}, {72, 72}, 8).Union(Shape::Capsule({24, 72}, {72, 24}, 8)));
    return c;
}

Canvas StarIcon(bool filled) {
    Canvas c(128, 128);
    // Both variants share this outline and canvas, so swapping one for the other does not shift
    // the star. Growing by 5 rounds the tips.
    const Shape star = Shape::Star({64, 68}, 54, 25, 5).Inflate(5);
    c.Shadow(star, {0, 5}, 6, Color{0, 0, 0, 0.25f});
    if (filled) {
        c.Fill(star,
               Paint::Radial({56, 50}, 70,
                             {{0, Color::Hex(0xfff4a3)}, {0.5f, Color::Hex(0xffd02e)}, {1, Color::Hex(0xf29a12)}}));
        c.Fill(Shape::Star({64, 68}, 40, 18, 5).Inflate(3).Intersect(Shape::HalfPlane({0, 60}, {0, -1})),
               Color{1, 1, 1, 0.35f});
        c.Stroke(star, 6, Color::Hex(0x9a5a06));
    } else {
        c.Fill(star, Paint::Linear({0, 10}, {0, 120}, {{0, Color::Hex(0xc9d3df)}, {1, Color::Hex(0x94a2b3)}}));
        c.Fill(Shape::Star({64, 70}, 38, 17, 5).Inflate(3), Color::Hex(0x7d8b9c, 0.6f));
        c.Stroke(star, 6, Color::Hex(0x55606e));
    }
    return c;
}

Canvas NoWifiIcon() {
    Canvas c(200, 200);
    const Vec2 m{100, 150};
    Shape w = Shape::Circle(m, 13);
    // Upward quarter arcs, 20 pixels thick and 34 apart, leave gaps of 14. The 6 pixel ink on
    // either side takes 12 of that, so thicker arcs or ink would close the gaps.
    for (float r : {42.0f, 76.0f, 110.0f}) w = w.Union(Shape::Arc(m, r, 10, -135, -45));
    c.Shadow(w.Inflate(6), {0, 5}, 6, Color{0, 0, 0, 0.25f});
    c.Fill(w.Inflate(6), Color::Hex(0x41546b));
    c.Fill(w, Paint::Linear({0, 30}, {0, 165}, {{0, Color::Hex(0xdbe5ef)}, {1, Color::Hex(0x9fb0c3)}}));
    const Shape s = Shape::Capsule({40, 40}, {160, 160}, 11);
    c.Fill(s.Inflate(6), Color::Hex(0x41546b));
    c.Fill(s, kRed);
    c.Fill(Shape::Capsule({44, 38}, {150, 144}, 3).Intersect(s.Inflate(-2)), Color{1, 1, 1, 0.4f});
    return c;
}

Canvas LoadingFrame() {
    Canvas c(560, 60);
    const Shape track = Shape::RoundRect({280, 28}, {272, 24}, 24);
    c.Shadow(track, {0, 3}, 5, Color{0, 0, 0, 0.25f});
    c.Fill(track, Paint::Linear({0, 4}, {0, 52}, {{0, Color::Hex(0x2d3e57)}, {1, Color::Hex(0x45597a)}}));
    c.Stroke(track, 5, Color::Hex(0xffffff));
    c.Stroke(track.Inflate(3), 2, Color::Hex(0x1f3b5c));
    return c;
}

Canvas LoadingFill() {
    // As wide as the track in LoadingFrame, which spans 8 to 552 on its canvas. The pill itself
    // runs from 4 to 540.
    Canvas c(544, 40);
    const Shape fill = Shape::RoundRect({272, 20}, {268, 16}, 16);
    c.Fill(fill, Paint::Linear({0, 4}, {0, 36},
                               {{0, Color::Hex(0xa6f06b)}, {0.5f, Color::Hex(0x5fcb3e)}, {1, Color::Hex(0x3a9e30)}}));
    c.Fill(fill.Inflate(-5).Intersect(Shape::Rect(0, 0, 544, 16)), Color{1, 1, 1, 0.45f});
    return c;
}

Canvas LevelPlate() {
    Canvas c(240, 100);
    const Shape pill = Shape::RoundRect({120, 46}, {110, 38}, 38);
    c.Shadow(pill, {0, 5}, 8, Color{0, 0, 0, 0.3f});
    c.Fill(pill, Paint::Linear({0, 8}, {0, 84}, {{0, Color::Hex(0xffb347)}, {1, Color::Hex(0xe07b1a)}}));
    c.Stroke(pill, 5, Color::Hex(0x6b3208));
    const Shape inner = pill.Inflate(-10);
    c.Fill(inner, Paint::Linear({0, 18}, {0, 74}, {{0, Color::Hex(0xfffaf0)}, {1, Color::Hex(0xffe3b0)}}));
    c.Stroke(inner, 3, Color::Hex(0xb8661a));
    return c;
}

/// Title plate for the home screen: a leafy green sign with a little snake peeking over it.
Canvas TitlePlate(const Canvas& head) {
    Canvas c(640, 340);
    // The snake's head peeks over the top right of the sign; its neck hides behind it.
    c.DrawSprite(head, {478, 104}, 90, false, false, 1.35f);
    // Everything below is shifted down by 40: the plate's y range of 70 to 270 lands on rows 110
    // to 310, leaving space above for the head.
    c.SetOffset({0, 40});
    const Shape plate = Shape::RoundRect({320, 170}, {290, 100}, 60);
    c.Shadow(plate, {0, 10}, 16, Color{0, 0, 0, 0.3f});
    c.Fill(plate.Translate({0, 12}), Color::Hex(0x2c7a2c));
    c.Stroke(plate.Translate({0, 12}), 7, Color::Hex(0x174a17));
    c.Fill(plate, Paint::Linear({0, 70}, {0, 270}, {{0, Color::Hex(0x9be85f)}, {1, Color::Hex(0x3faa3a)}}));
    c.Fill(plate.Inflate(-12).Intersect(Shape::Rect(0, 70, 640, 150)), Color{1, 1, 1, 0.3f});
    c.Stroke(plate.Inflate(-16), 4, Color::Hex(0xdaf7a8, 0.8f));
    c.Stroke(plate, 7, Color::Hex(0x174a17));
    // Leaves on the top corners.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 base{320 + side * 250, 78};
        for (float a : {-35.0f, 10.0f}) {
            const float ang = side < 0 ? 180.0f - a : a;
            const Vec2 d{std::cos(Radians(ang - 90)), std::sin(Radians(ang - 90))};
            const Vec2 tip = base + d * 56.0f;
            const Vec2 mid = (base + tip) * 0.5f;
            const Vec2 n{-d.y, d.x};
            // A leaf is the overlap of two circles whose centres lie 18 pixels to either side of
            // its middle. It is 2 * (32 - 18) = 28 wide and 2 * sqrt(32² - 18²), about 53, long,
            // slightly less than the 56 between base and tip.
            const Shape leaf = Shape::Circle(mid + n * 18.0f, 32).Intersect(Shape::Circle(mid - n * 18.0f, 32));
            c.Fill(leaf, Paint::Linear(base, tip, {{0, Color::Hex(0x3f9a34)}, {1, Color::Hex(0xa7ea62)}}));
            c.Stroke(leaf, 4, Color::Hex(0x1f5c1f));
            c.Fill(Shape::Capsule(base + d * 6.0f, tip - d * 8.0f, 1.5f), Color::Hex(0x1f5c1f, 0.7f));
        }
    }
    // Apple on the left end.
    const Shape apple = Shape::Circle({112, 60}, 24).SmoothUnion(Shape::Circle({138, 60}, 24), 8);
    c.Fill(apple, Paint::Radial({112, 48}, 48,
                                {{0, Color::Hex(0xff7a6a)}, {0.5f, Color::Hex(0xe8323a)}, {1, Color::Hex(0xa0141f)}}));
    c.Stroke(apple, 5, Color::Hex(0x7c0f18));
    c.Fill(Shape::Ellipse({108, 50}, 6, 9).Rotate({108, 50}, 25), Color{1, 1, 1, 0.7f});
    c.Fill(Shape::Capsule({125, 38}, {130, 22}, 3.5f), Color::Hex(0x7a4a25));
    return c;
}

Canvas UndoIcon() {
    Canvas c(96, 96);
    // An arrow curling back to the left: the move taken back.
    const Vec2 m{52, 54};
    const Shape arc = Shape::Arc(m, 24, 6, -200, 60);
    const Vec2 tip = m + Vec2{std::cos(Radians(-200)), std::sin(Radians(-200))} * 24.0f;
    const Shape head = Shape::Polygon({tip + Vec2{-17, 2}, tip + Vec2{11, -14}, tip + Vec2{11, 16}}).Inflate(1);
    Icon(c, arc.Union(head));
    return c;
}

/// The settings switch: a pill track with a knob, green and to the right when on.
Canvas Switch(bool on) {
    Canvas c(150, 84);
    const Shape track = Shape::RoundRect({75, 40}, {66, 30}, 30);
    c.Shadow(track, {0, 3}, 5, Color{0, 0, 0, 0.25f});
    if (on) c.Fill(track, Paint::Linear({0, 10}, {0, 70}, {{0, Color::Hex(0x8fe35a)}, {1, Color::Hex(0x3fa536)}}));
    else c.Fill(track, Paint::Linear({0, 10}, {0, 70}, {{0, Color::Hex(0xb9c4d1)}, {1, Color::Hex(0x8593a5)}}));
    c.Fill(track.Inflate(-6).Intersect(Shape::Rect(0, 0, 150, 30)), Color{1, 1, 1, 0.3f});
    c.Stroke(track, 5, on ? Color::Hex(0x1f5c1f) : Color::Hex(0x45515f));
    // Both positions are 29 pixels from the track's centre at x = 75. The track is the same in
    // both states, so only the colours and the knob change.
    const Vec2 knob{on ? 104.0f : 46.0f, 40};
    c.Shadow(Shape::Circle(knob, 24), {0, 3}, 4, Color{0, 0, 0, 0.3f});
    c.Fill(Shape::Circle(knob, 24),
           Paint::Radial(knob + Vec2{-6, -8}, 30, {{0, Color::Hex(0xffffff)}, {1, Color::Hex(0xdfe7ef)}}));
    c.Stroke(Shape::Circle(knob, 24), 4, kInk);
    return c;
}

/// Soft rays behind the win popup's stars.
Canvas Rays() {
    Canvas c(512, 512);
    const Vec2 m{256, 256};
    // A wedge from the centre to the top edge, about 15 degrees wide. Sixteen of them at steps of
    // 22.5 degrees fill the circle with gaps of roughly 7 degrees; the loop starts at 1 because
    // this is the first.
    Shape rays = Shape::Polygon({{256, 256}, {222, 0}, {290, 0}});
    for (int i = 1; i < 16; ++i)
        rays = rays.Union(Shape::Polygon({{256, 256}, {222, 0}, {290, 0}}).Rotate(m, 22.5f * static_cast<float>(i)));
    // The circle trims the wedges' flat ends, whose corners lie about 258 from the centre. The
    // gradient has faded to zero opacity at the same radius of 250, so no hard rim shows.
    c.Fill(rays.Intersect(Shape::Circle(m, 250)), Paint::Radial(m, 250,
                                                                {{0, Color::Hex(0xfff6b0, 0.9f)},
                                                                 {0.6f, Color::Hex(0xffd24a, 0.45f)},
                                                                 {1, Color::Hex(0xffb020, 0.0f)}}));
    c.Fill(Shape::Circle(m, 120),
           Paint::Radial(m, 120, {{0, Color::Hex(0xfffbe0, 0.8f)}, {1, Color::Hex(0xfff0a0, 0.0f)}}));
    return c;
}

}  // namespace

void UiArt::AddTo(SpriteCatalog& catalog) {
    auto add = [&](const std::string& key, const std::string& name, Canvas canvas) -> SpriteEntry& {
        // Zero pixels per unit marks art laid out in layout pixels. The returned reference is
        // meant for immediate use, as in the `slices` assignments below, since the next Add may
        // move the entries.
        SpriteEntry& e = catalog.Add(name, std::move(canvas), 0.0f);
        catalog.SetKey(key, name);
        return e;
    };
    // Borders are left, right, top, bottom. The panel's rounded corners end at 8 + 46 = 54, inside
    // the 72 pixel borders, so stretching the middle leaves them intact.
    add("ui.panel", "ui_panel", Panel()).slices = Slices{72, 72, 72, 72};
    // With no top or bottom border only the sides are kept; 120 pixels hold a whole tail and the
    // slanted end of the band.
    add("ui.ribbon", "ui_ribbon", Ribbon()).slices = Slices{120, 120, 0, 0};
    add("ui.buttonGreen", "ui_button_green", Button(kGreen)).slices = Slices{60, 60, 0, 0};
    add("ui.buttonOrange", "ui_button_orange", Button(kOrange)).slices = Slices{60, 60, 0, 0};
    add("ui.buttonRed", "ui_button_red", Button(kRedScheme)).slices = Slices{60, 60, 0, 0};
    add("ui.buttonRound", "ui_button_round_blue", RoundButton(kBlue));
    add("ui.buttonRoundGreen", "ui_button_round_green", RoundButton(kGreen));
    add("ui.buttonRoundOrange", "ui_button_round_orange", RoundButton(kOrange));
    add("ui.padUp", "ui_pad_up", PadButton(0));
    add("ui.padRight", "ui_pad_right", PadButton(90));
    add("ui.padDown", "ui_pad_down", PadButton(180));
    add("ui.padLeft", "ui_pad_left", PadButton(270));
    // The pill's round end spans x 10 to 48, exactly the border; a larger radius needs a larger
    // border.
    add("ui.levelPlate", "ui_level_plate", LevelPlate()).slices = Slices{48, 48, 0, 0};
    const SpriteEntry* head = catalog.Find("snake_head_look_up");
    assert(head != nullptr && "the snake art is added before the interface art");
    // `head` points into the catalog's own storage. TitlePlate finishes reading it before the new
    // sprite is added; after that the pointer may dangle and must not be used again.
    add("ui.titlePlate", "ui_title_plate", TitlePlate(head->canvas));
    add("ui.loadingBarFrame", "ui_loading_frame", LoadingFrame()).slices = Slices{30, 30, 0, 0};
    add("ui.loadingBarFill", "ui_loading_fill", LoadingFill()).slices = Slices{20, 20, 0, 0};
    add("icon.musicOn", "icon_music_on", MusicIcon(true));
    add("icon.musicOff", "icon_music_off", MusicIcon(false));
    add("icon.soundOn", "icon_sound_on", SoundIcon(true));
    add("icon.soundOff", "icon_sound_off", SoundIcon(false));
    add("icon.vibrationOn", "icon_vibration_on", VibrationIcon(true));
    add("icon.vibrationOff", "icon_vibration_off", VibrationIcon(false));
    add("icon.settings", "icon_settings", GearIcon());
    add("icon.restart", "icon_restart", RestartIcon());
    add("icon.skip", "icon_skip", SkipIcon());
    add("icon.home", "icon_home", HomeIcon());
    add("icon.next", "icon_next", NextIcon());
    add("icon.close", "icon_close", CloseIcon());
    add("icon.starFilled", "icon_star_filled", StarIcon(true));
    add("icon.starEmpty", "icon_star_empty", StarIcon(false));
    add("icon.noWifi", "icon_no_wifi", NoWifiIcon());
    add("icon.undo", "icon_undo", UndoIcon());
    add("ui.switchOn", "ui_switch_on", Switch(true));
    add("ui.switchOff", "ui_switch_off", Switch(false));
    add("ui.rays", "ui_rays", Rays());
}

}  // namespace tools::artgen
