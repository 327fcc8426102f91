#include "tools/artgen/SnakeArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace tools::artgen {

namespace {

constexpr float kCell = 128.0f;
constexpr float kMid = 64.0f;
constexpr float kHalfWidth = 42.0f;  // half the body's thickness
constexpr float kOutline = 6.0f;
constexpr float kHeadMargin = 16.0f;  // the head canvas is one cell plus this on every side

/// Colours of one segment look; the outline is shared so the silhouette runs on across looks.
struct Look {
    Color fill, shade, stripe, spot;
};

const Color kOutlineColor = Color::Hex(0x2a5e22);

const Look kLooks[2] = {
    {Color::Hex(0x6fcf45), Color::Hex(0x3f9a34), Color::Hex(0xc6f27e), Color::Hex(0x9fe366)},
    {Color::Hex(0xc4e04a), Color::Hex(0x8db52c), Color::Hex(0xf4fbb0), Color::Hex(0xe2f27a)},
};

/// Body colour across the tube: `v` is -1..1 from one side to the other, `s` the distance
/// from the centre line in pixels measured against `halfWidth`.
Color BodyColor(const Look& look, float v, float halfWidth) {
    const float av = std::fabs(v);
    const float across = av * halfWidth;
    Color c = Color::Mix(look.fill, look.shade, SmoothStep(0.35f, 1.0f, av));
    const float stripe = SmoothStep(0.30f, 0.22f, av);
    c = Color::Mix(c, look.stripe, stripe * 0.9f);
    const float rim = SmoothStep(halfWidth - kOutline - 1.0f, halfWidth - kOutline + 0.5f, across);
    return Color::Mix(c, kOutlineColor, rim);
}

/// Adds the two small round spots each segment carries, at `u` along and ±0.62 across.
void PaintSpots(Canvas& c, const Look& look, Vec2 a, Vec2 b) {
    c.Fill(Shape::Circle(a, 6.5f), look.spot, 0.9f);
    c.Fill(Shape::Circle(b, 6.5f), look.spot, 0.9f);
}

Canvas StraightPiece(const Look& look, bool vertical) {
    Canvas c(128, 128);
    const Shape band = vertical ? Shape::Rect(kMid - kHalfWidth, -4, kMid + kHalfWidth, kCell + 4)
                                : Shape::Rect(-4, kMid - kHalfWidth, kCell + 4, kMid + kHalfWidth);
    c.Fill(band, Paint(Paint::Source([&look, vertical](Vec2 p) {
               const float v = ((vertical ? p.x : p.y) - kMid) / kHalfWidth;
               return BodyColor(look, v, kHalfWidth);
           })));
    if (vertical) PaintSpots(c, look, {kMid - 26, kMid}, {kMid + 26, kMid});
    else PaintSpots(c, look, {kMid, kMid - 26}, {kMid, kMid + 26});
    return c;
}

/// Quarter ring about a cell corner. `sweep` (0..1] limits it to the part from `startDeg`
/// onwards, ending in a round cap, for the corner animation frames.
Canvas CornerPiece(const Look& look, Vec2 centre, float startDeg, float endDeg, float sweep) {
    Canvas c(128, 128);
    Shape shape = Shape::Ring(centre, kMid, kHalfWidth);
    if (sweep < 1.0f) {
        const float dir = endDeg > startDeg ? 1.0f : -1.0f;
        const float from = startDeg - dir * 30.0f;
        const float to = startDeg + (endDeg - startDeg) * sweep;
        shape = Shape::Arc(centre, kMid, kHalfWidth, std::min(from, to), std::max(from, to));
    }
    c.Fill(shape, Paint(Paint::Source([&look, centre](Vec2 p) {
               const float v = ((p - centre).Length() - kMid) / kHalfWidth;
               return BodyColor(look, std::clamp(v, -1.0f, 1.0f), kHalfWidth);
           })));
    const float midDeg = (startDeg + endDeg) * 0.5f;
    const float shownTo = startDeg + (endDeg - startDeg) * sweep;
    if (sweep >= 1.0f || std::fabs(shownTo - startDeg) > std::fabs(midDeg - startDeg) + 8.0f) {
        const Vec2 dir{std::cos(Radians(midDeg)), std::sin(Radians(midDeg))};
        PaintSpots(c, look, centre + dir * (kMid - 26), centre + dir * (kMid + 26));
    }
    return c;
}

/// Tail pointing left (towards -x), joining the body at the right edge with the body's full width.
Canvas TailPiece(const Look& look, float tipX) {
    Canvas c(128, 128);
    const float tipR = 19.0f;
    const Vec2 tip{tipX, kMid + 3};
    const Vec2 joint{kCell, kMid};
    const Shape shape = Shape::TaperedCapsule(joint, kHalfWidth, tip, tipR)
                            .Union(Shape::Rect(kCell - 2, kMid - kHalfWidth, kCell + 24, kMid + kHalfWidth));
    c.Fill(shape, Paint(Paint::Source([&look, tip, tipR, joint](Vec2 p) {
               const float t = std::clamp((p.x - tip.x) / (joint.x - tip.x), 0.0f, 1.0f);
               const float hw = tipR + (kHalfWidth - tipR) * t;
               const float cy = tip.y + (joint.y - tip.y) * t;
               return BodyColor(look, std::clamp((p.y - cy) / hw, -1.0f, 1.0f), hw);
           })));
    // Inner outline all round, so that the round tip is outlined too.
    c.Fill(shape.Subtract(shape.Inflate(-kOutline)), kOutlineColor);
    PaintSpots(c, look, {94, kMid - 24}, {94, kMid + 24});
    return c;
}

/// Parameters of one head picture.
struct HeadPose {
    float eyeOpen = 1.0f;  ///< 1 open, 0 shut
    Vec2 pupil{0, 0};  ///< pupil offset in pixels
    float mouth = 0.0f;  ///< 0 closed .. 1 wide open
    float worry = 0.0f;  ///< 0 calm .. 1 worried (brows, small pupils, sweat drop)
    bool happy = false;  ///< happy squint (eyes as arcs) while chewing
    bool dead = false;  ///< crossed-out eyes, tongue out
};

/// Head facing right. Drawn in cell coordinates (the cell is 0..128, the neck starts at its left
/// edge) on a canvas with a 16 px margin, because the round skull is a little larger than a cell.
Canvas Head(const HeadPose& pose) {
    const Look& look = kLooks[0];
    Canvas c(128 + 2 * kHeadMargin, 128 + 2 * kHeadMargin);
    c.SetOffset({kHeadMargin, kHeadMargin});
    const Vec2 hc{74, kMid};
    const Shape neck = Shape::Rect(-24, kMid - kHalfWidth, 60, kMid + kHalfWidth);
    const Shape skull = Shape::Ellipse(hc, 61, 60);
    const Shape cellSide = Shape::HalfPlane({0, 0}, {1, 0});  // the neck is cut at the cell's left edge
    const Shape head = neck.SmoothUnion(skull, 16.0f);

    // Mouth wedge (Pac-Man style) opening at the front.
    const float half = Radians(4.0f + 36.0f * pose.mouth);
    const Vec2 apex{94, kMid};
    const Shape wedge = Shape::Polygon({apex, apex + Vec2{std::cos(half), -std::sin(half)} * 80.0f, apex + Vec2{90, 0},
                                        apex + Vec2{std::cos(half), std::sin(half)} * 80.0f})
                            .Inflate(pose.mouth > 0.02f ? 3.0f : 0.0f);
    const Shape full = pose.mouth > 0.02f ? head.Subtract(wedge) : head;
    const Shape body = full.Intersect(cellSide);
    const Shape mouthInside = head.Intersect(wedge).Inflate(-1.0f);

    // Head fill: tube shading on the neck, round shading on the skull, stripe fading out.
    c.Fill(body, Paint(Paint::Source([&](Vec2 p) {
               const float vNeck = (p.y - kMid) / kHalfWidth;
               const Color neckCol = BodyColor(look, std::clamp(vNeck, -1.0f, 1.0f), kHalfWidth);
               const float rr = ((p - Vec2{hc.x - 10, hc.y - 8}) * (1.0f / 66.0f)).Length();
               Color skullCol = Color::Mix(look.fill.Lighter(0.14f), look.shade, SmoothStep(0.45f, 1.05f, rr));
               const float stripeFade = SmoothStep(72.0f, 30.0f, p.x);
               skullCol =
                   Color::Mix(skullCol, look.stripe, SmoothStep(0.30f, 0.22f, std::fabs(vNeck)) * 0.9f * stripeFade);
               const float toSkull = SmoothStep(10.0f, 40.0f, p.x);
               return Color::Mix(neckCol, skullCol, toSkull);
           })));
    // Inner outline all round except along the cut, where the body piece carries on.
    c.Fill(full.Subtract(full.Inflate(-kOutline)).Intersect(cellSide), kOutlineColor);
    // Glossy highlight.
    c.Fill(Shape::Ellipse({64, 16}, 20, 6.5f).Rotate({64, 16}, -8), Color{1, 1, 1, 0.35f});

    if (pose.mouth > 0.02f) {
        c.Fill(mouthInside,
               Paint::Radial(apex + Vec2{34, 0}, 44, {{0, Color::Hex(0xa8313f)}, {1, Color::Hex(0x5c1420)}}));
        const float tongue = std::min(1.0f, pose.mouth * 1.4f);
        c.Fill(Shape::Ellipse({apex.x + 34, kMid + 5}, 13 * tongue + 2, 9 * tongue + 1).Intersect(mouthInside),
               Color::Hex(0xff7f9c));
        c.Fill(wedge.Outline(kOutline).Intersect(head.Inflate(2)), kOutlineColor);
    } else {
        // Nostrils on the snout.
        c.Fill(Shape::Ellipse({124, kMid - 8}, 2.6f, 3.4f), kOutlineColor);
        c.Fill(Shape::Ellipse({124, kMid + 8}, 2.6f, 3.4f), kOutlineColor);
    }
    // Blush.
    const float blush = pose.dead ? 0.0f : 0.6f;
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Shape::Ellipse({110, kMid + side * 40}, 10, 6.5f).Intersect(body.Inflate(-kOutline - 1)),
               Color::Hex(0xff8fa3, blush), 1.0f, 4.0f);
    }

    // Eyes.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 e{90, kMid + side * 27};
        const float r = 19.0f;
        if (pose.dead) {
            c.Fill(Shape::Circle(e, r), Color::Hex(0xffffff));
            c.Stroke(Shape::Circle(e, r), 3.5f, kOutlineColor);
            const float k = 8.0f;
            c.Fill(Shape::Capsule(e + Vec2{-k, -k}, e + Vec2{k, k}, 3.0f), Color::Hex(0x222222));
            c.Fill(Shape::Capsule(e + Vec2{-k, k}, e + Vec2{k, -k}, 3.0f), Color::Hex(0x222222));
            continue;
        }
        if (pose.happy) {
            c.Fill(Shape::Arc(e + Vec2{7, 0}, 11, 3.2f, 130, 230), Color::Hex(0x222222));
            continue;
        }
        if (pose.eyeOpen < 0.15f) {
            c.Fill(Shape::Arc(e + Vec2{-7, 0}, 13, 3.2f, -55, 55), Color::Hex(0x222222));
            continue;
        }
        const float rx = r * pose.eyeOpen;
        const Shape white = Shape::Ellipse(e, std::max(rx, 3.0f), r);
        c.Shadow(white, {1.5f, 2.0f}, 4.0f, Color{0, 0, 0, 0.18f});
        c.Fill(white,
               Paint::Radial(e + Vec2{-4, -4}, r * 1.2f, {{0, Color::Hex(0xffffff)}, {1, Color::Hex(0xe4ecf2)}}));
        const float pr = 10.5f * (1.0f - 0.35f * pose.worry);
        const Vec2 pc = e + pose.pupil;
        c.Fill(Shape::Ellipse(pc, pr * pose.eyeOpen, pr).Intersect(white.Inflate(-1.5f)), Color::Hex(0x1d2430));
        c.Fill(Shape::Circle(pc + Vec2{-3.6f, -3.8f} * pose.eyeOpen, 3.6f).Intersect(white), Color::Hex(0xffffff));
        c.Fill(Shape::Circle(pc + Vec2{3.2f, 3.6f} * pose.eyeOpen, 1.6f).Intersect(white), Color::Hex(0xffffff, 0.8f));
        c.Stroke(white, 3.0f, kOutlineColor);
        if (pose.worry > 0.01f) {
            // Worried lid: skin drops over the back of the eye, slanting towards the snout.
            const float k = pose.worry;
            const Vec2 hinge = e + Vec2{-r + 15.0f * k, 0};
            const Vec2 normal = Vec2{-1.0f, side * 0.55f * k}.Normalized();
            const Shape lid = white.Inflate(1.5f).Intersect(Shape::HalfPlane(hinge, normal));
            c.Fill(lid, look.fill.Darker(0.08f));
            c.Fill(Shape::HalfPlane(hinge, normal).Outline(3.5f).Intersect(white.Inflate(1.0f)), kOutlineColor);
            c.Stroke(white, 3.0f, kOutlineColor);
        }
    }
    if (pose.worry > 0.01f) {
        const Vec2 d{46, 8};
        const Shape drop =
            Shape::Circle(d + Vec2{0, 5}, 7)
                .SmoothUnion(Shape::Polygon({d + Vec2{-3.5f, 0}, d + Vec2{0, -12}, d + Vec2{3.5f, 0}}), 3.0f);
        c.Fill(drop,
               Paint::Linear(d + Vec2{0, -12}, d + Vec2{0, 12}, {{0, Color::Hex(0xdff6ff)}, {1, Color::Hex(0x6cc6f0)}}),
               pose.worry);
        c.Stroke(drop, 1.8f, Color::Hex(0x3a8ab8), pose.worry);
    }
    if (pose.dead) {
        // Tongue lolling out of the snout.
        const Shape tongue = Shape::Capsule({116, kMid + 6}, {132, kMid + 16}, 6.5f);
        c.Fill(tongue, Color::Hex(0xff7f9c));
        c.Stroke(tongue, 2.0f, Color::Hex(0xb8405a));
    }
    return c;
}

