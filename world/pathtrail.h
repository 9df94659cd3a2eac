#pragma once

#include <cstdint>
#include <vector>

// The cells Robik walked over, by the sides he crossed: a cell carries the side towards
// direction d (0..3, as Robik's directions) when he stepped from it that way or into it from
// the cell on that side.
class PathTrail {
  public:
    // An empty trail of a room of these sizes.
    void Reset(int width, int depth);
    // He stepped from (x, y) one cell in `direction`; a step out of the room is not kept.
    void Walked(int x, int y, int direction);

    int Width() const { return width_; }
    int Depth() const { return depth_; }
    bool IsEmpty() const { return empty_; }
    // The sides of cell (x, y) he crossed, bit d for direction d; 0 outside the room.
    std::uint8_t SidesAt(int x, int y) const;

    bool operator==(const PathTrail&) const = default;

  private:
    int width_ = 0;
    int depth_ = 0;
    bool empty_ = true;
    std::vector<std::uint8_t> sides_;
};
