/*
 * Drives the Tf_prpty window against a small database and checks what it displays and what it
 * stores. AssetWindow seeds one holding, one quote and two cash balances; a test adds its own rows
 * before it constructs the window, because the figures are in place by the time show() returns.
 * Labels and tables are then read back by object name. The later tests also point the global
 * f_fitr at a tax return window, which feeds the tax estimate, and watch how its message box
 * interacts with work queued through whenIdle().
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/busy.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "reports/VELMO_fitr.h"
#include "reports/VELMO_prpty.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace {
// Base data for the tests: 100 shares bought at 2000 and quoted at 2500.5, and a cash balance that
// goes from 50,000 to 60,000. Many expected amounts below follow from these numbers, so a changed
// row here changes them too.
class AssetWindow : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the settings and inserts below, and TearDown() mirrors this
        // by running the base last.
        ProgramFolderTest::SetUp();
        // These three are globals that outlive the test, which is why TearDown() sets them back to
        // zero. The capital is what the balance is measured against; the two rates are percentages
        // used by the tax estimate.
        cfg_capital = 1000000;
        cfg_cttitrate = 15;
        cfg_cttptrate = 5;
        sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM) VALUES ('1','A証券')"));
        sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','7203','トヨタ')"));
        sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES ('1','7203',100,2000)"));
        sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES "
                           "('20240110','1','7203',2500.5,1)"));
        // Two balances of the same company and currency: the later date has to win, so 60,000 is
        // the cash that counts, not 50,000 and not the sum of 110,000.
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES "
                           "('1','1','20240105',1,50000),('1','1','20240301',1,60000)"));
    }
    void TearDown() override
    {
        cfg_capital = cfg_cttitrate = cfg_cttptrate = 0;
        ProgramFolderTest::TearDown();
    }
    // The name must be that of an existing QLabel, since findChild() returns null for an unknown
    // one and the result is used at once.
    static QString text(const Tf_prpty &w, const char *name)
    {
        return w.findChild<QLabel *>(QLatin1String(name))->text();
    }
    // Every cell of the list shows its text whole, and the columns fit beside
    // the scroll bar without a horizontal one.
    static void expectCellsWhole(const QTableWidget *list)
    {
        // what the style leaves of a cell for its text: a margin on either side
        // and the grid line
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 1;
        // Measured with the list's own font, as the width of a text depends on it;
        // horizontalAdvance() gives fractions of a pixel, which the comparison keeps.
        const QFontMetricsF metrics(list->font());
        for (int r = 0; r < list->rowCount(); ++r) {
            for (int c = 0; c < list->columnCount(); ++c) {
                // A cell without an item counts as empty text instead of being dereferenced.
                const QString text = list->item(r, c) ? list->item(r, c)->text() : QString();
                EXPECT_LE(metrics.horizontalAdvance(text), list->columnWidth(c) - margins)
                    << list->objectName().toStdString() << ": " << text.toStdString() << " in a column of "
                    << list->columnWidth(c);
            }
        }
        // A scroll bar of a window that is not shown is never visible, so this check means
        // something only after show() and the pending layout events.
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
    }
};
} // namespace

TEST_F(AssetWindow, ShowsTheValuationAndRecordsTheSnapshot)
{
    // With the base data alone: 100 * 2500.5 = 250,050 in stock, plus 60,000 in cash gives
    // 310,050, and less the capital of 1,000,000 leaves -689,950.
    Tf_prpty w;
    w.show();
    EXPECT_EQ(text(w, "l_year"), QStringLiteral("2024"));
    EXPECT_EQ(text(w, "l_strddt"), QStringLiteral("2024/01/05"));
    EXPECT_EQ(text(w, "l_etrddt"), QStringLiteral("2024/03/01"));
    EXPECT_EQ(text(w, "l_stockp_upd"), QStringLiteral("2024/01/10"));
    // The one quote in the table belongs to the brand in currency '1', so there is no exchange
    // rate date to show and the label stays empty.
    EXPECT_EQ(text(w, "l_exchngrate_upd"), QString());
    EXPECT_EQ(text(w, "l_stock_sum"), QStringLiteral("¥250,050"));
    EXPECT_EQ(text(w, "l_dvd_sum"), QStringLiteral("¥0"));
    EXPECT_EQ(text(w, "l_cash_sum"), QStringLiteral("¥60,000"));
    EXPECT_EQ(text(w, "l_prpty_sum"), QStringLiteral("¥310,050"));
    EXPECT_EQ(text(w, "l_prpty_balance"), QStringLiteral("¥-689,950"));
    auto *stock = w.findChild<QTableWidget *>(QStringLiteral("lv_stock"));
    ASSERT_EQ(stock->rowCount(), 1);
    QStringList cells;
    for (int c = 0; c < stock->columnCount(); ++c)
        cells << stock->item(0, c)->text();
    // The last cell is the unrealised gain: 250,050 less the cost of 100 * 2000 = 50,050. The list
    // shows plain numbers, without the yen sign and separators of the labels.
    EXPECT_EQ(cells, (QStringList{QStringLiteral("トヨタ"), QStringLiteral("100"), QStringLiteral("2500.5"),
                                  QStringLiteral("250050"), QStringLiteral("50050")}));
    EXPECT_EQ(stock->columnWidth(4), 79);
    // Showing the window also writes a snapshot. It is dated by the quote, 2024-01-10, not by the
    // later trade of 2024-03-01, and holds cash and stock value in separate columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRPTY")), QStringList{QStringLiteral("20240110|0|60000|250050|1")});
    // No sale this year: no TGL row, the taxes read 0.
    EXPECT_EQ(text(w, "l_sell_sum"), QString());
    EXPECT_EQ(text(w, "l_tax_sum"), QStringLiteral("¥0"));
}

// Cash in three currencies at a second company: the window keeps its size,
// shows three balances at once and every cell of the cash list whole.
TEST_F(AssetWindow, CashListShowsThreeBalancesWhole)
{
    sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM) VALUES ('2','マネックス証券')"));
    sql(QStringLiteral("INSERT INTO CRNCY (CRNCYCD,CRNCYNM) VALUES ('3','ユーロ')"));
    // Exchange rates are kept in the quote table as well, in rows whose brand code equals the
    // currency code.
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES "
                       "('20240110','2','2',150.12,150.12),('20240110','3','3',162.4,162.4)"));
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('2','1','20240105',0,"
                       "1377525.725),('2','2','20240105',0,5234.56),('2','3','20240105',0,1200.5)"));
    Tf_prpty w;
    w.show();
    QApplication::processEvents();
    // The size is pinned so that room for the longer texts can't be gained by enlarging the
    // window; the holdings test expects the same size.
    EXPECT_EQ(w.size(), QSize(632, 453));
    auto *cash = w.findChild<QTableWidget *>(QStringLiteral("lv_cash"));
    // One row from the base data and three from the second company.
    ASSERT_EQ(cash->rowCount(), 4);
    EXPECT_EQ(cash->item(1, 3)->text(), QStringLiteral("1377525.725"));
    // Foreign cash is converted at the quoted rate and not rounded: 5234.56 * 150.12 =
    // 785812.1472.
    EXPECT_EQ(cash->item(2, 3)->text(), QStringLiteral("785812.1472"));
    // The bottom edge of the third row has to lie inside the viewport; the fourth may need
    // scrolling.
    EXPECT_LE(cash->rowViewportPosition(2) + cash->rowHeight(2), cash->viewport()->height());
    expectCellsWhole(cash);
}

// Holdings of six-digit quantities worth nine-digit amounts, and dividends
// whose per-share amounts are quotients of fifteen digits: the numbers of both
// lists show whole, in the same window.
TEST_F(AssetWindow, HoldingAndDividendNumbersShowWhole)
{
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','8306','三菱ＵＦＪ'),"
                       "('1','9501','東京電力')"));
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES ('1','8306',100000,1250),"
                       "('1','9501',150000,812.25)"));
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES "
                       "('20240110','1','8306',1450.5,1),('20240110','1','9501',705.3,1)"));
    // Per share these give 48000.75 / 1200 = 40.000625, 1250499.6 / 100000 = 12.504996 and 1000000
    // / 150000, which does not terminate and so yields the longest text.
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,DLVRYSUM,EXCHNGRATE) VALUES "
                       "('20240301','1','7203',1200,48000.75,1),('20240301','1','8306',100000,1250499.6,1),"
                       "('20240301','1','9501',150000,1000000,1)"));
    Tf_prpty w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(632, 453));
    auto *stock = w.findChild<QTableWidget *>(QStringLiteral("lv_stock"));
    auto *dvd = w.findChild<QTableWidget *>(QStringLiteral("lv_dvd"));
    ASSERT_EQ(stock->rowCount(), 3);
    ASSERT_EQ(dvd->rowCount(), 3);
    EXPECT_EQ(stock->item(2, 1)->text(), QStringLiteral("150000"));
    EXPECT_EQ(stock->item(1, 3)->text(), QStringLiteral("145050000"));
    // A loss, to have the minus sign in the width too: 150000 * (705.3 - 812.25) = -16,042,500.
    EXPECT_EQ(stock->item(2, 4)->text(), QStringLiteral("-16042500"));
    EXPECT_EQ(dvd->item(2, 2)->text(), QStringLiteral("6.66666666666667"));
    expectCellsWhole(stock);
    expectCellsWhole(dvd);
}

// CalcPrpty() called on an open window revalues the holding, 100 * 3000 = 300,000, and blanks the
// tax sum instead of leaving the earlier ¥0 beside new values.
TEST_F(AssetWindow, TheQuoteUpdatesRecomputationClearsTheEstimate)
{
    Tf_prpty w;
    w.show();
    ASSERT_EQ(text(w, "l_tax_sum"), QStringLiteral("¥0"));
    sql(QStringLiteral("UPDATE STOCKP SET LASTP=3000"));
    w.CalcPrpty();
    EXPECT_EQ(text(w, "l_stock_sum"), QStringLiteral("¥300,000"));
    EXPECT_EQ(text(w, "l_tax_sum"), QString());
    // Still one row: the snapshot of the same quote date is replaced, not added a second time.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRPTY")), QStringList{QStringLiteral("20240110|0|60000|300000|1")});
}

// The estimate, traced: 1,000,000 less the cost of 700,000 and charges of 1000 + 50 leaves
// 298,950; the loss of 100,000 carried from 2022 brings it to 198,950. At 15 percent that is
// 29,842.5, shown as 29,843, and at 5 percent 9,947.5, shown as 9,948; the total of 39,791 is the
// sum of the two rounded amounts.
TEST_F(AssetWindow, TheEstimateReadsTheYearTheTaxReturnHasJustComputed)
{
    Tf_fitr fitr;
    // The global must be set before the window is built and shown. It points to a local, so it is
    // cleared again right after show(), ahead of the checks.
    f_fitr = &fitr;
    // A general-account sale of 2024 and an open loss of 2022.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,STOCKS,CNTRCTSUM,CHRG,CHRGT,"
                       "KPKINDCD,EXCHNGRATE,GETCOST) VALUES ('1','1','20240201',1,'21','7203',100,1000000,1000,50,'1',1,"
                       "700000)"));
    sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,TGLSUM,LOSS) VALUES ('2022',-100000,0)"));
    Tf_prpty w;
    w.show();
    f_fitr = nullptr;
    // With a sale in the year the computation has nothing to report; the text of an unexpected
    // message is printed on failure.
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
    const struct {
        const char *label, *text;
    } cases[] = {{"l_sell_sum", "¥1,000,000"}, {"l_getcost", "¥700,000"},      {"l_chrgttl", "¥1,050"},
                 {"l_income", "¥298,950"},     {"l_loss", "¥100,000"},         {"l_income_loss", "¥198,950"},
                 {"l_cttit", "¥29,843"},       {"l_cttpt", "¥9,948"},          {"l_tax_sum", "¥39,791"}};
    for (const auto &c : cases)
        EXPECT_EQ(text(w, c.label), QString::fromUtf8(c.text)) << c.label;
}

TEST_F(AssetWindow, NothingThatWaitsForTheIdleProgramRunsInsideTheEstimatesMessage)
{
    // The year has no sale: the tax return says so in a message box, whose
    // event loop would let a quote update or a window reload run.
    Tf_fitr fitr;
    f_fitr = &fitr;
    bool busyInBox = false, ranInBox = false, ran = false;
    QStringList texts;
    // Stands in for the message box and probes the program's state at the moment the box would be
    // open. The lambda holds references to the locals above, which therefore have to be declared
    // before it.
    setMsgBoxBackend([&](MsgKind, const QString &t) {
        texts << t;
        busyInBox = appBusy();
        // Queued while the program is busy, so it must not run here; ranInBox copies the flag
        // before the box returns and would be true had whenIdle() called it at once.
        whenIdle([&] { ran = true; });
        ranInBox = ran;
        return 1;
    });
    Tf_prpty w;
    w.show();
    f_fitr = nullptr;
    EXPECT_EQ(texts, QStringList{QStringLiteral("2024年度の取引データが見つかりません。(売却価額・取得費)")});
    EXPECT_TRUE(busyInBox);
    EXPECT_FALSE(ranInBox);
    // The busy state ends with show(), yet the queued call still needs a turn of the event loop,
    // which processEvents() provides.
    EXPECT_FALSE(appBusy());
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(text(w, "l_tax_sum"), QStringLiteral("¥0"));
}
