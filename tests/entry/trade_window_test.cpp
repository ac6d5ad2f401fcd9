/*
 * Runs the trade window Tf_trd against a test database: filters and paging, entry of a row,
 * calculated amounts, refusals, and the recalculation of cash balances and holdings on closing.
 * Focus moves carry the control flow: leaving a field completes or checks it, and leaving a row
 * inserts or updates the record. The later tests cover TrdRewriteGuard, which commits the open row
 * before other code rewrites TRD and reloads the page when it ends. The fixture fixes the clock
 * and replaces the application shell, so the default year, the status texts and the client size
 * are known values.
 */
#include "support/test_env.h"
#include "widget_support/real_message_boxes.h"

#include "core/VELMO_dm.h"
#include "core/app_shell.h"
#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "entry/VELMO_fr_trd.h"
#include "entry/VELMO_tgl.h"
#include "entry/VELMO_trd.h"
#include "widgets/entry_fields.h"
#include "entry/trd_rewrite_guard.h"
#include "engine/cash_balances.h"
#include "platform/confirm_dialog.h"

#include "ui_VELMO_fr_trd.h"
#include "ui_VELMO_trd.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

// Tests share the global f_trd, which open() or the test itself sets and TearDown deletes.
class TradeWindow : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The clock decides the default filter year, 2024, and the year put in front of dates
        // typed as month and day.
        setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        cfg_overtrdf = QStringLiteral("1");
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('1','テスト証券','1')"));
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('2','第二証券','2')"));
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ自動車',NULL)"));
        // Status texts are collected in order for the closing test. The 800 by 600 client size is
        // what a maximised window saves as its own size.
        installAppShell({[this](int, const QString &text) { status << text; }, [] { return QSize(800, 600); }});
    }
    void TearDown() override
    {
        // The window goes first, while the shell callbacks and the base fixture are still in
        // place. If it is already gone, deleting a null pointer does nothing.
        delete f_trd.data();
        installAppShell({});
        ProgramFolderTest::TearDown();
    }
    // Stores a finished trade past the window: 100 shares at 1000 make 100000, plus charges of 100
    // and 5 make 100105. The amounts stay those of a purchase even when `kind` is a sale.
    void trade(const QString &date, int cnt, const QString &kind = QStringLiteral("11"),
               const QString &crncy = QStringLiteral("1"))
    {
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                           "CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,STATCD) VALUES ('1','%1','%2',%3,'%4','7203','トヨタ自動車',"
                           "100,1000,100000,100,5,100105,'19')")
                .arg(crncy, date)
                .arg(cnt)
                .arg(kind));
    }
    // The body height decides how many row frames the window makes: 84 pixels for each and 4 over,
    // so 3 frames need 256. Waiting for activation matters because the tests depend on focus
    // changes.
    Tf_trd *open(int frames = 3)
    {
        f_trd = new Tf_trd;
        f_trd->body()->setFixedHeight(frames * 84 + 4);
        f_trd->show();
        QApplication::setActiveWindow(f_trd);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f_trd));
        return f_trd;
    }
    // `slot` counts the visible rows from the top, so the record behind it changes with the scroll
    // position.
    Ui::Tfr_trd &row(int slot) { return *f_trd->frame(slot)->ui(); }
    // Types into a field the way a user does: focus, select all, keys.
    void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        auto *c = qobject_cast<QComboBox *>(w);
        QLineEdit *e = c ? c->lineEdit() : static_cast<QLineEdit *>(w);
        e->selectAll();
        // Sending an empty string would press no key and keep the old text; Backspace deletes the
        // selection.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }
    QStringList status;
};

