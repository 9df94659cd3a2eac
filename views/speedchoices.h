#pragma once

#include <array>
#include <optional>

// The speed choices the run view and the Extrák menu offer, in their order. Each but step mode
// is a wait after every operation, the same SlowDown the Speeds page sets, on its 25 ms grid.
struct SpeedChoice {
    int slowDown = 0;  // milliseconds; unused for step mode
    bool step = false;
    int label = 0;  // the run view's string
};

inline constexpr std::array<SpeedChoice, 5> kSpeedChoices{{
    {0, false, 310},
    {50, false, 311},
    {150, false, 312},
    {400, false, 313},
    {0, true, 314},
}};

// The index of the choice in force: step mode wins; otherwise the wait's choice, nullopt when
// SlowDown matches none (a value set on the Speeds page).
constexpr std::optional<int> SpeedChoiceInForce(int slowDown, bool stepMode) {
    for (int i = 0; i < static_cast<int>(kSpeedChoices.size()); ++i) {
        const SpeedChoice& choice = kSpeedChoices[static_cast<std::size_t>(i)];
        if (stepMode ? choice.step : !choice.step && choice.slowDown == slowDown) {
            return i;
        }
    }
    return std::nullopt;
}
