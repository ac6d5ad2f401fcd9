/*
 * Drives the yearly gains window Tf_tgl and the dividend window Tf_dvd by moving the focus, then
 * compares fields, messages and stored rows. Leaving a field runs its check or calculation and
 * leaving a row stores it, so a step is text put into one widget followed by focus on the next.
 * The fixture adds one yen brand and holds a foreign-trades setting of "1" for the length of a
 * test. Expected rows are columns joined with "|", with "~" for NULL.
 */
#include "support/test_env.h"

#include "entry_window_support.h"

#include "core/formats.h"
#include "core/number_text.h"
#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_tgl.h"
#include "widgets/entry_fields.h"
#include "widgets/row_frame.h"

#include <QLineEdit>

namespace {
class GainsAndDividends : public ProgramFolderTest {
protected:
    ForeignTradesSetting foreignTrades_{"1"};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ自動車','1')"));
    }
    // Puts the focus into `from`, sets its text and moves on to `to`, as typing and Tab would.
    static void type(QWidget *from, const QString &text, QWidget *to)
    {
        // `from` has to be a TNumericEdit, a MasterCombo or a QLineEdit, because the last branch
        // casts without a check. Numeric fields get real key events; the other two have their text
        // set in one go.
        from->setFocus();
        if (auto *ne = qobject_cast<TNumericEdit *>(from)) {
            ne->clear();
            QTest::keyClicks(ne, text);
        } else if (auto *combo = qobject_cast<MasterCombo *>(from))
            combo->setText(text);
        else
            static_cast<QLineEdit *>(from)->setText(text);
        // This move triggers the exit handling of `from`. The focus need not end on `to`: a
        // refused entry takes it back and a filled name passes it on.
        to->setFocus();
    }
};
} // namespace

TEST_F(GainsAndDividends, NetGainFollowsItsFourParts)
{
    Tf_tgl w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    auto *gain = field<TNumericEdit>(row, "ne_tglsum");
    const char *names[] = {"ne_sellsum", "ne_getcost", "ne_chrg", "ne_chrgt"};
    const char *values[] = {"1000000", "800000", "5000", "250"};
    // A marker that none of the sums below can give, so a gain worked out from an incomplete set
    // of parts would show at once.
    gain->SetText(QStringLiteral("5"));
    for (int i = 0; i < 4; ++i) {
        // With all four parts present: 1,000,000 - 800,000 - 5,000 - 250 = 194,750.
        type(field<QWidget>(row, names[i]), QString::fromLatin1(values[i]), gain);
        // Until the fourth part is there the net gain keeps what it showed.
        EXPECT_EQ(gain->GetText(), i < 3 ? QStringLiteral("5") : QStringLiteral("194,750")) << i;
    }
    // Changing one part replaces the earlier sum: 1,000,000 - 800,000 - 5,000 - 250.6 = 194,749.4,
    // shown without decimals.
    type(field<QWidget>(row, "ne_chrgt"), QStringLiteral("250.6"), gain);
    EXPECT_EQ(gain->GetText(), QStringLiteral("194,749"));
}

TEST_F(GainsAndDividends, YearFieldAcceptsFourDigitsOnly)
{
    Tf_tgl w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    auto *year = field<QLineEdit>(row, "e_tglyear");
    auto *next = field<QWidget>(row, "ne_sellsum");
    struct Case {
        const char *typed;
        // Leading zeros are fine but year 0 is not. "20O5" holds a letter O, and "-123" is four
        // characters long without being four digits.
        bool accepted;
    } cases[] = {{"2005", true}, {"0099", true}, {"0000", false}, {"99", false}, {"20O5", false}, {"-123", false}};
    for (const Case &c : cases) {
        // Emptied for each case, so the list compared below holds just the messages of this one
        // exit.
        msg->clear();
        type(year, QString::fromLatin1(c.typed), next);
        EXPECT_EQ(QApplication::focusWidget(), c.accepted ? next : static_cast<QWidget *>(year)) << c.typed;
        EXPECT_EQ(msg->texts(), c.accepted ? QStringList() : QStringList{QStringLiteral("年度の入力に誤りがあります。")})
            << c.typed;
    }
    year->clear();
}

TEST_F(GainsAndDividends, SavingOntoAStoredYearKeepsItsGainAndLoss)
{
    sql(QStringLiteral("INSERT INTO TGL VALUES ('2005',1,1,1,1,1,10,20)"));
    Tf_tgl w;
    showActive(w);
    // Slot 0 shows the stored year 2005, which makes slot 1 the first blank row.
    RowFrame *row = w.frameAt(1);
    type(field<QWidget>(row, "e_tglyear"), QStringLiteral("2006"), field<QWidget>(row, "ne_tglsum"));
    field<TNumericEdit>(row, "ne_tglsum")->SetText(QStringLiteral("-300.4"));
    field<QWidget>(w.frameAt(2), "e_tglyear")->setFocus();
    // Typed onto the stored year: its figures change, GAIN and LOSS stay.
    type(field<QWidget>(row, "e_tglyear"), QStringLiteral("2005"), field<QWidget>(w.frameAt(2), "e_tglyear"));
    // A single row is left, so no separate 2006 row stays behind. The four parts were blank in the
    // typed row and replace the stored 1s with NULL, while -300.4 is stored as the -300 the field
    // shows.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TGL")), QStringList{QStringLiteral("2005|~|~|~|~|-300|10|20")});
}

