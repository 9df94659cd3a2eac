#pragma once

#include <array>
#include <optional>

#include "commands/commands.h"

// The speed choices of the Extrák menu and the run view. Each but step mode is a wait after
// every operation, the same SlowDown the Speeds page sets, on its 25 ms grid.
struct SpeedChoice {
    int command = 0;
    int slowDown = 0;  // milliseconds; unused for step mode
    bool step = false;
    int label = 0;  // the run view's string
};

inline constexpr std::array<SpeedChoice, 5> kSpeedChoices{{
    {command::kSpeedInstant, 0, false, 310},
    {command::kSpeedFast, 50, false, 311},
    {command::kSpeedMedium, 150, false, 312},
    {command::kSpeedSlow, 400, false, 313},
    {command::kSpeedStep, 0, true, 314},
}};

constexpr const SpeedChoice* FindSpeedChoice(int command) {
    for (const SpeedChoice& choice : kSpeedChoices) {
        if (choice.command == command) {
            return &choice;
        }
    }
    return nullptr;
}

// The choice in force: step mode wins; otherwise the wait's choice, nullopt when SlowDown
// matches none (a value set on the Speeds page).
constexpr std::optional<int> SpeedCommandInForce(int slowDown, bool stepMode) {
    if (stepMode) {
        return command::kSpeedStep;
    }
    for (const SpeedChoice& choice : kSpeedChoices) {
        if (!choice.step && choice.slowDown == slowDown) {
            return choice.command;
        }
    }
    return std::nullopt;
}
