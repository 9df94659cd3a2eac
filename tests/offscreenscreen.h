#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include "tests/privatehome.h"

// Runs the test program's cases on one offscreen screen of the given size, so that what depends
// on the screen's room is the same on every machine.
inline int RunTestsOnOffscreenScreen(int argc, char** argv, QSize screen, bool windowFrameMargins) {
    const PrivateHome home;
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral(R"({"windowFrameMargins": %3, "screens": [{"name": "screen",
            "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
            "dpr": 1}]})")
                       .arg(screen.width())
                       .arg(screen.height())
                       .arg(windowFrameMargins ? QStringLiteral("true") : QStringLiteral("false"))
                       .toUtf8()) < 0) {
        return 2;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
