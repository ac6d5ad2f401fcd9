/*
 * Drives RowListWindow and RowFrame through real focus changes, key presses, scrolling and
 * resizing, and compares the table TGL, the shown rows and the messages afterwards. TestWindow
 * supplies the header filter and the frames; the base window decides when a row is checked,
 * written or reloaded. Moving the focus to another row is what commits the row left behind, so the
 * order of setFocus and setText calls is part of each test. Replies to a question are set on msg
 * before the step that raises it.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/msgbox.h"
#include "core/query.h"
#include "core/sql.h"
#include "widgets/entry_fields.h"
#include "widgets/row_frame.h"
#include "widgets/row_list_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

// A small list window over TGL (key TGLYEAR, one amount), enough to drive
// every path of the row-frame base through real widgets.
namespace {
// A row counts as touched when either text is filled and as complete only when both are; the gap
// between the two is what makes the window ask. The combo takes no part in that, nor in loading or
// writing: it is there for the focus tests.
class TestFrame : public RowFrame {
public:
    explicit TestFrame(QWidget *parent) : RowFrame(parent)
    {
        resize(300, 20);
        e_year = new QLineEdit(this);
        e_year->setObjectName(QStringLiteral("e_tglyear"));
        e_year->setGeometry(8, 0, 80, 20);
        cb_kind = new MasterCombo(this);
        cb_kind->setObjectName(QStringLiteral("cb_kind"));
        cb_kind->setFixedItems({QStringLiteral("1:注文"), QStringLiteral("2:１日")});
        cb_kind->setGeometry(90, 0, 100, 20);
        e_sum = new QLineEdit(this);
        e_sum->setObjectName(QStringLiteral("ne_tglsum"));
        e_sum->setGeometry(192, 0, 100, 20);
    }
    QStringList shownKey() const override { return {e_year->text()}; }
    void loadRecord(const Query &q) override
    {
        e_year->setText(q.fieldByName(QStringLiteral("TGLYEAR")).asString());
        e_sum->setText(q.fieldByName(QStringLiteral("TGLSUM")).asString());
    }
    bool isTouched() const override { return isFilled(e_year) || isFilled(e_sum); }
    bool hasRequired() const override { return isFilled(e_year) && isFilled(e_sum); }
    QWidget *firstField() const override { return e_year; }
    QWidget *lastField() const override { return e_sum; }
    // The null result for an empty year keeps the focus where it is. From the combo and from the
    // amount itself the answer is the amount, which is also the last field, where Enter leads on
    // to the next row.
    QWidget *enterTarget(QWidget *f) const override
    {
        if (f == e_year)
            return isFilled(e_year) ? e_sum : nullptr;
        return e_sum;
    }
    bool fieldExit(QWidget *f) override
    {
        // Counted before the check, so a refused exit counts too.
        ++exits;
        // An empty year passes, or a blank row could not be left; "20" is refused because it has
        // two characters and not four.
        if (f == e_year && !e_year->text().isEmpty() && e_year->text().size() != 4) {
            msgBox(QStringLiteral("年の入力に誤りがあります。"));
            return false;
        }
        return true;
    }
    // Holds the amount alone. The year is the key and reaches the window through shownKey().
    QVector<ColumnValue> rowValues() const override { return {{QStringLiteral("TGLSUM"), sqlNumText(e_sum->text())}}; }
    // Lets a test tell an insert from an update, which leave the same record in the table.
    void afterInsert() override { ++inserts; }
    void clearFields() override
    {
        e_year->clear();
        e_sum->clear();
        cb_kind->setText(QString());
    }

    QLineEdit *e_year;
    MasterCombo *cb_kind;
    QLineEdit *e_sum;
    int exits = 0;
    int inserts = 0;
};

RowListConfig testConfig(bool atEnd)
{
    RowListConfig c;
    // The body heights and frame positions in the tests are worked out from this 24, so they must
    // change together.
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_test");
    c.table = QStringLiteral("TGL");
    c.keyColumns = {{QStringLiteral("TGLYEAR"), false}};
    c.orderBy = QStringLiteral("ORDER BY TGLYEAR");
    c.listQuery = &Tdm::qry_tgl;
    c.setsLargeChange = true;
    c.startAtEnd = atEnd;
    return c;
}

class TestWindow : public RowListWindow {
public:
    explicit TestWindow(int frames, bool atEnd = false) : RowListWindow(testConfig(atEnd))
    {
        auto *header = new QWidget(this);
        auto *l = new QVBoxLayout(header);
        e_filter = new QLineEdit(header);
        e_filter->setObjectName(QStringLiteral("e_filter"));
        l->addWidget(e_filter);
        setHeader(header);
        // textEdited comes from typing only and not from setText, so a test that fills the filter
        // by code has to emit it itself.
        connect(e_filter, &QLineEdit::textEdited, this, &RowListWindow::filterChanged);
        // Room for exactly the frames asked for: 3 frames give 76, and 76 / 24 is 3 again. The
        // extra 4 is the offset of the first frame from the top.
        body()->setFixedSize(320, frames * 24 + 4);
    }
    // The cast holds because createFrame makes nothing but TestFrame.
    TestFrame *frame(int i) const { return static_cast<TestFrame *>(frameAt(i)); }

    QLineEdit *e_filter;

protected:
    RowFrame *createFrame(QWidget *parent) override { return new TestFrame(parent); }
    bool filterComplete() const override { return true; }
    // The percent sign is added before quoting so that it becomes part of the literal: the filter
    // 200 selects the years LIKE '200%'. An empty filter gives no condition and lists the whole
    // table.
    QString whereClause() const override
    {
        return e_filter->text().isEmpty() ? QString()
                                          : QStringLiteral(" WHERE TGLYEAR LIKE ") + sqlStr(e_filter->text() + QLatin1Char('%'));
    }
    void afterShow() override { e_filter->setFocus(); }
};
} // namespace

class RowList : public ProgramFolderTest {
protected:
    // The amount is the year less 2000, so 2001 is stored with 1 and appears as "2001|1" in
    // stored().
    void addYears(int from, int to)
    {
        for (int y = from; y <= to; ++y)
            sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,TGLSUM) VALUES ('%1',%2)").arg(y).arg(y - 2000));
    }
    // The window must be active before a test sets the focus, since Qt reports a focus widget only
    // in the active window.
    void open(TestWindow &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QStringList stored() { return rows(QStringLiteral("SELECT TGLYEAR,TGLSUM FROM TGL ORDER BY TGLYEAR")); }
    // One entry for each frame, with an empty string for a blank row, so a list also shows where
    // the records end.
    QStringList years(const TestWindow &w)
    {
        QStringList out;
        for (int i = 0; i < w.frameCount(); ++i)
            out << w.frame(i)->e_year->text();
        return out;
    }
};

TEST_F(RowList, FrameCountFollowsTheBodyHeight)
{
    struct Case {
        int height;
        int frames;
        int pageStep;
    } cases[] = {{23, 0, 1}, {24, 1, 1}, {24 * 5 + 23, 5, 5}, {24 * 40, 32, 32}};
    for (const Case &c : cases) {
        TestWindow w(1);
        // Replaces the height from the constructor while the window is still hidden, so the first
        // layout already uses it.
        w.body()->setFixedSize(320, c.height);
        open(w);
        EXPECT_EQ(w.frameCount(), c.frames) << c.height;
        EXPECT_EQ(w.scrollBar()->pageStep(), c.pageStep) << c.height;
        // With no frames there is no last one, and the index would be -1.
        if (c.frames > 0) {
            EXPECT_EQ(w.frame(c.frames - 1)->objectName(), QStringLiteral("fr_test%1").arg(c.frames - 1));
            EXPECT_EQ(w.frame(c.frames - 1)->y(), (c.frames - 1) * 24 + 4);
        }
        w.close();
    }
}

TEST_F(RowList, OpensAtTheLastRecordWhenAsked)
{
    addYears(2001, 2005);
    TestWindow w(3, true);
    open(w);
    // The range ends at the last record, 5 - 1 = 4, and not at the last full page. The last record
    // therefore stands at the top with blank rows below it.
    EXPECT_EQ(w.scrollBar()->maximum(), 4);
    EXPECT_EQ(years(w), (QStringList{QStringLiteral("2005"), QString(), QString()}));
    EXPECT_EQ(QApplication::focusWidget(), w.e_filter);
}

TEST_F(RowList, BlankRowWritesNothingAndStoredRowIsUpdatedNotDuplicated)
{
    addYears(2001, 2001);
    TestWindow w(3);
    open(w);
    // Leaving a blank row: nothing.
    w.frame(1)->e_year->setFocus();
    w.frame(2)->e_year->setFocus();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2001|1")});
    EXPECT_EQ(msg->count(), 0);
    // An unchanged stored row is written again: the change behind its back is overwritten.
    w.frame(0)->e_year->setFocus();
    sql(QStringLiteral("UPDATE TGL SET TGLSUM=99"));
    w.frame(1)->e_year->setFocus();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2001|1")});
    // The row went out as an update, so the insert hook has not run.
    EXPECT_EQ(w.frame(0)->inserts, 0);
    // A new row is inserted once, then updated.
    w.frame(1)->e_year->setText(QStringLiteral("2002"));
    w.frame(1)->e_sum->setText(QStringLiteral("7"));
    w.frame(2)->e_year->setFocus();
    // Going back into the row after its first save: the second commit has to recognise it as
    // stored, or 2002 would be inserted twice.
    w.frame(1)->e_sum->setFocus();
    w.frame(1)->e_sum->setText(QStringLiteral("8"));
    w.frame(0)->e_year->setFocus();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("2001|1"), QStringLiteral("2002|8")}));
    EXPECT_EQ(w.frame(1)->inserts, 1);
    EXPECT_FALSE(w.frame(1)->isSelected());
    EXPECT_TRUE(w.frame(0)->isSelected());
}

TEST_F(RowList, KeyChangeMovesTheRecordOrOverwritesTheOneWithThatKey)
{
    addYears(2001, 2002);
    TestWindow w(3);
    open(w);
    w.frame(0)->e_year->setFocus();
    w.frame(0)->e_year->setText(QStringLiteral("2010"));
    // The third frame is blank, so going there commits the first row without bringing another
    // record into play.
    w.frame(2)->e_year->setFocus();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("2002|2"), QStringLiteral("2010|1")}));
    EXPECT_EQ(w.frame(0)->savedKey(), QStringList{QStringLiteral("2010")});
    // Onto an existing key: that record takes the row's values, the old one is gone.
    w.frame(0)->e_year->setFocus();
    w.frame(0)->e_year->setText(QStringLiteral("2002"));
    w.frame(2)->e_year->setFocus();
    // 2002 held 2 and now holds 1, the amount that came with the row from 2001 by way of 2010.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2002|1")});
}

TEST_F(RowList, FailedWriteAfterKeyChangeRollsBackAndRefusesTheCommit)
{
    addYears(2001, 2001);
    // The trigger answers to inserts alone, so it is reached because a changed key is written as a
    // new record. The old record must survive the failure, which needs both steps undone together.
    sql(QStringLiteral("CREATE TRIGGER no9999 BEFORE INSERT ON TGL WHEN NEW.TGLYEAR='9999' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    TestWindow w(2);
    open(w);
    w.frame(0)->e_year->setFocus();
    w.frame(0)->e_year->setText(QStringLiteral("9999"));
    EXPECT_FALSE(w.CommitRow());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2001|1")});
    // The saved key stays at 2001 although the field shows 9999, so the row still belongs to the
    // record that is in the table.
    EXPECT_EQ(w.frame(0)->savedKey(), QStringList{QStringLiteral("2001")});
    EXPECT_EQ(QApplication::focusWidget(), w.frame(0)->e_year);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL実行でエラーが発生しました。")));
    // Closing is refused as well; the window stays.
    w.close();
    EXPECT_TRUE(w.isVisible());
}

// Runs the three ways of leaving a page with both answers: 1 discards the row and lets the action
// go on, 2 keeps the row and stops the action. Table and window are set up again for each pair.
TEST_F(RowList, IncompleteRowAsksBeforeCloseScrollAndFilterChange)
{
    const QString question = QStringLiteral("現在の行で必要なデータが全て入力されていないため、データを登録することができません。\n"
                                            "この行のデータを破棄しますか？");
    enum Action { Close, Scroll, Filter };
    for (Action action : {Close, Scroll, Filter}) {
        for (int answer : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "action " << action << " answer " << answer);
            sql(QStringLiteral("DELETE FROM TGL"));
            addYears(2001, 2004);
            TestWindow w(2);
            open(w);
            msg->clear();
            // This row was loaded as 2002. With a new year and no amount it is touched but not
            // complete, which is the state that raises the question.
            w.frame(1)->e_year->setFocus();
            w.frame(1)->e_year->setText(QStringLiteral("2010"));
            w.frame(1)->e_sum->clear(); // the amount is missing
            msg->answer(answer);
            if (action == Close) {
                w.close();
            } else if (action == Scroll) {
                w.scrollBar()->setValue(1);
            } else {
                w.e_filter->setText(QStringLiteral("200"));
                Q_EMIT w.e_filter->textEdited(w.e_filter->text());
            }
            EXPECT_EQ(msg->texts(), QStringList{question});
            if (answer == 2) {
                EXPECT_EQ(QApplication::focusWidget(), w.frame(1)->e_year);
                EXPECT_EQ(w.frame(1)->e_year->text(), QStringLiteral("2010"));
                EXPECT_EQ(w.scrollBar()->value(), 0);
                EXPECT_TRUE(w.isVisible());
            } else {
                EXPECT_EQ(action == Close, !w.isVisible());
                if (action == Scroll) {
                    // The scroll by one brings 2002 back from the table; the typed 2010 is gone.
                    EXPECT_EQ(years(w), (QStringList{QStringLiteral("2002"), QStringLiteral("2003")}));
                }
            }
            // Neither answer may write or delete: the four records stay, whether the typed year
            // was dropped or kept.
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringList{QStringLiteral("4")});
        }
    }
}

TEST_F(RowList, RefusedFieldCheckRefusesTheCommit)
{
    TestWindow w(2);
    open(w);
    w.frame(0)->e_year->setFocus();
    // The amount is missing as well, yet the year message must be the only one: a refused field
    // check ends the commit before the question about missing data.
    w.frame(0)->e_year->setText(QStringLiteral("20"));
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("年の入力に誤りがあります。")});
    EXPECT_EQ(QApplication::focusWidget(), w.frame(0)->e_year);
    EXPECT_FALSE(row_accepted);
}

TEST_F(RowList, EnterInTheLastFieldPagesAndAddsABlankRowOnlyWhenFilled)
{
    addYears(2001, 2004); // 4 records, 3 frames
    TestWindow w(3);
    open(w);
    // Enters the amount of the given row and presses Enter there, the last field, so the key acts
    // on the row as a whole.
    auto enterIn = [&](int slot) {
        w.frame(slot)->e_sum->setFocus();
        QTest::keyClick(w.frame(slot)->e_sum, Qt::Key_Return);
    };
    // Below this row there is another frame, so the focus goes down without scrolling.
    enterIn(0);
    EXPECT_EQ(QApplication::focusWidget(), w.frame(1)->e_year);
    // Enter in the last frame moves one record down until the last record is
    // at the top; then a blank row is added only below a filled one.
    struct Step {
        int position;
        QStringList shown;
    } steps[] = {{1, {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2004")}},
                 {2, {QStringLiteral("2003"), QStringLiteral("2004"), QString()}},
                 {3, {QStringLiteral("2004"), QString(), QString()}},
                 {3, {QStringLiteral("2004"), QString(), QString()}}};
    // With 4 records the position ends at 3. The last step repeats the one before it: the bottom
    // row is blank, so nothing more is added.
    for (const Step &s : steps) {
        enterIn(2);
        EXPECT_EQ(w.scrollBar()->value(), s.position);
        EXPECT_EQ(years(w), s.shown);
        EXPECT_EQ(QApplication::focusWidget(), w.frame(2)->e_year);
    }
    w.frame(2)->e_year->setText(QStringLiteral("2010"));
    w.frame(2)->e_sum->setText(QStringLiteral("10"));
    // The filled row is saved as the fifth record, which moves the end of the range to 4 and puts
    // 2010 at the top.
    enterIn(2);
    EXPECT_EQ(w.scrollBar()->value(), 4);
    EXPECT_EQ(years(w), (QStringList{QStringLiteral("2010"), QString(), QString()}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TGLSUM FROM TGL WHERE TGLYEAR='2010'")), QStringLiteral("10"));
    // A row that cannot be saved: one question, and Cancel stops the Enter there.
    w.frame(2)->e_year->setText(QStringLiteral("2011"));
    msg->answerCancel();
    enterIn(2);
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(w.scrollBar()->value(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w.frame(2)->e_year);
    msg->clear();
    // Without the year the row is blank again, so the next Enter has nothing to ask about.
    w.frame(2)->e_year->clear();
    // Inside the row, Enter in an empty field that needs a value stays.
    QTest::keyClick(w.frame(2)->e_year, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.frame(2)->e_year);
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(RowList, DeleteKeepsThePositionAndClearsAnIncompleteRowWithoutAsking)
{
    addYears(2001, 2005);
    TestWindow w(2);
    open(w);
    // Position 2 shows 2003 and 2004. After 2004 is deleted, 2005 moves up into its place and 2003
    // stays on top.
    w.scrollBar()->setValue(2);
    w.frame(1)->e_year->setFocus(); // 2004
    msg->answerOk();
    w.deleteRow();
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(w.scrollBar()->value(), 2);
    EXPECT_EQ(years(w), (QStringList{QStringLiteral("2003"), QStringLiteral("2005")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringList{QStringLiteral("4")});
    // With the focus in the filter the button does nothing.
    w.e_filter->setFocus();
    w.deleteRow();
    EXPECT_EQ(msg->count(), 1);
    // An incomplete key: cleared, no question, nothing deleted.
    w.frame(0)->e_year->setFocus();
    // The record 2003 is still in the table, but its year is no longer in the field, so the delete
    // empties the row and leaves the record alone.
    w.frame(0)->e_year->clear();
    w.deleteRow();
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(w.frame(0)->e_sum->text(), QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringList{QStringLiteral("4")});
}

TEST_F(RowList, NoExitRunsForAPopupOrAnotherActiveWindow)
{
    addYears(2001, 2001);
    TestWindow w(2);
    open(w);
    TestFrame *f = w.frame(0);
    f->cb_kind->setFocus();
    // Taken once the combo has the focus, so the move into it is not counted.
    const int exits = f->exits;
    f->cb_kind->showPopup();
    // Gives the popup's own focus and window events time to arrive while it is open.
    QTest::qWait(20);
    f->cb_kind->hidePopup();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(f->exits, exits);
    EXPECT_EQ(w.focusedField(), f->cb_kind);
    // A message box shown from elsewhere does not leave the row either.
    w.frame(0)->e_sum->setFocus();
    const int afterMove = f->exits;
    msgBox(QStringLiteral("お知らせ"));
    EXPECT_EQ(f->exits, afterMove);
    EXPECT_EQ(afterMove, exits + 1); // the move from the combo to the amount
}

// A resize changes the number of frames and reloads them, which would lose typed text. The row is
// therefore committed first, and a refusal stops the reload.
TEST_F(RowList, ResizeCommitsTheRowBeforeReloading)
{
    TestWindow w(2);
    open(w);
    w.frame(0)->e_year->setFocus();
    w.frame(0)->e_year->setText(QStringLiteral("2020"));
    w.frame(0)->e_sum->setText(QStringLiteral("5"));
    w.body()->setFixedSize(320, 3 * 24 + 4);
    QApplication::processEvents();
    EXPECT_EQ(w.frameCount(), 3);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("2020|5")});
    // Refused: the page and the typed text stay.
    w.frame(1)->e_year->setFocus();
    // The amount is missing, so the commit has to ask. One frame would not have room for this
    // second row, and the page keeps its 3 frames although the body is now smaller.
    w.frame(1)->e_year->setText(QStringLiteral("2021"));
    msg->answerCancel();
    w.body()->setFixedSize(320, 1 * 24 + 4);
    QApplication::processEvents();
    EXPECT_EQ(msg->count(), 1) << msg->texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(w.frameCount(), 3);
    EXPECT_EQ(w.frame(1)->e_year->text(), QStringLiteral("2021"));
}

TEST_F(RowList, RefusedResizeKeepsTheFocusWhereTheRefusalPutIt)
{
    // Maximising an MDI child puts back the focus it had before, after the
    // resize has asked about the row: the field the user then types in must
    // be the one the window checks when the row is left.
    TestWindow w(2);
    open(w);
    TestFrame *f = w.frame(0);
    f->e_sum->setFocus();
    f->e_sum->setText(QStringLiteral("5"));
    msg->answerCancel();
    w.body()->setFixedSize(320, 3 * 24 + 4);
    // No events are processed before this check: the question has to come up within the resize
    // itself.
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(w.focusedField(), f->e_year);
    {
        // Blocking the application object holds back focusChanged, so the window does not hear of
        // this move and its focusedField() no longer matches the real focus. The block must end
        // before events are processed, where the two are brought together again.
        const QSignalBlocker unseen(qApp); // the frame's own focus restore
        f->e_sum->setFocus();
    }
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->e_year);
    EXPECT_EQ(w.focusedField(), f->e_year);
}

TEST_F(RowList, MaximisingAnMdiChildAsksAboutTheRowOnce)
{
    // The frame hides the child while it maximises, and Qt moves the focus on
    // to the next row meanwhile: that is no leaving of the row.
    QMdiArea area;
    area.resize(800, 600);
    // Created with new because the MDI subwindow takes ownership of it and deletes it with the
    // area.
    auto *w = new TestWindow(2);
    // Lifts the fixed size set by the constructor; otherwise maximising could not change the body
    // height and no resize would reach the row.
    w->body()->setMinimumSize(320, 2 * 24 + 4);
    w->body()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->resize(400, 200);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    TestFrame *f = w->frame(0);
    f->e_sum->setFocus();
    f->e_sum->setText(QStringLiteral("5"));
    msg->answerCancel();
    sub->showMaximized();
    QApplication::processEvents();
    // A second message would mean that the focus change during hiding was also taken for leaving
    // the row.
    EXPECT_EQ(msg->count(), 1) << msg->texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(f->e_sum->text(), QStringLiteral("5"));
    EXPECT_TRUE(stored().isEmpty());
}
