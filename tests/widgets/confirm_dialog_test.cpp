/*
 * Drives the question with three answers through its real QMessageBox, then through a replacement
 * backend. The call under test blocks in the event loop of the box, so the helper queues a zero
 * timer before it; the timer fires inside that loop, reads the box and lets the callback of the
 * test close it. The answer then comes back as the result of the blocked call.
 */
#include "support/gtest_qt.h"

#include "platform/confirm_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
// Shows the real dialog and lets `act` press something once it is up.
ConfirmAnswer showAndAct(const std::function<void(QMessageBox *)> &act, QStringList *buttons = nullptr,
                         QString *caption = nullptr, QString *defaultText = nullptr)
{
    // With a backend still set, no box would come up and the timer would find no modal widget.
    setConfirmBackend(nullptr);
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (buttons) {
            // As they stand on screen, left to right.
            QList<QAbstractButton *> shown = box->buttons();
            // QMessageBox places its buttons by role and style, so the order of buttons() need not
            // be that on screen; the x positions within the box decide.
            std::sort(shown.begin(), shown.end(), [box](QAbstractButton *a, QAbstractButton *b) {
                return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
            });
            for (QAbstractButton *b : shown)
                buttons->append(b->text());
        }
        if (caption)
            *caption = box->windowTitle();
        if (defaultText && box->defaultButton())
            *defaultText = box->defaultButton()->text();
        // `act` has to close the box, or the call below does not return.
        act(box);
    });
    return confirmYesNoAll(QStringLiteral("更新してもよろしいですか？"));
}

QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
} // namespace

TEST(ConfirmDialog, CaptionButtonsAndDefault)
{
    QStringList buttons;
    QString caption;
    QString defaultText;
    // Enter presses the default button, so the answer Yes and the text read from defaultButton()
    // check the same thing in two ways.
    const ConfirmAnswer a = showAndAct([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, &buttons,
                                       &caption, &defaultText);
    EXPECT_EQ(a, ConfirmAnswer::Yes);
    EXPECT_EQ(caption, QStringLiteral("確認"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                                    QStringLiteral("すべてはい(&A)")}));
    EXPECT_EQ(defaultText, QStringLiteral("はい(&Y)"));
}

TEST(ConfirmDialog, EachWayOfAnswering)
{
    // Escape and closing the window both count as No, so dismissing the question agrees to
    // nothing.
    EXPECT_EQ(showAndAct([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }), ConfirmAnswer::No);
    EXPECT_EQ(showAndAct([](QMessageBox *box) { box->close(); }), ConfirmAnswer::No);
    EXPECT_EQ(showAndAct([](QMessageBox *box) { buttonWithText(box, QStringLiteral("いいえ(&N)"))->click(); }),
              ConfirmAnswer::No);
    EXPECT_EQ(showAndAct([](QMessageBox *box) { buttonWithText(box, QStringLiteral("すべてはい(&A)"))->click(); }),
              ConfirmAnswer::YesToAll);
    EXPECT_EQ(showAndAct([](QMessageBox *box) { buttonWithText(box, QStringLiteral("はい(&Y)"))->click(); }),
              ConfirmAnswer::Yes);
}

TEST(ConfirmDialog, BackendReplacesTheDialog)
{
    QString seen;
    setConfirmBackend([&](const QString &text) {
        seen = text;
        return ConfirmAnswer::YesToAll;
    });
    EXPECT_EQ(confirmYesNoAll(QStringLiteral("q")), ConfirmAnswer::YesToAll);
    EXPECT_EQ(seen, QStringLiteral("q"));
    // The backend refers to the local `seen`, so it has to go before the test returns.
    setConfirmBackend(nullptr);
}
