/*
 * Starts GoogleTest under an offscreen Qt application, with widget support only when
 * ROBIK_TEST_WIDGETS is defined.
 */
#include <gtest/gtest.h>

#include "tests/privatehome.h"

#ifdef ROBIK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    // Tests paint and open windows without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateHome home;
    // Qt reads the platform variable while this is constructed, so it must be set earlier.
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
