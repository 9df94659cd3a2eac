#pragma once

// The three modes of the main window.
enum WindowMode : int { kModeDirect = 0, kModeCommandLine = 1, kModeRunning = 2 };
