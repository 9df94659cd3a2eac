/*
 * Keeps a grid of bytes, one per room cell, in which Walked sets a bit for each side crossed and
 * SidesAt reads them back; Reset must size the grid first, as a 0 by 0 one takes no steps.
 */
#include "world/pathtrail.h"

#include <array>

namespace {

constexpr std::array<int, 4> kStepX = {1, 0, -1, 0};
constexpr std::array<int, 4> kStepY = {0, 1, 0, -1};

}  // namespace

void PathTrail::Reset(int width, int depth) {
    // One bad size zeroes both, so no cell counts as inside.
    width_ = width > 0 && depth > 0 ? width : 0;
    depth_ = width_ > 0 ? depth : 0;
    empty_ = true;
    sides_.assign(static_cast<std::size_t>(width_) * depth_, 0);
}

void PathTrail::Walked(int x, int y, int direction) {
    if (direction < 0 || direction > 3) {
        return;
    }
    const int toX = x + kStepX[direction];
    const int toY = y + kStepY[direction];
    const auto inside = [this](int cx, int cy) {
        return cx >= 0 && cx < width_ && cy >= 0 && cy < depth_;
    };
    if (!inside(x, y) || !inside(toX, toY)) {
        return;
    }
    // Direction 0 from (2, 1) sets bit 0 there and bit (0 + 2) % 4 = 2 in (3, 1).
    sides_[static_cast<std::size_t>(y) * width_ + x] |= static_cast<std::uint8_t>(1u << direction);
    sides_[static_cast<std::size_t>(toY) * width_ + toX] |=
        static_cast<std::uint8_t>(1u << ((direction + 2) % 4));
    empty_ = false;
}

std::uint8_t PathTrail::SidesAt(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= depth_) {
        return 0;
    }
    return sides_[static_cast<std::size_t>(y) * width_ + x];
}