TEST_F(TradeWindow, OpensOnTheYearsLastTradeWithTheFilterDefaults)
{
    trade(QStringLiteral("20230105"), 1);
    trade(QStringLiteral("20240105"), 1);
    trade(QStringLiteral("20240106"), 1);
    trade(QStringLiteral("20240107"), 0);    // cash-balance row: not listed
    trade(QStringLiteral("20240107"), 9999); // exchange leg: listed
    Tf_trd *w = open();
    Ui::Tf_trd &u = *w->ui();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("株式売買"));
    EXPECT_EQ(u.cb_trdyear->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(u.cb_scrtycocd->currentText(), QStringLiteral("1:テスト証券"));
    EXPECT_EQ(u.cb_crncycd->currentText(), QStringLiteral("1:円"));
    EXPECT_EQ(QApplication::focusWidget(), u.cb_trdyear);
    // Three trades of 2024 are listed, giving positions 0 to 2. The window opens at the last, so
    // slot 0 shows trade 9999 and slot 1 is already blank.
    EXPECT_EQ(w->scrollBar()->maximum(), 2);
    EXPECT_EQ(row(0).e_trddt->text(), QStringLiteral("20240107"));
    EXPECT_EQ(row(0).ne_trdcnt->GetText(), QStringLiteral("9999"));
    EXPECT_EQ(row(1).e_trddt->text(), QString());
    // Blank rows carry the filter's company and currency; yen rows hide the rate.
    EXPECT_EQ(w->frame(1)->shownKey(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QString(), QString()}));
    EXPECT_TRUE(row(1).ne_exchngrate->isHidden());
    EXPECT_EQ(row(0).ne_cntrctsum->GetText(), QStringLiteral("100,000"));
    // Commission and tax together: 100 + 5.
    EXPECT_EQ(row(0).ne_chrgttl->GetText(), QStringLiteral("105"));
    EXPECT_EQ(row(0).cb_trdkindcd->currentText(), QStringLiteral("11:買付"));
    // The year list runs from the first trade's year to this year.
    u.cb_trdyear->showPopup();
    // Opening the popup brings the list up to date, here with 2023 and 2024.
    EXPECT_EQ(u.cb_trdyear->count(), 2);
    EXPECT_EQ(u.cb_trdyear->itemText(0), QStringLiteral("2023"));
    u.cb_trdyear->hidePopup();
}

TEST_F(TradeWindow, FiltersSelectTheRowsAndAWildcardYearListsNothing)
{
    trade(QStringLiteral("20240105"), 1, QStringLiteral("11"));
    trade(QStringLiteral("20240106"), 1, QStringLiteral("21"));
    trade(QStringLiteral("20240106"), 2, QStringLiteral("11"), QStringLiteral("2"));
    Tf_trd *w = open(3);
    Ui::Tf_trd &u = *w->ui();
    // "%" and "_" are wildcards in an SQL LIKE. Typed as part of a year they must list nothing,
    // not the trades of 2024.
    struct Case {
        const char *year, *crncy, *kind;
        int count;
        bool yen;
    } cases[] = {{"2024", "1", "", 2, true}, {"2024", "1", "21", 1, true}, {"2024", "2", "", 1, false},
                 {"20%", "1", "", 0, true},  {"202_", "1", "", 0, true},   {"2023", "1", "", 0, true}};
    for (const Case &c : cases) {
        // Moves out of the year field, where the case before ended, ahead of changing the other
        // filters.
        u.cb_trdkindcd->setFocus();
        type(u.cb_crncycd, QLatin1String(c.crncy));
        type(u.cb_trdkindcd, QLatin1String(c.kind));
        // Backspace in a field that is already empty changes no text, so the change signal is sent
        // by hand for a blank kind.
        if (!*c.kind)
            Q_EMIT u.cb_trdkindcd->userChanged();
        // The year is typed last and keeps the focus, so the rows counted below have to follow the
        // text without waiting for an exit.
        type(u.cb_trdyear, QLatin1String(c.year));
        int shown = 0;
        // Blank rows have no date, which is how they are told from listed trades.
        for (int i = 0; i < w->frameCount(); ++i)
            shown += row(i).e_trddt->text().isEmpty() ? 0 : 1;
        EXPECT_EQ(shown, c.count) << c.year << "/" << c.crncy << "/" << c.kind;
        // Slot 2 is blank in all the cases, so this checks that even empty rows follow the
        // currency: yen has no rate and whole prices, dollars have a rate and two decimals.
        EXPECT_EQ(row(2).ne_exchngrate->isHidden(), c.yen) << c.crncy;
        EXPECT_EQ(row(2).ne_unitp->DecimalPlace(), c.yen ? 0 : 2);
    }
    EXPECT_EQ(msg->count(), 0);
    // An unknown company is refused when the filter is left.
    type(u.cb_scrtycocd, QStringLiteral("9"));
    u.cb_trdyear->setFocus();
    EXPECT_EQ(msg->last(), QStringLiteral("証券会社の入力に誤りがあります。"));
    EXPECT_EQ(QApplication::focusWidget(), u.cb_scrtycocd);
}

