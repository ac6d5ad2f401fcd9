#include "widget_support/nested_loops.h"

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace {
// Keeps the failures reported while it lives, so that the test itself
// passes, and hands each to `ending` as the test program hands them to the
// one its main installs.
class KeptFailures : public ::testing::ScopedFakeTestPartResultReporter {
public:
    KeptFailures(FatalFailureEndsNestedLoops &ending, ::testing::TestPartResultArray *kept)
        : ScopedFakeTestPartResultReporter(INTERCEPT_ONLY_CURRENT_THREAD, kept), ending_(ending)
    {
    }
    void ReportTestPartResult(const ::testing::TestPartResult &result) override
    {
        ScopedFakeTestPartResultReporter::ReportTestPartResult(result);
        ending_.OnTestPartResult(result);
    }

private:
    FatalFailureEndsNestedLoops &ending_;
};
} // namespace

TEST(NestedLoops, AFatalFailureInATimerEndsTheDialogItWasToCloseAndEachAfterIt)
{
    FatalFailureEndsNestedLoops ending;
    ::testing::TestPartResultArray kept;
    QDialog dialog;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Velmo"), QStringLiteral("続けますか？"),
                         QMessageBox::Yes | QMessageBox::No);
    // Should the dialogs not end, the test fails here instead of waiting for ever.
    bool stillWaiting = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stillWaiting = true;
        dialog.reject();
        question.reject();
    });
    watchdog.start(5000);
    bool closedByTheTimer = false;
    int dialogResult = -1;
    {
        KeptFailures failures(ending, &kept);
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is up";
            dialog.accept();
            closedByTheTimer = true;
        });
        dialogResult = dialog.exec();
        // What the code under test asks next ends as well.
        question.exec();
    }
    watchdog.stop();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.GetTestPartResult(0).fatally_failed());
    EXPECT_FALSE(stillWaiting);
    EXPECT_FALSE(closedByTheTimer);
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(question.isVisible());

    // Once the test has ended, the dialogs of the next are theirs to close.
    ending.OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
    bool upForTheNext = false;
    QTimer::singleShot(20, [&] {
        upForTheNext = dialog.isVisible();
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(upForTheNext);
}
