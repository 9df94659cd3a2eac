#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The process-wide settings record. Its fields start with their defaults; CMainApp fills it from
// the settings store at start-up and writes it back at exit. Programs that must not depend on
// the machine (RobikRun, the tests) simply use the defaults.
struct AppSettings {
    static constexpr int kColorCount = 10;
    static constexpr int kTextLimit = 259;  // stored texts are cut to this many characters

    int MaxX = 8;
    int MaxY = 8;
    int MaxZ = 16;    // room height + 6
    int MaxJump = 2;  // climbable bricks + 1
    int SpeedInFastMode = 0;
    int SpeedForSlowFast = 0;
    int ShowPositionBar = 1;
    int ShowToolBar = 1;
    int SlowDown = 0;
    QString DirToRLDFiles = QStringLiteral("Languages");
    QString RLDFile = QStringLiteral("Default");
    int MaxListCount = 32;

    // Colours are 0x00BBGGRR.
    std::array<std::uint32_t, kColorCount> pens = DefaultPens();
    std::array<std::uint32_t, kColorCount> brushes = DefaultBrushes();

    static constexpr std::array<std::uint32_t, kColorCount> DefaultPens() {
        return {0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
                0x000000, 0x000000, 0x0000FF, 0x000000, 0x00C9F2};
    }
    static constexpr std::array<std::uint32_t, kColorCount> DefaultBrushes() {
        return {0xFFFFFF, 0x5606CE, 0xDEDEDE, 0xACD5EB, 0xE98F00,
                0x000000, 0x37FFCA, 0x000000, 0x000000, 0x00C552};
    }
};

// The one record of the process.
AppSettings& appSettings();

// The folder of the running program, without a trailing separator; set once at start-up.
const QString& ModuleDir();
void SetModuleDir(QString dir);

// The help document: ModuleDir, a separator and string 180; set once at start-up.
const QString& HelpFilePath();
void SetHelpFilePath(QString path);