TEST_F(TradeWindow, EmptyTableAndTheHeaderEnterChain)
{
    Tf_trd *w = open();
    Ui::Tf_trd &u = *w->ui();
    u.cb_trdyear->showPopup();
    // No trades means no years to offer, yet the field itself still shows the year of the clock.
    EXPECT_EQ(u.cb_trdyear->count(), 0);
    u.cb_trdyear->hidePopup();
    EXPECT_EQ(u.cb_trdyear->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w->scrollBar()->maximum(), 0);
    // year -> company -> currency -> brand -> kind -> year
    QWidget *order[] = {u.cb_trdyear, u.cb_scrtycocd, u.cb_crncycd, u.cb_brandcd, u.cb_trdkindcd, u.cb_trdyear};
    u.cb_trdyear->setFocus();
    for (int i = 1; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    // An empty year stays put.
    type(u.cb_trdyear, QString());
    QTest::keyClick(u.cb_trdyear, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), u.cb_trdyear);
}

TEST_F(TradeWindow, ForeignTradesSwitchedOffKeepsTheFirstCurrency)
{
    // Has to come before open(), since SetUp has switched foreign trades on.
    cfg_overtrdf = QStringLiteral("0");
    Tf_trd *w = open();
    EXPECT_FALSE(w->ui()->cb_crncycd->isEnabled());
    EXPECT_EQ(w->ui()->cb_crncycd->currentText(), QStringLiteral("1:円"));
    EXPECT_TRUE(w->ui()->l_exchngrate->isHidden());
}

TEST_F(TradeWindow, EnteringASaleFillsTheRowAndInsertsIt)
{
    // A cash-balance row with number 0. It is not listed, but it counts when the first trade of
    // the day is numbered.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('1','1','20240315',0,500000)"));
    open();
    Ui::Tfr_trd &r = row(0);
    type(r.e_trddt, QStringLiteral("0315")); // month and day of the filter year
    QTest::keyClick(r.e_trddt, Qt::Key_Return);
    EXPECT_EQ(r.e_trddt->text(), QStringLiteral("20240315"));
    EXPECT_EQ(r.ne_trdcnt->GetText(), QStringLiteral("1")); // the balance row 0 counts
    EXPECT_EQ(QApplication::focusWidget(), r.cb_brandcd);
    type(r.cb_brandcd, QStringLiteral("7203"));
    QTest::keyClick(r.cb_brandcd, Qt::Key_Return);
    EXPECT_EQ(r.e_brandnm->text(), QStringLiteral("トヨタ自動車"));
    EXPECT_EQ(QApplication::focusWidget(), r.cb_trdkindcd); // past the filled name
    type(r.cb_trdkindcd, QStringLiteral("21"));
    QTest::keyClick(r.cb_trdkindcd, Qt::Key_Return);
    EXPECT_EQ(r.cb_trdkindcd->currentText(), QStringLiteral("21:売付"));
    // Three weekdays after Friday 15 March, with the weekend skipped: Monday 18, Tuesday 19,
    // Wednesday 20.
    EXPECT_EQ(r.e_dlvrydt->text(), QStringLiteral("20240320")); // a Friday settles on Wednesday
    type(r.cb_kpkindcd, QStringLiteral("5"));
    QTest::keyClick(r.cb_kpkindcd, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), r.ne_stocks); // no rate for yen
    type(r.ne_stocks, QStringLiteral("100"));
    type(r.ne_unitp, QStringLiteral("1000"));
    type(r.ne_chrg, QStringLiteral("1000"));
    // Leaving the commission works out the tax, 5% of 1000 = 50. A sale takes the charges off:
    // 100,000 - 1,050 = 98,950.
    r.ne_chrgt->setFocus();
    EXPECT_EQ(r.ne_cntrctsum->GetText(), QStringLiteral("100,000"));
    EXPECT_EQ(r.ne_chrgt->Value(), 50);
    EXPECT_EQ(r.ne_chrgttl->GetText(), QStringLiteral("1,050"));
    EXPECT_EQ(r.ne_dlvrysum->GetText(), QStringLiteral("98,950"));
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
    // Leaving the row inserts it, pending for the holdings, rate 1 for yen.
    row(1).e_trddt->setFocus();
    // The condition on TRDCNT keeps the balance row 0 out of the result.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,DLVRYDT,"
                                  "KPKINDCD,EXCHNGRATE,STATCD FROM TRD WHERE TRDCNT=1")),
              QStringList{QStringLiteral("21|7203|トヨタ自動車|100|1000|100000|1000|50|98950|20240320|5|1|00")});
    // An UPDATE leaves STATCD and writes the row's values.
    sql(QStringLiteral("UPDATE TRD SET STATCD='29' WHERE TRDCNT=1"));
    type(r.e_memo, QStringLiteral("memo"));
    row(1).e_trddt->setFocus();
    EXPECT_EQ(rows(QStringLiteral("SELECT MEMO,STATCD FROM TRD WHERE TRDCNT=1")), QStringList{QStringLiteral("memo|29")});
}