void AddFrames(SpriteCatalog& catalog, const std::string& key, const std::string& prefix,
               const std::vector<HeadPose>& poses) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::string name = prefix + "_" + std::to_string(i);
        catalog.Add(name, Head(poses[i]));
        names.push_back(name);
    }
    catalog.SetFrames(key, names);
}

}  // namespace

void SnakeArt::AddTo(SpriteCatalog& catalog) {
    for (int lookIndex = 0; lookIndex < 2; ++lookIndex) {
        const Look& look = kLooks[lookIndex];
        const std::string set = "spriteSet" + std::to_string(lookIndex + 1) + "_Normal.";
        const std::string p = "snake" + std::to_string(lookIndex + 1) + "_";

        catalog.Add(p + "tail", TailPiece(look, 24)).extra["joins"] = {"right"};
        catalog.SetKey(set + "tailHorizontal", p + "tail");
        catalog.Add(p + "body_h", StraightPiece(look, false)).extra["joins"] = {"left", "right"};
        catalog.SetKey(set + "bodyHorizontal", p + "body_h");
        catalog.Add(p + "body_v", StraightPiece(look, true)).extra["joins"] = {"top", "bottom"};
        catalog.SetKey(set + "bodyVertical", p + "body_v");
        // In picture coordinates (y down): the top-left corner piece bends round the cell's
        // bottom-right corner and joins the right and bottom edges; the top-right one bends round
        // the top-left corner and joins the top and left edges.
        catalog.Add(p + "corner_tl", CornerPiece(look, {kCell, kCell}, 180, 270, 1.0f)).extra["joins"] = {"right",
                                                                                                          "bottom"};
        catalog.SetKey(set + "bodyCorner_TopLeft", p + "corner_tl");
        catalog.Add(p + "corner_tr", CornerPiece(look, {0, 0}, 90, 0, 1.0f)).extra["joins"] = {"top", "left"};
        catalog.SetKey(set + "bodyCorner_TopRight", p + "corner_tr");

        // Corner sweeps: the bend fills from the edge the body comes from (tailwards) round to the other.
        constexpr int kSweepFrames = 5;
        std::vector<std::string> tl, tr;
        for (int i = 0; i < kSweepFrames; ++i) {
            const float sweep = static_cast<float>(i + 1) / kSweepFrames;
            tl.push_back(p + "sweep_tl_" + std::to_string(i));
            catalog.Add(tl.back(), CornerPiece(look, {kCell, kCell}, 180, 270, sweep));
            tr.push_back(p + "sweep_tr_" + std::to_string(i));
            catalog.Add(tr.back(), CornerPiece(look, {0, 0}, 90, 0, sweep));
        }
        catalog.SetFrames(set + "spriteBody_bodyCorner_TopLeft", tl);
        catalog.SetFrames(set + "spriteBody_bodyCorner_TopRight", tr);
    }

    catalog.Add("snake_ghost_tail", TailPiece(kLooks[0], 60));
    catalog.SetKey("ghostTail", "snake_ghost_tail");

    HeadPose idle;
    catalog.Add("snake_head_idle", Head(idle));
    catalog.SetKey("head.head_idle", "snake_head_idle");
    HeadPose side = idle;
    side.pupil = {5.5f, 0};
    catalog.Add("snake_head_look_ahead", Head(side));
    catalog.SetKey("head.head_idle2", "snake_head_look_ahead");
    HeadPose up = idle;
    up.pupil = {-1.0f, -6.0f};
    catalog.Add("snake_head_look_up", Head(up));
    catalog.SetKey("head.head_idle4", "snake_head_look_up");
    HeadPose dead;
    dead.dead = true;
    dead.mouth = 0.0f;
    catalog.Add("snake_head_die", Head(dead));
    catalog.SetKey("head.head_die", "snake_head_die");

    auto mouth = [](float m, bool happy, Vec2 pupil = {3, 0}) {
        HeadPose h;
        h.mouth = m;
        h.happy = happy;
        h.pupil = pupil;
        return h;
    };
    // Chomp: wide, shut, open, shut, open a little, back to idle (the last frame stays on screen).
    AddFrames(
        catalog, "head.eatingImgs", "snake_head_eat",
        {mouth(1.0f, false), mouth(0.05f, true), mouth(0.7f, true), mouth(0.0f, true), mouth(0.35f, true), HeadPose{}});
    std::vector<HeadPose> blink;
    for (float e : {0.55f, 0.1f, 0.55f, 1.0f}) {
        HeadPose h;
        h.eyeOpen = e;
        blink.push_back(h);
    }
    AddFrames(catalog, "head.eyeBlinkImgs", "snake_head_blink", blink);
    AddFrames(catalog, "head.idleToEatImgs", "snake_head_open",
              {mouth(0.25f, false, {2, 0}), mouth(0.5f, false, {4, 0}), mouth(0.75f, false, {5, 0}),
               mouth(1.0f, false, {5, 0})});
    AddFrames(catalog, "head.openToIdleImgs", "snake_head_close",
              {mouth(0.75f, false, {4, 0}), mouth(0.5f, false, {3, 0}), mouth(0.25f, false, {1, 0}), HeadPose{}});
    auto worried = [](float w) {
        HeadPose h;
        h.worry = w;
        h.mouth = 0.0f;
        h.pupil = {-2.0f * w, 0};
        return h;
    };
    AddFrames(catalog, "head.idleToStuckImgs", "snake_head_stuck",
              {worried(0.25f), worried(0.5f), worried(0.75f), worried(1.0f)});
    AddFrames(catalog, "head.stuckToIdleImgs", "snake_head_unstuck",
              {worried(0.75f), worried(0.5f), worried(0.25f), HeadPose{}});
}

}  // namespace tools::artgen
