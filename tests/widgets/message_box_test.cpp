/*
 * Tests msgBox() with the real QMessageBox: which button it defaults to and returns, how it lays
 * out a long line, and where the focus goes afterwards. msgBox() blocks until the box closes, so
 * each answer is queued beforehand, by a zero timer or by the polling helper, and is given inside
 * the loop of the box.
 */
#include "support/gtest_qt.h"

#include "core/msgbox.h"
#include "widget_support/real_message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

TEST(MsgBox, QuestionDefaultsToCancelAndResetsTheCursor)
{
    setMsgBoxBackend(nullptr);
    setWaitCursor();
    setWaitCursor(); // does not stack
    bool sawCancelDefault = false;
    bool cursorWasReset = false;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        // Looked at while the box is up: no override cursor may be left, although it was set
        // twice.
        cursorWasReset = QApplication::overrideCursor() == nullptr;
        sawCancelDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The two calls differ in their text only. Enter on the question presses Cancel and gives 2;
    // on the plain statement further down it gives 1.
    EXPECT_EQ(msgBox(QStringLiteral("削除しますか？")), 2);
    EXPECT_TRUE(sawCancelDefault);
    EXPECT_TRUE(cursorWasReset);
    EXPECT_EQ(caption, QStringLiteral("Velmo"));

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("完了しました。")), 1);
}

TEST(MsgBox, ALineWiderThanHalfTheScreenStaysOneLine)
{
    setMsgBoxBackend(nullptr);
    // Qt wraps past half the screen; a Japanese line then breaks mid-word.
    const QFontMetrics metrics(QApplication::font("QLabel"));
    // 55 percent of the width, e.g. 440 of 800 pixels, which is past the 400 where wrapping would
    // set in.
    const int target = QApplication::primaryScreen()->availableGeometry().width() * 11 / 20;
    const QString sentence = QStringLiteral("インポートが正常に行われたかどうかは、各データを参照できる画面にてご確認ください。");
    QString line;
    // Grows by one character at a time and starts the sentence over when it runs out, so the line
    // ends just at or past the target on a screen of any width.
    for (int i = 0; metrics.horizontalAdvance(line) < target; ++i)
        line += sentence.at(i % sentence.size());
    int labelWidth = 0;
    int lineWidth = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The name Qt itself gives to the text label of a message box.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        lineWidth = label->fontMetrics().horizontalAdvance(line);
        QTest::keyClick(box, Qt::Key_Return);
    });
    msgBox(QStringLiteral("インポートは終了しました。\n") + line);
    // Without this check, two widths still at 0 would pass the comparison below.
    EXPECT_GT(lineWidth, 0);
    EXPECT_GE(labelWidth, lineWidth);
}

TEST(MsgBox, TheWindowThatShowedTheBoxesIsActiveAgainAfterThem)
{
    // Nothing else gives the activation back (offscreen, or X without a
    // window manager); a box shown right after another finds no active
    // window, its activation still on the way.
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    for (int boxes : {1, 2}) {
        // Made anew in each round, so `texts` starts empty and the polling stops before the focus
        // is checked.
        RealMessageBoxes answer;
        for (int i = 0; i < boxes; ++i)
            msgBox(QStringLiteral("日付の入力に誤りがあります。"));
        EXPECT_EQ(answer.texts.size(), boxes);
        // The activation comes back through the event loop, so the loop has to run before the
        // checks.
        QTest::qWait(30);
        EXPECT_EQ(QApplication::activeWindow(), &window) << boxes;
        EXPECT_EQ(QApplication::focusWidget(), field) << boxes;
    }
}