// The tax is worked out when the commission is left, after the tax field
// has taken the focus: the number typed there replaces it.
TEST_F(TradeWindow, TaxTypedAfterTabbingFromTheCommissionReplacesTheWorkedOutTax)
{
    open();
    Ui::Tfr_trd &r = row(0);
    type(r.ne_chrg, QStringLiteral("500"));
    QTest::keyClick(r.ne_chrg, Qt::Key_Tab);
    // An assertion that stops the test, because the keys below are meant for this field alone.
    ASSERT_EQ(QApplication::focusWidget(), r.ne_chrgt);
    // 5% of 500. The tax must be selected as a whole, or the typed digits would be added to it
    // rather than replace it.
    EXPECT_EQ(r.ne_chrgt->selectedText(), QStringLiteral("25"));
    QTest::keyClicks(r.ne_chrgt, QStringLiteral("50"));
    QTest::keyClick(r.ne_chrgt, Qt::Key_Tab);
    // Leaving the tax field must not work the tax out again; the total follows the typed figure,
    // 500 + 50.
    EXPECT_EQ(r.ne_chrgt->Value(), 50);
    EXPECT_EQ(r.ne_chrgttl->GetText(), QStringLiteral("550"));
}

TEST_F(TradeWindow, BrandIsRegisteredOnlyAfterAnInsertAndDollarRowsKeepAnEmptyRate)
{
    Tf_trd *w = open();
    // The currency filter carries over to blank rows, which turns slot 0 into a dollar row before
    // anything is typed in it.
    type(w->ui()->cb_crncycd, QStringLiteral("2"));
    Ui::Tfr_trd &r = row(0);
    EXPECT_FALSE(r.ne_exchngrate->isHidden());
    type(r.e_trddt, QStringLiteral("20240610"));
    type(r.cb_brandcd, QStringLiteral("AAPL"));
    // BRAND has no AAPL, so nothing fills the name and it is typed by hand.
    type(r.e_brandnm, QStringLiteral("Apple"));
    type(r.ne_unitp, QStringLiteral("190.256"));
    row(1).e_trddt->setFocus();
    EXPECT_EQ(rows(QStringLiteral("SELECT EXCHNGRATE,UNITP FROM TRD")), QStringList{QStringLiteral("~|190.26")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDNM FROM BRAND WHERE CRNCYCD='2' AND BRANDCD='AAPL'")),
              QStringLiteral("Apple"));
    // Saving the stored row again (an UPDATE) leaves the registry alone.
    type(r.e_brandnm, QStringLiteral("Apple Inc."));
    // The first save stored this row, so leaving it again updates the trade. The registry keeps
    // "Apple", not "Apple Inc.".
    row(1).e_trddt->setFocus();
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDNM FROM BRAND WHERE CRNCYCD='2' AND BRANDCD='AAPL'")),
              QStringLiteral("Apple"));
}

