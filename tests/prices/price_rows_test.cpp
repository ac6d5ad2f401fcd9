/*
 * Puts the price window and the watch list through the same tests by way of their common type,
 * RowListWindow. A test fills the tables, opens a window, types into a row and moves the focus to
 * another row, which makes the window store the one it left. The result is then read from the
 * database, and the count of messages tells whether the window objected.
 */
#include "support/test_env.h"

#include "entry/entry_window_support.h"

#include "core/VELMO_dm.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"

#include "ui_VELMO_ptflo.h"
#include "ui_VELMO_stockp.h"

#include <functional>
#include <memory>

// What the rows of the price window and of the watch list share: the brand
// field, the statements, rows cleared and rows only passed over.
namespace {
// Each test starts with IBM under currency 2 and 7203 under currency 1. XYZ and MSFT aren't
// entered, so they serve as brands without a name.
class QuoteRows : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('2','IBM','IBM Corp.','1'),('1','7203','トヨタ自動車','1')"));
    }
};

std::unique_ptr<RowListWindow> prices(const char *date, const char *currency)
{
    auto w = std::make_unique<Tf_stockp>();
    showActive(*w);
    w->ui()->cb_crncycd->setText(QString::fromLatin1(currency));
    w->ui()->e_trddt->setText(QString::fromLatin1(date));
    // Called once both fields are set, so the rows are chosen by the new currency and date
    // together.
    w->filterChanged();
    return w;
}

std::unique_ptr<RowListWindow> watchList(const char *currency)
{
    auto w = std::make_unique<Tf_ptflo>();
    w->resize(800, 480);
    showActive(*w);
    w->ui()->cb_crncycd->setText(QString::fromLatin1(currency));
    // Emitted by hand to act as the user's choice of currency, after the text is in place.
    Q_EMIT w->ui()->cb_crncycd->userChanged();
    return w;
}

// Both windows on 5 January 2024, in dollars.
const struct Window {
    const char *name, *table;
    // Makes a new window on each call. Call it after the table is filled, because the rows are
    // read while the window opens; the caller owns the window.
    std::function<std::unique_ptr<RowListWindow>()> open;
} kWindows[] = {
    {"prices", "STOCKP", [] { return prices("20240105", "2"); }},
    {"watch list", "PTFLO", [] { return watchList("2"); }},
};

MasterCombo *brandOf(const RowFrame *row)
{
    // Rows use the same object names, so the search has to start at the row and not at the window.
    return row->findChild<MasterCombo *>(QStringLiteral("cb_brandcd"));
}

// Types a brand and a last price into a row and leaves it for the row below.
void typeRow(RowListWindow &w, int slot, const QString &brand, const char *lastp)
{
    RowFrame *row = w.frameAt(slot);
    auto *price = row->findChild<TNumericEdit *>(QStringLiteral("ne_lastp"));
    brandOf(row)->setFocus();
    brandOf(row)->setText(brand);
    // Leaving the brand field comes before typing the price, as it would for a user.
    price->setFocus();
    QTest::keyClicks(price, QString::fromLatin1(lastp));
    // Moving to another row is what stores this one, so the slot below must exist.
    brandOf(w.frameAt(slot + 1))->setFocus();
}
} // namespace

TEST_F(QuoteRows, BrandFieldShowsTheNameOrKeepsWhatWasTyped)
{
    // The part before the colon is the code. For a known brand the rest gives way to the stored
    // name, so "IBM:memo" shows "IBM:IBM Corp."; for an unknown one it stays on screen, but only
    // XYZ is stored.
    struct Case {
        const char *typed, *shown, *stored;
    } cases[] = {
        {"IBM", "IBM:IBM Corp.", "IBM"},
        {"IBM:memo", "IBM:IBM Corp.", "IBM"},
        {"2", "2:米ドル", "2"}, // the rate row shows the currency's name
        {"XYZ:memo", "XYZ:memo", "XYZ"}, // no name: as typed, the code stored
        {"XYZ", "XYZ", "XYZ"},
    };
    for (const Window &win : kWindows) {
        for (const Case &c : cases) {
            // Emptied for each case, so slot 0 is a new row and the SELECT below finds one record.
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(win.table));
            std::unique_ptr<RowListWindow> w = win.open();
            typeRow(*w, 0, QString::fromUtf8(c.typed), "1");
            EXPECT_EQ(brandOf(w->frameAt(0))->currentText(), QString::fromUtf8(c.shown)) << win.name << c.typed;
            EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDCD FROM ") + QLatin1String(win.table)),
                      QLatin1String(c.stored))
                << win.name << c.typed;
            // An unknown brand is accepted without a message.
            EXPECT_EQ(msg->count(), 0) << win.name << c.typed;
        }
    }
}

