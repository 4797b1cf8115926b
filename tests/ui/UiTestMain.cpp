#include <gtest/gtest.h>

#include <QApplication>

// Widgets need one application object for the whole run, created before any test. Listing the
// tests (CTest's discovery at build time) needs none, and has no display to open one on.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
