/*
 * Works the cash-balance and holdings entry windows through focus moves, key presses and button
 * handlers, then compares the TRD and HVSTOCK tables and the shown messages with fixed
 * expectations. The fixture adds two securities companies and turns foreign trades on. A test
 * shows a window, fills fields of a row frame and moves the focus to the frame below, and leaving
 * the row is what stores it. Answers for an input box come from a callback that has to be
 * installed before the button handler runs.
 */
#include "support/test_env.h"
#include "widget_support/real_message_boxes.h"

#include "entry_window_support.h"

#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_fr_cashblnc.h"
#include "entry/VELMO_fr_hvstock.h"
#include "entry/VELMO_hvstock.h"
#include "widgets/entry_fields.h"
#include "entry/start_date_box.h"

namespace {
class BalanceWindows : public ProgramFolderTest {
protected:
    // As a fixture member this outlives TearDown, so a test may assign cfg_overtrdf itself and the
    // value from before the test still comes back.
    ForeignTradesSetting foreignTrades_{"1"};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('A','A証券','1')"));
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('B','B証券','2')"));
    }
    void TearDown() override
    {
        // The backend is installed through a free function, not held by the fixture, so the
        // callback of one test would otherwise still answer boxes in the next.
        setInputBoxBackend({});
        ProgramFolderTest::TearDown();
    }
};
} // namespace

TEST_F(BalanceWindows, CashBalanceSettingsAreWrittenByTheirKey)
{
    Tf_cashblnc w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    auto *company = field<MasterCombo>(row, "cb_scrtycocd");
    auto *currency = field<MasterCombo>(row, "cb_crncycd");
    auto *date = field<DateEdit>(row, "e_trddt");
    auto *balance = field<TNumericEdit>(row, "ne_cashblnc");
    auto *below = field<QWidget>(w.frameAt(1), "cb_scrtycocd");
    // The column order here is the order of the parts in each expected string, where ~ stands for
    // NULL. TRDCNT is 0 for a balance setting.
    const QString stored = QStringLiteral("SELECT SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC,TRDKINDCD,STATCD FROM TRD "
                                          "ORDER BY SCRTYCOCD,TRDDT");
    struct Step {
        const char *name;
        std::function<void()> edit;
        QStringList expected;
    };
    // The steps share one window and one table, so each starts from what the step before left
    // behind. Reordering them changes the expected rows.
    const Step steps[] = {
        {"new setting, yen with more decimals than shown",
         [&] {
             company->setText(QStringLiteral("A"));
             currency->setText(QStringLiteral("1"));
             date->setText(QStringLiteral("20240101"));
             balance->SetText(QStringLiteral("1234.567"));
         },
         {QStringLiteral("A|1|20240101|0|1234.567|~|~")}},
        {"unchanged re-save overwrites a change behind its back",
         [&] { sql(QStringLiteral("UPDATE TRD SET CASHBLNC=5")); },
         {QStringLiteral("A|1|20240101|0|1234.567|~|~")}},
        {"date change moves the setting",
         [&] { date->setText(QStringLiteral("20240201")); },
         {QStringLiteral("A|1|20240201|0|1234.567|~|~")}},
        {"key typed onto an existing setting overwrites its balance",
         [&] {
             // The row for B is inserted while the window is already open, and then A's row is
             // given the same key. One row must remain: the balance 99 is replaced and the old key
             // of A is gone.
             sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('B','1','20240301',0,99)"));
             company->setText(QStringLiteral("B"));
             date->setText(QStringLiteral("20240301"));
         },
         {QStringLiteral("B|1|20240301|0|1234.567|~|~")}},
    };
    for (const Step &s : steps) {
        // The focus has to be inside the row before the edit, because the row is committed by
        // leaving it for the second frame.
        company->setFocus();
        s.edit();
        below->setFocus();
        EXPECT_EQ(rows(stored), s.expected) << s.name;
    }
    // A typed code is shown as code and name. The balance shows 1,235 while the table holds
    // 1234.567, so the display must not be the source of a save.
    EXPECT_EQ(company->currentText(), QStringLiteral("B:B証券"));
    EXPECT_EQ(balance->GetText(), QStringLiteral("1,235"));
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(BalanceWindows, CashBalanceButtonWithABadDateRunsNothing)
{
    // The stored balance 7 does not fit the settlement sum 100, which makes it a marker: 7 means
    // no recalculation ran, 100 means it did.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC) VALUES "
                       "('A','1','20240105',1,'32',100,7)"));
    Tf_cashblnc w;
    showActive(w);
    // 20240231 has eight digits but names no day of the calendar, so a check of the length alone
    // would let it through. Returning true stands for OK in the box.
    setInputBoxBackend([](const QString &, const QString &, QString *text) {
        *text = QStringLiteral("20240231");
        return true;
    });
    w.tbtn_upd_cashblncClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CASHBLNC FROM TRD")), QStringLiteral("7"));
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("日付の入力に誤りがあります。")});
    // A good date recomputes and reports.
    setInputBoxBackend([](const QString &, const QString &, QString *text) {
        *text = QString();
        return true;
    });
    msg->clear();
    w.tbtn_upd_cashblncClick();
    // With no earlier balance to build on, the one trade gives 0 + 100 = 100.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CASHBLNC FROM TRD")), QStringLiteral("100"));
    EXPECT_EQ(msg->count(), 1);
}