TEST_F(GainsAndDividends, DividendAndReceivedAmounts)
{
    // The dividend amount is computed from the per-share value as typed; every
    // amount is stored as its field shows it. The dividend per share keeps two
    // decimals also in yen.
    struct Case {
        const char *currency;
        double stocks, unitp, wht;
        int decimals;
        // No rate is typed in this test: yen rows get 1 and dollar rows stay NULL.
        const char *rate;
    } cases[] = {
        {"1", 1000, 7.6, 1140, 0, "1"},
        {"2", 333, 0.235, 7.83, 2, "~"},
    };
    Tf_dvd w;
    showActive(w);
    int slot = 0;
    for (const Case &c : cases) {
        RowFrame *row = w.frameAt(slot++);
        type(field<QWidget>(row, "e_dlvrydt"), QStringLiteral("20240331"), field<QWidget>(row, "cb_crncycd"));
        type(field<QWidget>(row, "cb_crncycd"), QString::fromLatin1(c.currency), field<QWidget>(row, "cb_brandcd"));
        type(field<QWidget>(row, "cb_brandcd"), QStringLiteral("X1"), field<QWidget>(row, "ne_stocks"));
        type(field<QWidget>(row, "ne_stocks"), numText(c.stocks), field<QWidget>(row, "ne_unitp"));
        type(field<QWidget>(row, "ne_unitp"), numText(c.unitp), field<QWidget>(row, "ne_wht"));
        type(field<QWidget>(row, "ne_wht"), numText(c.wht), field<QWidget>(row, "ne_dvdsum"));
        // Slot 2 is used by neither case; going there leaves the row and stores it.
        field<QWidget>(w.frameAt(2), "e_dlvrydt")->setFocus();
        // For the dollar case 333 * 0.235 = 78.255, shown as 78.26. Starting from the rounded 0.24
        // would give 79.92 instead.
        const QString dividend = fmtAmount(c.stocks * c.unitp, c.decimals);
        const QString received = fmtAmount(c.stocks * c.unitp - c.wht, c.decimals);
        EXPECT_EQ(field<TNumericEdit>(row, "ne_dvdsum")->GetText(), dividend) << c.currency;
        EXPECT_EQ(field<TNumericEdit>(row, "ne_dlvrysum")->GetText(), received) << c.currency;
        // Takes a displayed amount back to plain number text, so "7,600" becomes "7600" and "7.60"
        // becomes "7.6", the form the query returns.
        auto asStored = [](const QString &shown) { return numText(numberOrZero(stripNumber(shown))); };
        const QString stored = QStringList{numText(c.stocks), asStored(fmtAmount(c.unitp, 2)), asStored(dividend),
                                           asStored(fmtAmount(c.wht, c.decimals)), asStored(received),
                                           QLatin1String(c.rate)}
                                   .join(QLatin1Char('|'));
        EXPECT_EQ(rows(QStringLiteral("SELECT STOCKS,UNITP,DVDSUM,WHT,DLVRYSUM,EXCHNGRATE FROM DVD WHERE CRNCYCD=")
                       + QLatin1Char('\'') + QLatin1String(c.currency) + QLatin1Char('\'')),
                  QStringList{stored})
            << c.currency;
    }
    // These literals do not pass through fmtAmount, so a rounding error in that helper, which the
    // expectations above share, still shows here.
    EXPECT_EQ(rows(QStringLiteral("SELECT UNITP,DVDSUM FROM DVD WHERE CRNCYCD='1'")), QStringList{QStringLiteral("7.6|7600")});
    // The cents a user expects: 0.235 and 78.255 round up, not down with the binary fraction.
    EXPECT_EQ(rows(QStringLiteral("SELECT UNITP,DVDSUM,DLVRYSUM FROM DVD WHERE CRNCYCD='2'")),
              QStringList{QStringLiteral("0.24|78.26|70.43")});
}

TEST_F(GainsAndDividends, BrandNameIsFilledOnlyIntoAnEmptyName)
{
    struct Case {
        const char *typed, *nameBefore, *nameAfter;
        bool jumpsToShares;
    } cases[] = {
        {"7203:トヨタ自動車", "", "トヨタ自動車", true}, // an item of the list
        {"7203", "", "トヨタ自動車", true},             // a code BRAND holds for the currency
        {"9999", "", "", false},                         // unknown: the name is left to the user
        {"7203", "旧社名", "旧社名", false},             // a name present is never replaced
    };
    Tf_dvd w;
    showActive(w);
    RowFrame *row = w.frameAt(0);
    auto *brand = field<MasterCombo>(row, "cb_brandcd");
    auto *name = field<QLineEdit>(row, "e_brandnm");
    // The brand lookup goes by currency, so this has to be set before a code is typed.
    field<MasterCombo>(row, "cb_crncycd")->setText(QStringLiteral("1:円"));
    for (const Case &c : cases) {
        name->setText(QString::fromUtf8(c.nameBefore));
        // Asks for the name field as the next stop; when the exit fills the name, the focus goes
        // on to the shares instead.
        type(brand, QString::fromUtf8(c.typed), name);
        EXPECT_EQ(name->text(), QString::fromUtf8(c.nameAfter)) << c.typed;
        // The part from the colon on is cut off, leaving "7203" of the list item.
        EXPECT_EQ(brand->currentText(), QString::fromUtf8(c.typed).section(QLatin1Char(':'), 0, 0)) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), c.jumpsToShares ? field<QWidget>(row, "ne_stocks") : name) << c.typed;
    }
    // Takes the last case's entries out again, so the window is destroyed without a half-entered
    // row.
    brand->setText(QString());
    name->clear();
    field<MasterCombo>(row, "cb_crncycd")->setText(QString());
}
