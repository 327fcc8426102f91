/*
 * Files items under the grid cells their rectangles touch and keeps those lists current as the
 * items move. `Rebuild` derives the cell size and area from the bounds, then lists each item by
 * the range `RangeOf` gives it. `Move` relists an item only when its range differs from the stored
 * one, and asks for a new layout when the item leaves the area. `ranges_` records where each item
 * is listed, and `Erase` depends on it to find the entries.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <cassert>

namespace engine {

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Cells of room left around the items' area.
constexpr int kRoom = 4;

}  // namespace

BroadPhaseGrid::Range BroadPhaseGrid::RangeOf(Vec2 min, Vec2 max, bool& inside) const {
    inside = true;
    // `inside` stays true here, so a non-finite rectangle goes to the large list; a new layout
    // could not place it in cells either.
    if (!Finite(min) || !Finite(max)) return {};
    const Range r{Column(min.x), Row(min.y), Column(max.x), Row(max.y)};
    if (r.x0 < 0 || r.y0 < 0 || r.x1 >= columns_ || r.y1 >= rows_) {
        inside = false;
        return {};
    }
    // An item over 8 by 8 cells (64) stays in the grid; one over 9 by 8 (72) goes to the large
    // list.
    if (int64_t{r.x1 - r.x0 + 1} * int64_t{r.y1 - r.y0 + 1} > kMaxItemCells) return {};
    return r;
}

void BroadPhaseGrid::Rebuild(const std::vector<Bounds2D>& bounds) {
    needsRebuild_ = false;
    // Area and mean size of the items with finite bounds.
    Vec2 lo{0, 0}, hi{0, 0};
    double sizeSum = 0;
    size_t finite = 0;
    for (const Bounds2D& b : bounds) {
        if (!Finite(b.min) || !Finite(b.max)) continue;
        lo = finite ? Vec2{std::min(lo.x, b.min.x), std::min(lo.y, b.min.y)} : b.min;
        hi = finite ? Vec2{std::max(hi.x, b.max.x), std::max(hi.y, b.max.y)} : b.max;
        sizeSum += std::max(b.max.x - b.min.x, b.max.y - b.min.y);
        ++finite;
    }
    // Items of sizes 1 and 3 sum to 4, so the cell is 2 * 4 / 2 = 4, twice their mean.
    float cell = finite ? static_cast<float>(2 * sizeSum / static_cast<double>(finite)) : 1.f;
    // Point-sized items would otherwise give a zero cell and a division by zero below; the negated
    // test also catches NaN.
    if (!(cell > 1e-3f)) cell = 1e-3f;
    // Grow the cells until the grid (with its room around) stays within kMaxCells.
    const double width = static_cast<double>(hi.x) - lo.x, height = static_cast<double>(hi.y) - lo.y;
    for (;;) {
        const double cols = std::floor(width / cell) + 1 + 2 * kRoom, rows = std::floor(height / cell) + 1 + 2 * kRoom;
        // Compared as doubles, because the counts of a very wide area would not fit an int before
        // the cells have grown.
        if (cols * rows <= static_cast<double>(kMaxCells)) break;
        cell *= 2;
    }
    cellSize_ = cell;
    inverse_ = 1.f / cell;
    originX_ = lo.x - static_cast<float>(kRoom) * cell;
    originY_ = lo.y - static_cast<float>(kRoom) * cell;
    columns_ = static_cast<int>(std::floor(width / cell)) + 1 + 2 * kRoom;
    rows_ = static_cast<int>(std::floor(height / cell)) + 1 + 2 * kRoom;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
    large_.clear();
    ranges_.assign(bounds.size(), Range{});
    marks_.assign(bounds.size(), 0);
    pass_ = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        bool inside = true;
        const Range r = RangeOf(bounds[i].min, bounds[i].max, inside);
        // Rounding of the origin may push an item at the edge of the area out: list it with the
        // large ones rather than lose it.
        ranges_[i] = inside ? r : Range{};
        Insert(static_cast<uint32_t>(i), ranges_[i]);
    }
}

void BroadPhaseGrid::Move(uint32_t item, Vec2 min, Vec2 max) {
    assert(item < ranges_.size());
    bool inside = true;
    const Range r = RangeOf(min, max, inside);
    if (!inside) {
        needsRebuild_ = true;
        return;
    }
    if (r == ranges_[item]) return;
    // Must run before `ranges_[item]` is overwritten, since the old range is the only record of
    // which cells list the item.
    Erase(item, ranges_[item]);
    ranges_[item] = r;
    Insert(item, r);
}

void BroadPhaseGrid::Insert(uint32_t item, const Range& r) {
    if (r.x0 < 0) {
        large_.push_back(item);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            cells_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)].push_back(item);
}

void BroadPhaseGrid::Erase(uint32_t item, const Range& r) {
    auto drop = [item](std::vector<uint32_t>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                // The last element fills the gap, so a list keeps no order, and users of the
                // visits must sort if they need one.
                list[i] = list.back();
                list.pop_back();
                return;
            }
    };
    if (r.x0 < 0) {
        drop(large_);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            drop(cells_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)]);
}

void BroadPhaseGrid::BeginVisit() {
    // Marks start at 0, so a current pass of 0 would make unvisited items look already reported.
    if (++pass_ == 0) {  // wrapped: old marks could read as this pass
        std::fill(marks_.begin(), marks_.end(), 0);
        pass_ = 1;
    }
}

}  // namespace engine