TEST_F(TradeWindow, ChoosingAChargeKindFillsTheCharges)
{
    sql(QStringLiteral("INSERT INTO TRDCHRG VALUES ('1','1','1',1,0,100000,100,5,'1',0,0,0,NULL)"));
    open();
    Ui::Tfr_trd &r = row(0);
    // Date, kind, shares and price come first, so the contract of 50 * 1000 = 50,000 is there when
    // the charge kind is chosen.
    type(r.e_trddt, QStringLiteral("20240610"));
    type(r.cb_trdkindcd, QStringLiteral("11"));
    type(r.ne_stocks, QStringLiteral("50"));
    type(r.ne_unitp, QStringLiteral("1000"));
    r.cb_chrgkindcd->setFocus();
    r.cb_chrgkindcd->setCurrentIndex(0);
    // Setting the index from code does not emit textActivated, which Qt sends for a user's choice,
    // so the test emits it.
    Q_EMIT r.cb_chrgkindcd->textActivated(r.cb_chrgkindcd->currentText());
    EXPECT_EQ(r.ne_chrg->GetText(), QStringLiteral("100"));
    EXPECT_EQ(r.ne_chrgt->GetText(), QStringLiteral("5"));
    EXPECT_EQ(r.ne_chrgttl->GetText(), QStringLiteral("105"));
    // A purchase adds the charges: 50,000 + 100 + 5.
    EXPECT_EQ(r.ne_dlvrysum->GetText(), QStringLiteral("50,105"));
}

TEST_F(TradeWindow, LeavingAKindFieldCompletesTheTypedCode)
{
    open();
    Ui::Tfr_trd &r = row(0);
    type(r.e_trddt, QStringLiteral("20240610"));
    type(r.cb_kpkindcd, QStringLiteral("5"));
    // Typing here also moves the focus out of cb_kpkindcd, which is what completes that field.
    type(r.cb_chrgkindcd, QStringLiteral("2"));
    EXPECT_EQ(r.cb_kpkindcd->currentText(), QStringLiteral("5:特定"));
    r.ne_chrg->setFocus();
    EXPECT_EQ(r.cb_chrgkindcd->currentText(), QStringLiteral("2:１日"));
    row(1).e_trddt->setFocus();
    // The list text "5:特定" is for display; the record gets the bare code.
    EXPECT_EQ(scalar(QStringLiteral("SELECT KPKINDCD FROM TRD")), QStringLiteral("5"));
}

TEST_F(TradeWindow, BadDateAndTradeNumbersAreRefused)
{
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT) VALUES ('1','1','20240611',9998)"));
    Tf_trd *w = open();
    Ui::Tfr_trd &r = row(1); // row 0 shows the stored trade
    type(r.e_trddt, QStringLiteral("0230"));
    r.cb_brandcd->setFocus();
    EXPECT_EQ(msg->last(), QStringLiteral("日付の入力に誤りがあります。"));
    EXPECT_EQ(QApplication::focusWidget(), r.e_trddt);
    // The year is put in front before the date is checked, so the refused text stays as the full
    // eight digits.
    EXPECT_EQ(r.e_trddt->text(), QStringLiteral("20240230"));
    // A full day gives no number: the field stays empty.
    type(r.e_trddt, QStringLiteral("20240611"));
    r.cb_brandcd->setFocus();
    EXPECT_TRUE(msg->last().contains(QStringLiteral("9998")));
    EXPECT_EQ(r.ne_trdcnt->GetText(), QString());
    // 0 would merge the trade into the day's cash-balance row.
    type(r.ne_trdcnt, QStringLiteral("0"));
    // Drops the earlier messages, so the one read below comes from the commit.
    msg->clear();
    EXPECT_FALSE(w->CommitRow());
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("Noの入力に誤りがあります。")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("1"));
}