TEST_F(QuoteRows, NewRowsAreInsertedWithTheirColumnsInOrder)
{
    // In the order of kWindows. Fields left empty go in as NULL, the typed 150 as 150.00, and a
    // new quote gets the date 00000000.
    const char *inserts[] = {
        "INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,OPENP,HIGHP,LOWP,VOL,EXCHNGRATE) "
        "VALUES ('20240105','2','IBM',150.00,NULL,NULL,NULL,NULL,NULL)",
        "INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,LASTP,OPENP,HIGHP,LOWP,VOL,CHNGP,BIDP,ASKP,EXCHNGRATE,SORTORD) "
        "VALUES ('00000000','2','IBM',150.00,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)",
    };
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<RowListWindow> w = kWindows[i].open();
        typeRow(*w, 0, QStringLiteral("IBM"), "150");
        // Reads the text the shared query object still holds, so the insert has to be the last
        // statement run through it.
        EXPECT_EQ(dm->qry_wk.sql(), QLatin1String(inserts[i])) << kWindows[i].name;
    }
}

TEST_F(QuoteRows, ADiscardedStoredRowTakesANewRowWithTheWindowsDateAndCurrency)
{
    // Rows that cannot be saved as they are: a price row an update left
    // without a price, a quote without a date.
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD) VALUES ('20240105','2','IBM')"));
    sql(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES (NULL,'2','IBM',150)"));
    // Columns are joined by "|" and a NULL reads as "~". Both arrays follow the order of kWindows.
    const char *stored[] = {"20240105|2|IBM|~", "~|2|IBM|150"};
    const char *expected[] = {"20240105|2|MSFT|50", "00000000|2|MSFT|50"};
    for (int i = 0; i < 2; ++i) {
        const QString table = QLatin1String(kWindows[i].table);
        std::unique_ptr<RowListWindow> w = kWindows[i].open();
        ASSERT_TRUE(w->frameAt(0)->isStored()) << kWindows[i].name;
        msg->clear();
        // The answer must be ready before the focus moves, since the message comes up during that
        // move.
        msg->answerOk();
        w->frameAt(0)->firstField()->setFocus();
        brandOf(w->frameAt(1))->setFocus();
        ASSERT_EQ(msg->count(), 1) << kWindows[i].name;
        EXPECT_TRUE(msg->last().startsWith(QStringLiteral("現在の行で必要なデータが全て入力されていない")));
        // After OK the row no longer counts as stored, so typing into it adds a record instead of
        // changing the old one.
        EXPECT_FALSE(w->frameAt(0)->isStored()) << kWindows[i].name;
        // The stored record stays; the cleared row takes another brand.
        typeRow(*w, 0, QStringLiteral("MSFT"), "50");
        // Sorted by brand, the old IBM record comes before the new MSFT one.
        EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,CRNCYCD,BRANDCD,LASTP FROM ") + table
                       + QStringLiteral(" ORDER BY BRANDCD")),
                  (QStringList{QLatin1String(stored[i]), QLatin1String(expected[i])}))
            << kWindows[i].name;
        // Still the one message from before: the new row was stored without another.
        EXPECT_EQ(msg->count(), 1) << kWindows[i].name;
    }
}