TEST_F(BalanceWindows, AfterTheDateMessageEnterLeavesTheDateAgain)
{
    // The fixed clock supplies the year for dates typed as month and day: 0520 becomes 20240520.
    // 0230 fails even though 2024 is a leap year.
    setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    Tf_cashblnc w;
    showActive(w);
    auto *date = field<DateEdit>(w.frameAt(0), "e_trddt");
    // The texts of the message boxes are read from this object in this test, not from `msg`.
    RealMessageBoxes boxes;
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("0230"));
    QTest::keyClick(date, Qt::Key_Return);
    // Runs the event loop for a moment, so that pending focus changes are done before the focus is
    // checked.
    QTest::qWait(30);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("日付の入力に誤りがあります。")});
    EXPECT_EQ(QApplication::focusWidget(), date);
    // Selects the refused text, so the next digits replace it instead of being added to it.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("0520"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("20240520"));
    EXPECT_EQ(QApplication::focusWidget(), field<QWidget>(w.frameAt(0), "ne_cashblnc"));
    // Still one message: the second Enter accepted the date and moved on.
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(BalanceWindows, HoldingKeepsEveryDecimalOfItsUnitCost)
{
    setNow(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
    Tf_hvstock w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    field<QWidget>(row, "cb_brandcd")->setFocus();
    field<MasterCombo>(row, "cb_crncycd")->setText(QStringLiteral("1"));
    field<MasterCombo>(row, "cb_brandcd")->setText(QStringLiteral("7203"));
    field<TNumericEdit>(row, "ne_rststocks")->SetText(QStringLiteral("100"));
    field<TNumericEdit>(row, "ne_getunitp")->SetText(QStringLiteral("1050.005"));
    field<QWidget>(w.frameAt(1), "cb_brandcd")->setFocus();
    // Three decimals survive the save. The last column was never typed; it equals the fixed
    // current date.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM HVSTOCK")), QStringList{QStringLiteral("1|7203|100|1050.005|20240701")});
}

TEST_F(BalanceWindows, WithoutForeignTradesTheCurrencyIsFilledIn)
{
    // Set before the windows are built, as the currency field is expected to be disabled once they
    // are shown.
    cfg_overtrdf = QStringLiteral("0");
    Tf_cashblnc cash;
    showActive(cash);
    RowFrame *row = cash.frameAt(0);
    EXPECT_FALSE(field<QWidget>(row, "cb_crncycd")->isEnabled());
    field<MasterCombo>(row, "cb_scrtycocd")->setFocus();
    field<MasterCombo>(row, "cb_scrtycocd")->setText(QStringLiteral("A"));
    field<QWidget>(row, "e_trddt")->setFocus();
    EXPECT_EQ(field<MasterCombo>(row, "cb_crncycd")->currentText(), QStringLiteral("1:円"));
    // Closing asks about the incomplete row; OK discards it.
    cash.close();
    // Only the company was entered by the test; date and balance were not, so the row cannot be
    // stored as it is.
    EXPECT_EQ(msg->count(), 1);
    EXPECT_FALSE(cash.isVisible());
    msg->clear();

    // A currency alone does not make a row: leaving it writes nothing and asks nothing.
    Tf_hvstock holdings;
    showActive(holdings);
    row = holdings.frameAt(0);
    field<QWidget>(row, "cb_brandcd")->setFocus();
    EXPECT_EQ(field<MasterCombo>(row, "cb_crncycd")->currentText(), QStringLiteral("1:円"));
    field<QWidget>(holdings.frameAt(1), "cb_brandcd")->setFocus();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HVSTOCK")), QStringLiteral("0"));
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(BalanceWindows, DeletingASettingLeavesTheTradesOfThatDay)
{
    // The setting and the trade share company, currency and date. Only TRDCNT, 0 against 1, tells
    // them apart, so a delete without it would remove both.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('A','1','20240101',0,500)"));
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,CASHBLNC) VALUES "
                       "('A','1','20240101',1,'32',600)"));
    Tf_cashblnc w;
    showActive(w);
    // The row to delete is the one holding the focus.
    field<QWidget>(w.frameAt(0), "e_trddt")->setFocus();
    w.deleteRow(); // OK to the question
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("現在カーソルがある行のデータを削除します。\nよろしいですか？")});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDCNT,CASHBLNC FROM TRD")), QStringList{QStringLiteral("1|600")});
    EXPECT_TRUE(field<QLineEdit>(w.frameAt(0), "e_trddt")->text().isEmpty());
}
