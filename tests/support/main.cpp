// Common entry of every test program: a QApplication on the offscreen
// platform (so screens can be built and inspected) and GoogleTest. The
// offscreen screen is 1280x720, the smallest screen the program is used on.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUORVANTA_SOURCE_DIR "/tests/support/screen.json", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
