#pragma once
// A uniform grid over the bounding rectangles of numbered items (0..n-1), for finding the few
// items whose rectangles may touch a region or a segment without looking at all of them.
//
// Each item is listed in every cell its rectangle touches (a rectangle touching a cell's edge counts
// for that cell), so an item whose rectangle shares a point with a region is always among the
// items visited for it: visits are a superset, callers apply their own exact tests. Items with
// non-finite rectangles, or spanning many cells, sit in a list that every visit includes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class BroadPhaseGrid {
public:
    /// Cells an item may span before it goes to the list every visit includes.
    static constexpr int kMaxItemCells = 64;
    /// Cells the grid may have; a wider world gets larger cells.
    static constexpr int64_t kMaxCells = 1 << 16;

    /// Forgets everything and lays the grid out over `bounds` (item i has bounds[i]): cells twice
    /// the mean item size, with room around for items to move without a new layout.
    void Rebuild(const std::vector<Bounds2D>& bounds);
    /// Item `item` now has this rectangle. An item leaving the grid's area sets `NeedsRebuild`.
    void Move(uint32_t item, Vec2 min, Vec2 max);
    /// An item left the grid's area: visits are incomplete until the next `Rebuild`.
    bool NeedsRebuild() const { return needsRebuild_; }

    /// Calls visit(item) once for every item listed in a cell the rectangle (min, max) touches.
    template <class F>
    void Visit(Vec2 min, Vec2 max, F&& visit);
    /// Calls visit(item) once for every item listed in a cell within a small margin of the segment
    /// from a to b: for a long slanted segment far fewer than the cells of its bounding rectangle.
    template <class F>
    void VisitSegment(Vec2 a, Vec2 b, F&& visit);

private:
    /// The cells an item is listed in (x0 < 0: the list of large items).
    struct Range {
        int x0 = -1, y0 = 0, x1 = -1, y1 = 0;
        bool operator==(const Range&) const = default;
    };

    /// Cell column / row of a coordinate, clamped to -1..n (out of the grid on either side).
    int Column(float x) const { return Cell((x - originX_) * inverse_, columns_); }
    int Row(float y) const { return Cell((y - originY_) * inverse_, rows_); }
    static int Cell(float scaled, int count) {
        const float c = std::floor(scaled);
        if (!(c >= 0)) return -1;  // NaN too
        return c >= static_cast<float>(count) ? count : static_cast<int>(c);
    }
    /// Where the rectangle goes; sets `inside` false when it reaches past the grid's area.
    Range RangeOf(Vec2 min, Vec2 max, bool& inside) const;
    void Insert(uint32_t item, const Range& r);
    void Erase(uint32_t item, const Range& r);
    template <class F>
    void VisitCells(int x0, int y0, int x1, int y1, F& visit);
    template <class F>
    void VisitLarge(F& visit);
    bool Fresh(uint32_t item) {
        if (marks_[item] == pass_) return false;
        marks_[item] = pass_;
        return true;
    }
    void BeginVisit();

    float originX_ = 0, originY_ = 0;
    float cellSize_ = 1, inverse_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<uint32_t>> cells_;  // row-major
    std::vector<uint32_t> large_;
    std::vector<Range> ranges_;   // by item
    std::vector<uint32_t> marks_;  // by item: visit pass it was last reported in
    uint32_t pass_ = 0;
    bool needsRebuild_ = false;
};

template <class F>
void BroadPhaseGrid::VisitCells(int x0, int y0, int x1, int y1, F& visit) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= columns_) x1 = columns_ - 1;
    if (y1 >= rows_) y1 = rows_ - 1;
    for (int y = y0; y <= y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(columns_);
        for (int x = x0; x <= x1; ++x)
            for (uint32_t item : cells_[row + static_cast<size_t>(x)])
                if (Fresh(item)) visit(item);
    }
}

template <class F>
void BroadPhaseGrid::VisitLarge(F& visit) {
    for (uint32_t item : large_)
        if (Fresh(item)) visit(item);
}

template <class F>
void BroadPhaseGrid::Visit(Vec2 min, Vec2 max, F&& visit) {
    BeginVisit();
    VisitCells(Column(min.x), Row(min.y), Column(max.x), Row(max.y), visit);
    VisitLarge(visit);
}

template <class F>
void BroadPhaseGrid::VisitSegment(Vec2 a, Vec2 b, F&& visit) {
    const Vec2 min{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    const Vec2 max{a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    const int x0 = Column(min.x), x1 = Column(max.x), y0 = Row(min.y), y1 = Row(max.y);
    if (int64_t{x1 - x0 + 1} * int64_t{y1 - y0 + 1} <= 4) {
        Visit(min, max, visit);
        return;
    }
    BeginVisit();
    // Strips one cell wide across the longer axis; in each, the cells the segment crosses, widened
    // by a margin far above the rounding of the shapes' bounds.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float extent = std::max(std::max(std::fabs(a.x), std::fabs(a.y)), std::max(std::fabs(b.x), std::fabs(b.y)));
    const float margin = cellSize_ * 0.01f + extent * 1e-5f;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const int from = alongX ? x0 : y0, to = alongX ? x1 : y1;
    const float lo = alongX ? min.x : min.y, hi = alongX ? max.x : max.y;
    const float crossLo = (alongX ? min.y : min.x) - margin, crossHi = (alongX ? max.y : max.x) + margin;
    const float slope = alongX ? dy / dx : dx / dy;
    const float start = alongX ? a.x : a.y, startCross = alongX ? a.y : a.x;
    const float origin = alongX ? originX_ : originY_;
    const int last = alongX ? columns_ - 1 : rows_ - 1;
    for (int i = from < 0 ? 0 : from; i <= (to > last ? last : to); ++i) {
        const float s0 = std::max(lo, origin + static_cast<float>(i) * cellSize_) - margin;
        const float s1 = std::min(hi, origin + static_cast<float>(i + 1) * cellSize_) + margin;
        const float c0 = startCross + (s0 - start) * slope, c1 = startCross + (s1 - start) * slope;
        const float cmin = std::max(std::min(c0, c1) - margin, crossLo);
        const float cmax = std::min(std::max(c0, c1) + margin, crossHi);
        if (alongX)
            VisitCells(i, Row(cmin), i, Row(cmax), visit);
        else
            VisitCells(Column(cmin), i, Column(cmax), i, visit);
    }
    VisitLarge(visit);
}

}  // namespace engine
