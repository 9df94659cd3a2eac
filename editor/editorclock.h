#pragma once

#include <chrono>
#include <cstdint>

// The millisecond tick counter the list refresh measures itself with; tests count instead.
class EditorClock {
  public:
    virtual ~EditorClock() = default;
    virtual std::int64_t Ticks() = 0;
};

class SteadyEditorClock final : public EditorClock {
  public:
    std::int64_t Ticks() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
