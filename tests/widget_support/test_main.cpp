// The main of the window tests: a QApplication (offscreen) with what the
// program's application object installs, then GoogleTest, which ends the
// dialogs of a failed test.
#include <gtest/gtest.h>

#include "platform/window_font.h"
#include "widget_support/nested_loops.h"
#include "widgets/window_backends.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser engine shares graphics contexts; it must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The windows under test draw their Japanese in the program's face.
    keepNotoForJapanese();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    // As the program's application object does.
    installWindowBackends();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto *ending = new FatalFailureEndsNestedLoops;
    listeners.Append(ending);
    const int rc = RUN_ALL_TESTS();
    delete listeners.Release(ending); // while the application still stands
    return rc;
}
