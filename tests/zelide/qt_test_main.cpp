// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry for tests that need a QApplication: offscreen, or built
// for Windows on Windows' own platform (under Wine: its desktop without a
// display), with the system's fonts.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