TEST_F(QuoteRows, PassedOverKeepTheirStoredNumbers)
{
    // Many dollar values have a third decimal that the fields don't show. A row written back from
    // its fields would lose it, turning 150.456 into 150.46, so an unwanted update shows up in the
    // comparison.
    struct Case {
        const char *name;
        const char *fixture;
        const char *stored;
        int rows;
        std::function<std::unique_ptr<RowListWindow>()> open;
    } cases[] = {
        {"yen prices",
         "INSERT INTO STOCKP VALUES ('20240105','1','7203',2499.5,2480.5,2510.5,2470.5,12345.5,1)",
         "SELECT * FROM STOCKP", 1, [] { return prices("20240105", "1"); }},
        {"dollar prices and rate",
         "INSERT INTO STOCKP VALUES ('20240105','2','2',151.234,NULL,NULL,NULL,NULL,151.234),"
         "('20240105','2','IBM',150.456,149.995,151.005,148.125,1234.5,151.234)",
         "SELECT * FROM STOCKP ORDER BY BRANDCD", 2, [] { return prices("20240105", "2"); }},
        {"yen quotes",
         "INSERT INTO PTFLO VALUES ('20240105','1','7203','1500',2499.5,2480.5,2510.5,2470.5,12345.5,12.5,2499.5,"
         "2500.5,1,'1')",
         "SELECT * FROM PTFLO", 1, [] { return watchList("1"); }},
        {"dollar quotes and rate",
         "INSERT INTO PTFLO VALUES ('20240105','2','2','1530',151.234,NULL,NULL,NULL,NULL,-0.125,NULL,NULL,151.234,'1'),"
         "('20240105','2','IBM','1530',150.456,149.995,151.005,148.125,1234.5,-1.255,150.445,150.465,151.234,'2')",
         "SELECT * FROM PTFLO ORDER BY BRANDCD", 2, [] { return watchList("2"); }},
    };
    for (const Case &c : cases) {
        // Both tables are emptied because the cases take turns with them and each fills just one.
        sql(QStringLiteral("DELETE FROM STOCKP"));
        sql(QStringLiteral("DELETE FROM PTFLO"));
        sql(QString::fromUtf8(c.fixture));
        // The opener and the reader are passed as calls, not as results, so the helper decides
        // when the window opens and when the table is read.
        expectPassOverKeeps(c.open, c.rows, [&] { return rows(QString::fromLatin1(c.stored)); }, *msg, c.name);
    }
}

TEST_F(QuoteRows, AChangedRowWorksOutItsRateFromItsBrandAndPrice)
{
    // `stored` lists brand, last price, opening price and rate. With 150 typed as IBM's opening
    // price, the last price keeps its full 150.456 while the rate of 151.234 becomes NULL. For
    // brand 2 the rate follows the price: 152.345 is stored as 152.35 in both columns.
    struct Case {
        const char *brand, *field, *typed, *stored;
    } cases[] = {
        // Whatever changed, a foreign stock has no rate of its own: the update's goes.
        {"IBM", "ne_openp", "150", "IBM|150.456|150|~"},
        {"IBM", "ne_lastp", "151", "IBM|151|149.995|~"},
        {"2", "ne_lastp", "152.345", "2|152.35|~|152.35"},      // a rate row: its price as shown
    };
    for (const Window &win : kWindows) {
        for (const Case &c : cases) {
            const QString table = QLatin1String(win.table);
            sql(QStringLiteral("DELETE FROM ") + table);
            sql(QStringLiteral("INSERT INTO %1 (TRDDT,CRNCYCD,BRANDCD,LASTP,OPENP,EXCHNGRATE) VALUES "
                               "('20240105','2','2',151.234,NULL,151.234),"
                               "('20240105','2','IBM',150.456,149.995,151.234)")
                    .arg(table));
            std::unique_ptr<RowListWindow> w = win.open();
            // The currency's own row comes first, so brand 2 is in slot 0 and IBM in slot 1.
            RowFrame *row = w->frameAt(QLatin1String(c.brand) == QLatin1String("2") ? 0 : 1);
            auto *field = row->findChild<TNumericEdit *>(QLatin1String(c.field));
            field->setFocus();
            // The field isn't cleared first: what is typed has to replace the old number, so 150
            // over 149.995 gives 150.
            QTest::keyClicks(field, QLatin1String(c.typed));
            // Slot 2 lies below both stored rows, so this leaves whichever one was changed.
            brandOf(w->frameAt(2))->setFocus();
            EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,LASTP,OPENP,EXCHNGRATE FROM ") + table
                           + QStringLiteral(" WHERE BRANDCD=") + QLatin1Char('\'') + QLatin1String(c.brand)
                           + QLatin1Char('\'')),
                      QStringList{QLatin1String(c.stored)})
                << win.name << c.field << c.typed;
        }
    }
}
