#pragma once

#include <array>
#include <cstdint>

#include "base/appsettings.h"

// The colour set of the Graphics page's high-contrast button, for learners who see little
// contrast or do not tell red from green: black lines on a white floor, blue bricks, grey walls
// and black marks outlined in yellow, each at least 3:1 against the floor and its outline, and
// marks apart from bricks by their lightness too. The default colours stay as they are.
std::array<std::uint32_t, AppSettings::kColorCount> HighContrastPens();
std::array<std::uint32_t, AppSettings::kColorCount> HighContrastBrushes();
