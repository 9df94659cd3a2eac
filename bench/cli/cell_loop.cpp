// The floor of one world operation: STEP and RIGHT in turn, N times each, as a plain loop over the
// cells of the empty 8 x 8 room with the same rules (front inside, rise below the climbing limit).
#include <cstdio>
#include <cstdlib>

namespace {

struct Cell {
    int walls;
    int bricks;
    int mark;
};

constexpr int kSide = 8;
constexpr int kMaxJump = 2;

}  // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 0;
    static Cell cells[kSide * kSide];
    int x = 0;
    int y = 0;
    int direction = 0;
    long counter = 0;
    const auto height = [](const Cell& c) { return 5 * c.walls + c.bricks; };
    for (long i = 0; i < rounds; ++i) {
        const int fx = x + (direction == 0) - (direction == 2);
        const int fy = y + (direction == 1) - (direction == 3);
        if (fx >= 0 && fx < kSide && fy >= 0 && fy < kSide &&
            height(cells[fy * kSide + fx]) - height(cells[y * kSide + x]) < kMaxJump) {
            x = fx;
            y = fy;
        }
        ++counter;
        direction = (direction + 1) % 4;
        ++counter;
    }
    std::printf("counter=%ld x=%d y=%d direction=%d\n", counter, x + 1, y + 1, direction);
    return 0;
}
