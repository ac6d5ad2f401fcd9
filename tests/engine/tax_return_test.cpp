/*
 * Checks the yearly tax return, from its rounding, commission and loss rules up to a full
 * calcTaxReturn run. Tests of a run store trades with addTrade, let runHoldings work on them where
 * gains matter, then call calcTaxReturn with a RecordedForms in place of real forms. What the run
 * hands over is read from that recorder, what it stores from TGL and TRD. The stopping cases also
 * pin how far a run gets: an invalid year changes nothing, while a later stop leaves the defaults
 * already written in TRD.
 */
#include "engine_fixture.h"

#include "core/busy.h"
#include "core/settings.h"
#include "engine/tax_return.h"

namespace {
// Records what the run hands to each form and when it previews.
class RecordedForms : public TaxReturnForms {
public:
    void fillForm1(const QString &year, const TaxFigures &f, double loss) override
    {
        calls << QStringLiteral("form1 ") + year;
        figures = f;
        lossBroughtForward = loss;
    }
    void fillForm2(const QString &year, const QVector<SaleLine> &s) override
    {
        calls << QStringLiteral("form2 ") + year;
        sales = s;
    }
    void fillForm3(const QString &year, const LossSchedule &s) override
    {
        calls << QStringLiteral("form3 ") + year;
        schedule = s;
    }
    void preview(int form) override
    {
        calls << QStringLiteral("preview ") + QString::number(form);
        // Once a preview finds the application not busy, the flag stays false. It is also true
        // when no preview ran, so it proves something only together with calls.
        busyInPreview = busyInPreview && appBusy();
    }

    QStringList calls;
    TaxFigures figures;
    double lossBroughtForward = -1;
    QVector<SaleLine> sales;
    LossSchedule schedule;
    bool busyInPreview = true;
};

// Fixture with a fixed clock and cfg_logf set to "1", so that a test can look up the log of the
// run by the same time.
class TaxReturn : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cfg_logf = QStringLiteral("1");
        setNow(now);
    }
    void TearDown() override
    {
        cfg_logf.clear();
        EngineTest::TearDown();
    }
    // Takes entries such as "2003=-100000" or "2003=NULL": the year and its TGLSUM, which goes
    // into the statement unquoted. GAIN and LOSS start at 999, so a column the code left alone can
    // be told from one it wrote.
    void setTgl(const QStringList &yearsAndSums)
    {
        for (const QString &ys : yearsAndSums) {
            const QStringList p = ys.split(QLatin1Char('='));
            sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,TGLSUM,GAIN,LOSS) VALUES ('") + p[0] + QStringLiteral("',")
                + p[1] + QStringLiteral(",999,999)"));
        }
    }
    // One string per row with its columns joined by '|', as in "2003|0|100000"; a null column
    // reads "~".
    QStringList gainLoss() { return rows(QStringLiteral("SELECT TGLYEAR,GAIN,LOSS FROM TGL ORDER BY TGLYEAR")); }

    const QDateTime now{QDate(2006, 3, 1), QTime(10, 0)};
    RecordedForms forms;
};
} // namespace

TEST(TaxReturnRules, RoundingUpToWholeYen)
{
    const struct {
        double value;
        long long yen;
    } cases[] = {
        {1000000.4, 1000001},
        {1234, 1234},
        {4.98 * 100, 498}, // 498.00000000000006
        {0.0000001, 0},
        {0.01, 1},
        {-1.5, -1},        // towards zero
        {-4.98 * 100, -498},
        {3000000000.2, 3000000001}, // beyond 32 bits, exact
    };
    for (const auto &c : cases)
        EXPECT_EQ(ceilYen(c.value), c.yen) << c.value;
}

// The percent sign and the underscore are wildcards of SQL LIKE, so "20_5" could match several
// years in a pattern. The last bad value is in full-width digits, which QChar::isDigit accepts, so
// the rule has to ask for ASCII digits.
TEST(TaxReturnRules, TaxYearIsFourDigits)
{
    for (const char *good : {"2004", "1999"})
        EXPECT_TRUE(isValidTaxYear(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "%", "20_5", " 2005", "2005 ", "200", "20050", "２００５"})
        EXPECT_FALSE(isValidTaxYear(QString::fromUtf8(bad))) << bad;
}

