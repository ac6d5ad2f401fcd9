/*
 * Tests what the list windows write back when a stored row is left, using two tables of cases. The
 * first tabs over untouched rows and demands that the database reads the same afterwards; the
 * second changes one amount and expects the figures that depend on it to be worked out again. Each
 * case carries its rows as SQL, a query to read them back and a function that opens the window.
 * The cases of a test share one database, so the loops empty the tables before inserting the next
 * rows.
 */
#include "support/test_env.h"

#include "entry_window_support.h"

#include "core/app_shell.h"
#include "core/settings.h"
#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_hvstock.h"
#include "entry/VELMO_stockchng.h"
#include "entry/VELMO_tgl.h"
#include "entry/VELMO_trd.h"
#include "widgets/numeric_edit.h"

#include <QScrollBar>

#include <functional>
#include <memory>

// A stored row that the user only passes over keeps its numbers, also where
// its fields show fewer decimals than the table holds (amounts that came from
// an import or a recalculation).
namespace {
class PassedRows : public ProgramFolderTest {
protected:
    ForeignTradesSetting foreignTrades_{"1"};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Keeps dates that a window may fill in from varying with the day of the run.
        setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('1','テスト証券','1')"));
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ自動車','1'),('2','IBM','IBM Corp.','1')"));
        installAppShell({[](int, const QString &) {}, [] { return QSize(800, 600); }});
    }
    void TearDown() override
    {
        // The shell is installed through a free function, so it has to be taken out again or the
        // next test would inherit it.
        installAppShell({});
        ProgramFolderTest::TearDown();
    }
};

// Opens a list window, shown and active, on its first page.
template <class W>
std::function<std::unique_ptr<RowListWindow>()> opens()
{
    // Returns a function instead of a window, so that the window is built only when the case runs,
    // after its rows have been inserted. Returning the base type lets one table hold cases for
    // different windows.
    return [] {
        std::unique_ptr<RowListWindow> w = std::make_unique<W>();
        w->resize(800, 480);
        showActive(*w);
        // Slot 0 has to hold the first stored row, wherever the window places itself on opening.
        w->scrollBar()->setValue(0);
        return w;
    };
}
} // namespace

