#pragma once

#include <array>

#include "commands/commands.h"
#include "views/speedchoices.h"

// The command of each speed choice, in the order of kSpeedChoices.
inline constexpr std::array<int, kSpeedChoices.size()> kSpeedCommands{
    command::kSpeedInstant, command::kSpeedFast, command::kSpeedMedium, command::kSpeedSlow,
    command::kSpeedStep};

// The speed choice of a command; nullptr for a command that is none.
constexpr const SpeedChoice* FindSpeedChoice(int command) {
    for (std::size_t i = 0; i < kSpeedCommands.size(); ++i) {
        if (kSpeedCommands[i] == command) {
            return &kSpeedChoices[i];
        }
    }
    return nullptr;
}