// A parcel is a number of shares and the commission paid for them. One that fits into what remains
// of the sale gives its whole commission; the others are pooled, and the remainder takes its share
// by number: for a sale of 50, 1600 x 50 / 160 = 500. Without parcels the result is 0.
TEST(TaxReturnRules, ParcelWalk)
{
    const struct {
        double sale;
        QVector<Parcel> parcels;
        double commission;
    } cases[] = {
        // the first parcel taken whole, the second pooled: 600 + 900 x 40 / 60
        {100, {{60, 600}, {60, 900}}, 1200},
        // every parcel larger than what remains: only the pool's share
        {50, {{60, 600}, {100, 1000}}, 1600.0 * 50 / 160},
        // all parcels together fewer than the sale: all their commissions
        {200, {{60, 600}, {60, 900}}, 1500},
        {100, {}, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(parcelCommission(c.sale, c.parcels), c.commission) << c.sale;
}

// The sales carry their acquisition period in FGETDT and TGETDT, set by hand because runHoldings
// is not called here. Without TGETDT, FGETDT alone is the one date whose buys count.
TEST_F(TaxReturn, EachSaleTakesTheBuysOfItsOwnPeriodAndBrand)
{
    const auto trade = [this](const char *date, int number, const char *kind, const char *stocks, const char *set) {
        addTrade(QString::fromLatin1(date), number, QString::fromLatin1(kind), QString::fromLatin1(stocks),
                 QStringLiteral("100000"), QString::fromLatin1(set));
    };
    trade("20050110", 1, "11", "100", "CHRG=1000");
    trade("20050210", 1, "11", "100", "CHRG=2000");
    trade("20050210", 2, "11", "100", "CHRG=50000,KPKINDCD='5'");  // another account
    trade("20050210", 3, "11", "100", "CHRG=90000,SCRTYCOCD='B'"); // another company
    trade("20050115", 1, "11", "100", "CHRG=300,BRANDCD='6758'");
    trade("20050301", 1, "11", "50", "CHRG=700,BRANDCD='6758'");
    // a single acquisition date, the earlier one, and a period of the other
    // brand that holds fewer shares than the sale, so a parcel of 7203 in it
    // would be taken too
    trade("20050601", 1, "21", "100", "FGETDT='20050210'");
    trade("20050701", 1, "21", "100", "FGETDT='20050110'");
    trade("20050801", 1, "21", "200", "FGETDT='20050115',TGETDT='20050301',BRANDCD='6758'");
    // a sale of company B in the same period takes B's parcel alone
    trade("20050901", 1, "21", "100", "FGETDT='20050110',TGETDT='20050210',SCRTYCOCD='B'");

    ASSERT_TRUE(calcTaxReturn(QStringLiteral("2005"), false, forms));
    // In the order of the sales: 2000 and 1000 for the two of 7203, then 300 + 700 for 6758, whose
    // 150 shares bought fall short of the 200 sold, and 90000 for company B. The 50000 of the
    // other account is in none.
    EXPECT_EQ(forms.figures.acquisitionCommission, 2000 + 1000 + 1000 + 90000);
}

// GAIN is what earlier losses leave of a year's gain, LOSS the part of a year's loss used up that
// way. In the first case the 100,000 lost in 2003 takes all 60,000 of 2004 and 40,000 of 2005,
// leaving 30,000. In the third, 2003 takes 100 of the 200 gained and 2004 gets the other 100
// towards its 150.
TEST_F(TaxReturn, LossCarryForward)
{
    const struct {
        QStringList tgl;
        int year;
        QStringList gainLoss;
    } cases[] = {
        {{"2003=-100000", "2004=60000", "2005=70000"}, 2006, {"2003|0|100000", "2004|0|0", "2005|30000|0"}},
        // for 2005 the loss of 2003 may only use 2004, the year before the tax year
        {{"2003=-100000", "2004=60000", "2005=70000"}, 2005, {"2003|0|60000", "2004|0|0", "2005|70000|0"}},
        // two loss years share one gain year, oldest loss first
        {{"2003=-100", "2004=-150", "2005=200"}, 2006, {"2003|0|100", "2004|0|100", "2005|0|0"}},
        // a loss of 2002 is never carried
        {{"2002=-100", "2003=50"}, 2005, {"2002|0|0", "2003|50|0"}},
        // a loss reaches three years only
        {{"2003=-100", "2007=80"}, 2009, {"2003|0|0", "2007|80|0"}},
        // a row without TGLSUM keeps its GAIN
        {{"2003=NULL", "2004=10"}, 2006, {"2003|999|0", "2004|10|0"}},
    };
    for (const auto &c : cases) {
        sql(QStringLiteral("DELETE FROM TGL"));
        setTgl(c.tgl);
        carryLossesForward(c.year);
        EXPECT_EQ(gainLoss(), c.gainLoss) << c.tgl.join(QLatin1Char(' ')).toStdString() << " for " << c.year;
    }
}

// Reduced gains and used losses belong together, so they are stored as a whole or not at all.
// RAISE(ABORT) undoes just the statement that fired the trigger; the 999 in all three rows shows
// that the earlier updates were rolled back as well.
TEST_F(TaxReturn, LossCarryForwardFailingHalfWayKeepsEveryRow)
{
    setTgl({"2003=-100000", "2004=60000", "2005=70000"});
    // the gains are already reduced when the loss of 2003 is written
    sql(QStringLiteral("CREATE TRIGGER no_loss BEFORE UPDATE OF LOSS ON TGL WHEN NEW.LOSS>0 "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    EXPECT_FALSE(carryLossesForward(2006));
    EXPECT_EQ(gainLoss(), (QStringList{"2003|999|999", "2004|999|999", "2005|999|999"}));
    EXPECT_EQ(msg->count(), 1);
}

// The net gain goes to the oldest open loss first: 30,000 for 2003, then 20,000 of the 40,000 of
// 2005. 2004 has no loss and gets no row, so yearsBack goes from 3 straight to 1.
TEST_F(TaxReturn, LossScheduleOfTheThirdForm)
{
    // 2003 and 2005 still open, net gain 50,000 in 2006
    setTgl({"2003=-30000", "2004=0", "2005=-40000"});
    // setTgl leaves 999 in LOSS, which would count as already used; 0 makes both losses fully
    // open.
    sql(QStringLiteral("UPDATE TGL SET LOSS=0"));
    const LossSchedule s = lossSchedule(QStringLiteral("2006"), 50000, 2003);
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(s.rows[0].yearsBack, 3);
    EXPECT_EQ(s.rows[0].open, 30000);
    EXPECT_EQ(s.rows[0].used, 30000);
    EXPECT_EQ(s.rows[1].yearsBack, 1);
    EXPECT_EQ(s.rows[1].open, 40000);
    EXPECT_EQ(s.rows[1].used, 20000);
    EXPECT_EQ(s.rows[1].rest, 20000);
    EXPECT_EQ(s.carried, 20000);

    // a loss year: the year's own loss is carried on top
    const LossSchedule loss = lossSchedule(QStringLiteral("2006"), -250000, 2003);
    EXPECT_EQ(loss.rows[1].used, 0);
    // The 30,000 of 2003 is left out although nothing used it: being three years back, it cannot
    // reach 2007.
    EXPECT_EQ(loss.carried, 40000 + 250000);
}

// The amount brought forward is the net of the years from the first loss year to the year before,
// with 0 as its floor: for 2008, the 300 lost in 2006 less the 100 gained in 2007 is 200.
TEST_F(TaxReturn, LossBroughtForwardFromTheFirstCarryForwardYear)
{
    for (const char *year : {"2004", "2008"}) {
        addTrade(QString::fromLatin1(year) + QStringLiteral("0110"), 1, QStringLiteral("11"), QStringLiteral("10"),
                 QStringLiteral("1000"));
        addTrade(QString::fromLatin1(year) + QStringLiteral("0601"), 1, QStringLiteral("21"), QStringLiteral("10"),
                 QStringLiteral("1500"));
    }
    runHoldings();
    const struct {
        QStringList tgl;
        const char *year;
        double broughtForward;
    } cases[] = {
        {{"2002=-1000", "2003=-200"}, "2004", 200},           // 2002 is before the first loss year
        {{"2004=-500", "2006=-300", "2007=100"}, "2008", 200}, // 2004 is more than three years back
        {{"2005=-100", "2006=400"}, "2008", 0},                // gains outweigh the loss
    };
    for (const auto &c : cases) {
        sql(QStringLiteral("DELETE FROM TGL"));
        setTgl(c.tgl);
        ASSERT_TRUE(calcTaxReturn(QString::fromLatin1(c.year), false, forms)) << c.year;
        EXPECT_EQ(forms.lossBroughtForward, c.broughtForward) << c.tgl.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(TaxReturn, LargestSalesByTheirOwnContractAmount)
{
    // 1,500.5 dollars at 110.3 are 165,505 yen, more than the yen sale of
    // 100,000: the list still puts the yen sale first
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("100"), QStringLiteral("100000"),
             QStringLiteral("KPKINDCD='1',EXCHNGRATE=1"));
    addTrade(QStringLiteral("20050701"), 1, QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("1500.5"),
             QStringLiteral("KPKINDCD='1',EXCHNGRATE=110.3"), QStringLiteral("2"));
    const QVector<SaleLine> sales = largestSales(QStringLiteral("2005"));
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].trddt, QStringLiteral("20050601"));
    EXPECT_DOUBLE_EQ(sales[0].amount, 100000);
    EXPECT_EQ(sales[1].trddt, QStringLiteral("20050701"));
    // The amount handed over is converted even though the order ignores the rate, and it keeps its
    // fraction: 165,505.15.
    EXPECT_DOUBLE_EQ(sales[1].amount, 1500.5 * 110.3);
}

// Without EXCHNGRATE the yen proceeds of the dollar sale cannot be worked out. The run reports it
// in one message and one log line naming the trade, and the TGL row stored beforehand keeps its
// null SELLSUM and its 999s.
TEST_F(TaxReturn, DollarSaleWithoutRateStopsBeforeTgl)
{
    setTgl({"2005=123"});
    addTrade(QStringLiteral("20050110"), 1, QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("1000"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("1500"), QString(),
          QStringLiteral("2"));
    EXPECT_FALSE(calcTaxReturn(QStringLiteral("2005"), true, forms));

    EXPECT_EQ(msg->texts(),
              QStringList{QStringLiteral("為替レートが入力されていない取引があります。\nログを参照の上、株式売買画面にて入力してください。")});
    EXPECT_EQ(logTexts(folder(), now),
              QStringList{QStringLiteral("為替レート未入力: 証券会社=A,通貨=2,取引日=20050601,取引No=1,銘柄コード=7203,銘柄名=銘柄7203")});
    EXPECT_TRUE(forms.calls.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT TGLYEAR,SELLSUM,TGLSUM,GAIN,LOSS FROM TGL")), QStringList{"2005|~|123|999|999"});
    // what came before the stop stays: the account defaults
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE KPKINDCD='1'")), QStringLiteral("2"));
    EXPECT_FALSE(appBusy());
}

// Trades with KPKINDCD '5' stay out of the return, and the last buy is no sale, so nothing is left
// to declare and the run stops without adding a TGL row.
TEST_F(TaxReturn, OnlySpecifiedAccountSalesFindNoData)
{
    addTrade(QStringLiteral("20050110"), 1, QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("1000"),
          QStringLiteral("KPKINDCD='5'"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("1500"),
          QStringLiteral("KPKINDCD='5'"));
    addTrade(QStringLiteral("20050701"), 1, QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("1000"));
    EXPECT_FALSE(calcTaxReturn(QStringLiteral("2005"), false, forms));

    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("2005年度の取引データが見つかりません。(売却価額・取得費)")});
    EXPECT_TRUE(forms.calls.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringLiteral("0"));
    // the defaults were written first: the plain buy is general, the sale's yen rate is 1
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,KPKINDCD,EXCHNGRATE FROM TRD ORDER BY TRDDT")),
              (QStringList{"20050110|5|~", "20050601|5|1", "20050701|1|~"}));
}

// The year is checked before anything is written: KPKINDCD of the stored sale is still empty,
// whereas the two stops tested above come after the defaults.
TEST_F(TaxReturn, YearThatIsNotAYearRunsNothing)
{
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("1500"));
    for (const char *year : {"", "%", "20_5", " 2005"}) {
        msg->clear();
        EXPECT_FALSE(calcTaxReturn(QString::fromLatin1(year), true, forms)) << year;
        EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("年度の入力に誤りがあります。")}) << year;
    }
    EXPECT_TRUE(forms.calls.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT KPKINDCD FROM TRD")), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringLiteral("0"));
}

// With print on, each form is previewed before the next one is filled. The application is busy
// during the previews and free again once the call returns. The net gain is 130,000 - 100,000.
TEST_F(TaxReturn, OrderOfTheRunAndTheBusyFlag)
{
    addTrade(QStringLiteral("20050110"), 1, QStringLiteral("11"), QStringLiteral("100"), QStringLiteral("100000"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("100"), QStringLiteral("130000"));
    runHoldings();

    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2005"), true, forms));
    EXPECT_EQ(forms.calls, (QStringList{"form1 2005", "preview 1", "form2 2005", "preview 2", "form3 2005",
                                        "preview 3"}));
    EXPECT_TRUE(forms.busyInPreview);
    EXPECT_FALSE(appBusy());
    EXPECT_EQ(forms.figures.netGain, 30000);

    // without print: the same forms, no preview, nothing shown
    forms.calls.clear();
    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2005"), false, forms));
    EXPECT_EQ(forms.calls, (QStringList{"form1 2005", "form2 2005", "form3 2005"}));
    EXPECT_EQ(msg->count(), 0);
}

// Both results lie above 2,147,483,647, the largest signed 32-bit value, so they would not survive
// an int on the way to TGL. The half yen goes up in the proceeds, before the cost of 1,000,000,000
// comes off.
TEST_F(TaxReturn, FiguresBeyond32Bits)
{
    addTrade(QStringLiteral("20050110"), 1, QStringLiteral("11"), QStringLiteral("1000000"), QStringLiteral("1000000000"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("1000000"), QStringLiteral("4000000000.5"));
    runHoldings();
    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2005"), false, forms));
    EXPECT_EQ(forms.figures.proceeds, 4000000001LL);
    EXPECT_EQ(forms.figures.netGain, 3000000001LL);
    EXPECT_EQ(rows(QStringLiteral("SELECT SELLSUM,TGLSUM FROM TGL")), QStringList{"4000000001|3000000001"});
}

// Twelve digits before the point leave room for three decimals in a text of fifteen significant
// digits, so the 4 in the fourth place is lost before the rounding up.
TEST_F(TaxReturn, StoredAmountsCountAsTheirText)
{
    // Proceeds stored with 16 digits, 100000000000.0004, count as their text
    // 100000000000: no yen is rounded up for the fraction beyond it.
    addTrade(QStringLiteral("20050110"), 1, QStringLiteral("11"), QStringLiteral("1000"), QStringLiteral("1000"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("1000"),
             QStringLiteral("100000000000.0004"));
    runHoldings();
    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2005"), false, forms));
    EXPECT_EQ(forms.figures.proceeds, 100000000000LL);
    EXPECT_EQ(forms.figures.netGain, 100000000000LL - 1000);
    EXPECT_EQ(rows(QStringLiteral("SELECT SELLSUM,TGLSUM FROM TGL")), QStringList{"100000000000|99999999000"});
}

// A printing run logs a line for each sale that may qualify but shows a single message: 2006 has
// two such sales and one hint. UNITP is given because the log line quotes it.
TEST_F(TaxReturn, SpecialCaseHints)
{
    // 2005: shares acquired 2001-12-01 (second hint); 2006: acquired 2001-05-10 (first hint)
    addTrade(QStringLiteral("20011201"), 1, QStringLiteral("11"), QStringLiteral("100"), QStringLiteral("100000"));
    addTrade(QStringLiteral("20010510"), 1, QStringLiteral("11"), QStringLiteral("100"), QStringLiteral("90000"),
          QStringLiteral("BRANDCD='6758',BRANDNM='銘柄6758'"));
    addTrade(QStringLiteral("20050601"), 1, QStringLiteral("21"), QStringLiteral("100"), QStringLiteral("150000"),
          QStringLiteral("UNITP=1500"));
    addTrade(QStringLiteral("20060601"), 1, QStringLiteral("21"), QStringLiteral("50"), QStringLiteral("60000"),
          QStringLiteral("BRANDCD='6758',BRANDNM='銘柄6758',UNITP=1200"));
    addTrade(QStringLiteral("20060602"), 1, QStringLiteral("21"), QStringLiteral("50"), QStringLiteral("61000"),
          QStringLiteral("BRANDCD='6758',BRANDNM='銘柄6758',UNITP=1220"));
    runHoldings();

    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2005"), true, forms));
    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2006"), true, forms));
    const QString hint = QStringLiteral("株式の譲渡に係る特例を適用できる可能性があります。\n詳細はログを確認してください。");
    EXPECT_EQ(msg->texts(), (QStringList{hint, hint}));
    EXPECT_EQ(logTexts(folder(), now),
              (QStringList{
                  "「購入価格1000万円までの非課税の特例」を適用できる可能性あり:銘柄7203,100株×1500＝150000,2001/12/01取得",
                  "「平成13年9月30日以前に取得した上場株式等の取得費の特例」を適用できる可能性あり:銘柄6758,50株×1200＝60000,2001/05/10取得",
                  "「平成13年9月30日以前に取得した上場株式等の取得費の特例」を適用できる可能性あり:銘柄6758,50株×1220＝61000,2001/05/10取得",
              }));

    // no hints without print
    msg->clear();
    EXPECT_TRUE(calcTaxReturn(QStringLiteral("2006"), false, forms));
    EXPECT_EQ(msg->count(), 0);
}