TEST_F(PassedRows, KeepTheirStoredNumbers)
{
    // Two risks are covered. Saving from the display would round: 10.5 x 1000.25 = 10502.625 would
    // become a whole yen amount. Recomputing would replace figures that differ from their parts: 3
    // x 333.33 gives about 1000 where 990 is stored, 100 x 12 gives 1200 where 1250 is stored, and
    // 1000000 - 800000 - 5000 - 250 gives 194750 where 190000 is stored.
    struct Case {
        const char *name;
        QStringList fixture;
        const char *stored; // the rows compared before and after
        // Has to match the number of rows the fixture stores, because tabThroughRows fails on a
        // slot that holds no stored row.
        int rows;
        std::function<std::unique_ptr<RowListWindow>()> open;
    } cases[] = {
        {"yen trade (no decimals shown; a custody kind outside the list)",
         {"INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,CHRG,"
          "CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,MEMO,CASHBLNC,EXCHNGRATE,CHNGSTOCKS,RSTSTOCKS,GETCOST,STATCD) VALUES "
          "('1','1','20240105',1,'21','7203','トヨタ自動車',10.5,1000.25,10502.625,100.5,5.25,10396.875,'20240110',"
          "'3','memo',98765.4321,1,10.5,2.5,8123.4567,'29')"},
         "SELECT * FROM TRD", 1, opens<Tf_trd>()},
        {"dollar trade (two decimals shown)",
         {"UPDATE CRNCY SET SORTORD='0' WHERE CRNCYCD='2'",
          "INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,CHRG,"
          "CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,CASHBLNC,EXCHNGRATE,CHNGSTOCKS,RSTSTOCKS,GETCOST,STATCD) VALUES "
          "('1','2','20240105',1,'11','IBM','IBM Corp.',0.5,150.125,75.0625,4.995,0.25,80.3075,'20240110','1',"
          "1234.5678,151.234,0.5,0.5,NULL,'19')"},
         "SELECT * FROM TRD", 1, opens<Tf_trd>()},
        {"yearly gains",
         {"INSERT INTO TGL VALUES ('2023',1000000.5,800000.25,5000.125,250.5,194749.625,10.5,20.25)"},
         "SELECT * FROM TGL", 1, opens<Tf_tgl>()},
        {"dividends",
         {"INSERT INTO DVD VALUES ('20240105','1','7203','トヨタ自動車',100.5,12.125,1218.5625,187.375,1031.1875,1)",
          "INSERT INTO DVD VALUES ('20240106','2','IBM','IBM Corp.',10,1.6625,16.625,1.665,14.96,151.234)"},
         "SELECT * FROM DVD ORDER BY DLVRYDT", 2, opens<Tf_dvd>()},
        {"stock changes",
         {"INSERT INTO STOCKCHNG VALUES ('20240105','20240106','1','1','7203','トヨタ自動車',1.125,NULL,NULL,3.375,'1')"},
         "SELECT * FROM STOCKCHNG", 1, opens<Tf_stockchng>()},
        {"cash-balance settings",
         {"INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('1','1','20240101',0,1234.567)"},
         "SELECT * FROM TRD", 1, opens<Tf_cashblnc>()},
        {"holdings",
         {"INSERT INTO HVSTOCK VALUES ('1','7203',10.5,1234.5678,'20240615')"},
         "SELECT * FROM HVSTOCK", 1, opens<Tf_hvstock>()},
        // Figures that are not those their parts give: kept, not worked out again.
        {"trade with the broker's contract and settlement",
         {"INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,CHRG,"
          "CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,EXCHNGRATE,STATCD) VALUES "
          "('1','1','20240105',1,'21','7203','トヨタ自動車',3,333.33,990,100,5,890,'20240110','1',1,'29')"},
         "SELECT * FROM TRD", 1, opens<Tf_trd>()},
        {"dividend with its amounts typed over",
         {"INSERT INTO DVD VALUES ('20240105','1','7203','トヨタ自動車',100,12,1250,180,1075,1)"},
         "SELECT * FROM DVD", 1, opens<Tf_dvd>()},
        {"net gain typed by hand",
         {"INSERT INTO TGL VALUES ('2023',1000000,800000,5000,250,190000,0,0)"},
         "SELECT * FROM TGL", 1, opens<Tf_tgl>()},
        // A change without its flag is never applied; passed over it must not become pending.
        {"stock change without an applied flag",
         {"INSERT INTO STOCKCHNG VALUES ('20240105','20240106','1','1','7203','トヨタ自動車',1,NULL,NULL,2,NULL)"},
         "SELECT * FROM STOCKCHNG", 1, opens<Tf_stockchng>()},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("DELETE FROM TRD"));
        for (const char *table : {"TGL", "DVD", "STOCKCHNG", "HVSTOCK"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The dollar case moves its currency to the front of the sort order; this undoes it for
        // the cases that follow.
        sql(QStringLiteral("UPDATE CRNCY SET SORTORD=CRNCYCD"));
        for (const QString &statement : c.fixture)
            sql(statement);
        // The rows are read before the window opens, so a change made by merely opening it would
        // be noticed too. The helper destroys the window before it returns, and the next round can
        // empty the tables.
        expectPassOverKeeps(c.open, c.rows, [&] { return rows(QString::fromLatin1(c.stored)); }, *msg, c.name);
    }
}

TEST_F(PassedRows, ChangedRowsWorkOutTheirFiguresAgain)
{
    // Only the edited amount is new, the other parts stay. 6 x 333.33 = 1999.98 is stored as 2000,
    // and the sale pays out 2000 - 100 - 5 = 1895. The dividend is 200 x 12 = 2400, less 180 of
    // tax 2220. The yearly gain is 1100000 - 800000 - 5000 - 250 = 294750.
    struct Case {
        const char *fixture, *field, *typed, *stored, *expected;
        std::function<std::unique_ptr<RowListWindow>()> open;
    } cases[] = {
        {"INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,CHRG,"
         "CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,EXCHNGRATE,STATCD) VALUES "
         "('1','1','20240105',1,'21','7203','トヨタ自動車',3,333.33,990,100,5,890,'20240110','1',1,'29')",
         "ne_stocks", "6", "SELECT STOCKS,CNTRCTSUM,DLVRYSUM FROM TRD", "6|2000|1895", opens<Tf_trd>()},
        {"INSERT INTO DVD VALUES ('20240105','1','7203','トヨタ自動車',100,12,1250,180,1075,1)", "ne_stocks", "200",
         "SELECT STOCKS,DVDSUM,DLVRYSUM FROM DVD", "200|2400|2220", opens<Tf_dvd>()},
        {"INSERT INTO TGL VALUES ('2023',1000000,800000,5000,250,190000,0,0)", "ne_sellsum", "1100000",
         "SELECT SELLSUM,TGLSUM FROM TGL", "1100000|294750", opens<Tf_tgl>()},
    };
    for (const Case &c : cases) {
        for (const char *table : {"TRD", "DVD", "TGL"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        sql(QString::fromUtf8(c.fixture));
        std::unique_ptr<RowListWindow> w = c.open();
        auto *amount = field<TNumericEdit>(w->frameAt(0), c.field);
        amount->setFocus();
        amount->clear();
        // Goes through key presses, after clearing, so the field sees an edit by the user and the
        // old digits do not stay in front.
        QTest::keyClicks(amount, QLatin1String(c.typed));
        // Starts by moving the focus to the first field of the same row, so the edited field is
        // left before the tabbing goes on, and the row is committed at the end.
        EXPECT_TRUE(tabThroughRows(*w, 1)) << c.field;
        EXPECT_EQ(rows(QLatin1String(c.stored)), QStringList{QLatin1String(c.expected)}) << c.stored;
        w.reset();
    }
}
