// The main of the tests of the layers without windows: a QGuiApplication
// (offscreen), which gives the event loop, the fonts and the hourglass but no
// widgets, then GoogleTest. No real message box is installed: the code under
// test meets the scripted ones.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmo"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