TEST_F(TradeWindow, AfterTheDateMessageTheDateIsLeftAgainAndTheEnterChainGoesOn)
{
    // The real box, closed with Enter, then the keys of the user.
    open();
    Ui::Tfr_trd &r = row(0);
    RealMessageBoxes boxes;
    r.e_trddt->setFocus();
    QTest::keyClicks(r.e_trddt, QStringLiteral("0230"));
    QTest::keyClick(r.e_trddt, Qt::Key_Tab);
    // Gives the event loop time to show and close the box and to put the focus back in the date.
    QTest::qWait(30);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("日付の入力に誤りがあります。")});
    EXPECT_EQ(QApplication::focusWidget(), r.e_trddt);
    // Selects the refused date, so the new digits replace it and are not added to its eight.
    QTest::keyClick(r.e_trddt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(r.e_trddt, QStringLiteral("0520"));
    QTest::keyClick(r.e_trddt, Qt::Key_Tab);
    EXPECT_EQ(r.e_trddt->text(), QStringLiteral("20240520"));
    EXPECT_EQ(r.ne_trdcnt->GetText(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), r.ne_trdcnt);
    QTest::keyClick(r.ne_trdcnt, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), r.cb_brandcd);
    // Still one message: leaving the corrected date raised no second one.
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(TradeWindow, AfterAModalWindowClosesTheDateIsLeftAsBefore)
{
    // Offscreen, as on X without a window manager, nothing gives the
    // activation back when a modal window closes: the keys typed then must
    // still leave the field and run its exit.
    open();
    Ui::Tfr_trd &r = row(0);
    type(r.e_trddt, QStringLiteral("0520"));
    Tf_tgl gains(f_trd);
    // Set up before showModal(), which does not return until the window closes; the key has to
    // come from inside its event loop.
    QTimer::singleShot(30, &gains, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    gains.showModal();
    QTest::qWait(30);
    // The date typed before the modal window opened has not been left yet. This Tab must fill in
    // the year and fetch the number.
    QTest::keyClick(r.e_trddt, Qt::Key_Tab);
    EXPECT_EQ(r.e_trddt->text(), QStringLiteral("20240520"));
    EXPECT_EQ(r.ne_trdcnt->GetText(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), r.ne_trdcnt);
}

TEST_F(TradeWindow, CloseRecalculatesCashThenHoldingsUnlessRefused)
{
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('1','1','20240301',0,500000)"));
    Tf_trd *w = open();
    type(row(0).e_trddt, QStringLiteral("20240305")); // the number comes, the rest is missing
    // Moving here leaves the date and brings a number; clearing it makes the row one that cannot
    // be saved.
    type(row(0).ne_trdcnt, QString());
    msg->answerCancel();
    w->close();
    // Cancel keeps the window open, and neither recalculation has reported a status.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(status.isEmpty());
    // A complete row is saved, then both recalculations run in order.
    type(row(0).ne_trdcnt, QStringLiteral("1"));
    type(row(0).cb_brandcd, QStringLiteral("7203")); // fills the name, goes on to the kind
    type(row(0).cb_trdkindcd, QStringLiteral("11"));
    type(row(0).ne_stocks, QStringLiteral("100"));
    type(row(0).ne_unitp, QStringLiteral("1000"));
    type(row(0).ne_chrg, QStringLiteral("0"));
    // Leaves the commission so the charges are settled. With no charges the balance becomes
    // 500,000 - 100,000 = 400,000.
    row(0).ne_chrgt->setFocus();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Each recalculation shows its text and then blanks it: cash balances first, holdings second.
    EXPECT_EQ(status, (QStringList{QStringLiteral("残高更新中"), QString(), QStringLiteral("持ち株更新中"), QString()}));
    // The row goes in with STATCD 00; the 19 shows that the holdings run has dealt with it.
    EXPECT_EQ(rows(QStringLiteral("SELECT CASHBLNC,STATCD FROM TRD WHERE TRDCNT=1")),
              QStringList{QStringLiteral("400000|19")});
}

TEST_F(TradeWindow, ClosingMaximisedSavesTheClientSize)
{
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    f_trd = new Tf_trd;
    QMdiSubWindow *sub = area.addSubWindow(f_trd);
    sub->showMaximized();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    EXPECT_GT(f_trd->frameCount(), 0);
    sub->close();
    // The size the shell callback reports, not the 700 by 500 of the MDI area.
    EXPECT_EQ(ini_trd_width, 800);
    EXPECT_EQ(ini_trd_height, 600);
    // Not maximised: the frame's own geometry.
    f_trd = new Tf_trd;
    sub = area.addSubWindow(f_trd);
    sub->setGeometry(10, 20, 500, 400);
    sub->show();
    sub->close();
    EXPECT_EQ(QRect(ini_trd_left, ini_trd_top, ini_trd_width, ini_trd_height), QRect(10, 20, 500, 400));
}

TEST_F(TradeWindow, CancelButtonRestoresTheStoredRow)
{
    trade(QStringLiteral("20240105"), 1);
    Tf_trd *w = open();
    w->scrollBar()->setValue(0);
    type(row(0).e_memo, QStringLiteral("draft"));
    msg->answerOk();
    // One question is asked, and OK throws the draft away by showing the stored record again.
    w->tbtn_cancelClick();
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(row(0).e_memo->text(), QString());
    EXPECT_EQ(row(0).e_trddt->text(), QStringLiteral("20240105"));
}

TEST_F(TradeWindow, RewriteGuardCommitsTheRowAndReloadsThePage)
{
    trade(QStringLiteral("20240105"), 1);
    Tf_trd *w = open();
    w->scrollBar()->setValue(0);
    type(row(1).e_trddt, QStringLiteral("20240106")); // an incomplete row (no number: day... gets 1)
    type(row(1).ne_trdcnt, QString());
    msg->answerCancel();
    {
        TrdRewriteGuard guard;
        // The constructor tries to commit the open row. Without a number it is refused, and after
        // Cancel the guard reports failure.
        EXPECT_FALSE(guard.ok());
    }
    // A failed guard must leave the page alone, or the half-typed row would be lost.
    EXPECT_EQ(row(1).e_trddt->text(), QStringLiteral("20240106"));
    type(row(1).ne_trdcnt, QStringLiteral("1"));
    {
        TrdRewriteGuard guard;
        EXPECT_TRUE(guard.ok());
        // Runs while the guard is alive. The typed row has been inserted by then, so the UPDATE
        // reaches both records; the end of the scope reloads the page.
        sql(QStringLiteral("UPDATE TRD SET CASHBLNC=12345"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("2"));
    EXPECT_EQ(row(1).ne_cashblnc->GetText(), QStringLiteral("12,345"));
}

TEST_F(TradeWindow, RewriteGuardReloadsAMinimisedWindow)
{
    // A minimised child is hidden: its rows must still show the recomputed
    // values afterwards, or leaving a row would write the old ones back.
    trade(QStringLiteral("20240105"), 1);
    QMdiArea area;
    area.resize(900, 700);
    f_trd = new Tf_trd;
    QMdiSubWindow *sub = area.addSubWindow(f_trd);
    sub->resize(700, 500);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    sub->show();
    ASSERT_GT(f_trd->frameCount(), 0);
    sub->showMinimized();
    QApplication::processEvents();
    // Makes sure the window really is hidden, since a visible one would not test this case.
    ASSERT_FALSE(f_trd->isVisible());
    {
        TrdRewriteGuard guard;
        ASSERT_TRUE(guard.ok());
        sql(QStringLiteral("UPDATE TRD SET CASHBLNC=12345"));
    }
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(row(0).e_trddt->text(), QStringLiteral("20240105"));
    EXPECT_EQ(row(0).ne_cashblnc->GetText(), QStringLiteral("12,345"));
}

TEST_F(TradeWindow, RewriteGuardCommitsFromAnotherActiveWindow)
{
    Tf_trd *w = open();
    type(row(0).e_trddt, QStringLiteral("20240106"));
    type(row(0).cb_brandcd, QStringLiteral("7203")); // the number came with the date
    QWidget dialog;                                  // the exchange dialog, say
    dialog.show();
    // Another window takes the activation while the brand field of slot 0 still has unsaved input.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    {
        TrdRewriteGuard guard;
        EXPECT_TRUE(guard.ok());
    }
    // The name was not typed. Its presence shows that the exit of the brand field ran before the
    // insert.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,TRDCNT,BRANDNM FROM TRD")),
              QStringList{QStringLiteral("20240106|1|トヨタ自動車")});
    // Back in the trade window nothing is saved twice or asked.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(msg->count(), 0);
    EXPECT_FALSE(w->frame(0)->isSelected());
}


TEST_F(TradeWindow, AmountBeingTypedWhenAnotherWindowCommitsIsStoredAsShown)
{
    open();
    type(row(0).e_trddt, QStringLiteral("20240106"));
    type(row(0).cb_brandcd, QStringLiteral("7203"));
    type(row(0).cb_trdkindcd, QStringLiteral("11"));
    type(row(0).ne_stocks, QStringLiteral("100"));
    // Still being typed when the other window takes over: stored as a direct
    // move would store it (the price as shown, the contract from its value).
    type(row(0).ne_unitp, QStringLiteral("2500.6"));
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    {
        TrdRewriteGuard guard;
        EXPECT_TRUE(guard.ok());
    }
    // The price is stored as shown, 2501, but the contract comes from the typed value: 100 *
    // 2500.6 = 250060, not 250100.
    EXPECT_EQ(rows(QStringLiteral("SELECT STOCKS,UNITP,CNTRCTSUM FROM TRD")), QStringList{QStringLiteral("100|2501|250060")});
    EXPECT_EQ(row(0).ne_unitp->GetText(), QStringLiteral("2,501"));
}


// The balance question runs an event loop: the window may reload its page and
// fit its frames to a new size (a maximised window closing) while it is shown.
TEST_F(TradeWindow, ReloadsDuringTheBalanceQuestionLeaveTheRecalculationWhole)
{
    // Each purchase takes 100,105 from the opening 500,000: 399,895 after the 5th, 299,790 after
    // the 10th, down to -100,630 after the 14th.
    const QStringList recomputed{QStringLiteral("20240305|399895"), QStringLiteral("20240310|299790"),
                                 QStringLiteral("20240311|199685"), QStringLiteral("20240312|99580"),
                                 QStringLiteral("20240313|-525"),   QStringLiteral("20240314|-100630")};
    struct Case {
        ConfirmAnswer answer;
        bool closing; // run by the close, else by another window with this one open
        int questions;
    };
    // Yes is asked again for each of the five stored balances that differ; YesToAll answers them
    // all at the first question. The trade of the 5th has no balance yet and raises no question.
    for (const Case &c : {Case{ConfirmAnswer::Yes, true, 5}, Case{ConfirmAnswer::YesToAll, true, 1},
                          Case{ConfirmAnswer::Yes, false, 5}}) {
        SCOPED_TRACE(int(c.answer) * 10 + int(c.closing));
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('1','1','20240301',0,500000)"));
        // Balances stored before the trade of the 5th was entered.
        for (int day = 10; day <= 14; ++day) {
            trade(QStringLiteral("202403%1").arg(day), 1);
            // Leaves out the trade of the 5th, so each balance is 100,105 too high: 399,895 on the
            // 10th where 299,790 is right, and -525 on the 14th.
            sql(QStringLiteral("UPDATE TRD SET CASHBLNC=%1 WHERE TRDDT='202403%2'").arg(500000 - 100105 * (day - 9)).arg(day));
        }
        trade(QStringLiteral("20240305"), 1);
        sql(QStringLiteral("UPDATE TRD SET CASHBLNC=NULL WHERE TRDDT='20240305'"));
        Tf_trd *w = open();
        int questions = 0;
        // Each question scrolls, reloads and resizes to between 2 and 4 frames, then lets pending
        // events run, all while the recalculation is waiting for its answer.
        setConfirmBackend([&](const QString &) {
            ++questions;
            w->scrollBar()->setValue(questions % 3);
            w->DispData();
            w->body()->setFixedHeight((2 + questions % 3) * 84 + 4);
            QApplication::processEvents();
            return c.answer;
        });
        if (c.closing)
            w->close();
        else
            updateCashBalances();
        // The callback refers to locals of this round, so it must be removed before they go out of
        // scope.
        setConfirmBackend({});
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,CASHBLNC FROM TRD WHERE TRDCNT=1 ORDER BY TRDDT")), recomputed);
        if (!c.closing) {
            // The reloads asked for during the run come once it has ended.
            QApplication::processEvents();
            // After five questions the last resize asked for 2 + 5 % 3 = 4 frames.
            EXPECT_EQ(w->frameCount(), 2 + questions % 3);
            w->scrollBar()->setValue(0);
            EXPECT_EQ(row(0).ne_cashblnc->GetText(), QStringLiteral("399,895"));
        }
        // Each round opens its own window, and open() overwrites f_trd without deleting what it
        // held.
        delete f_trd.data();
    }
}
