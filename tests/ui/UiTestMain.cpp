#include <gtest/gtest.h>

#include <QApplication>

#include "desktop/NoStoredState.h"

// Widgets need one application object for the whole run, created before any test. Listing the
// tests (CTest's discovery at build time) needs none, and has no display to open one on. The
// save tests open Qt's file dialog, which would otherwise keep its state in the user's folder.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QApplication app(argc, argv);
    quenbrook::ui::KeepNoStateBetweenRuns();
    return RUN_ALL_TESTS();
}
