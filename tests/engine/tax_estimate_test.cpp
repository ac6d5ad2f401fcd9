/*
 * Checks the tax estimate of one year against rows put straight into TGL. The fixture stores a
 * year's amounts, estimateTax reads the row of the year asked for, and the result is its income
 * less what earlier years still have open as a loss. How far back those years go comes from
 * firstLossYear, checked first. LOSS is the part of a year's loss already used, so the open part
 * is the negative TGLSUM less LOSS.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"

#include "engine/tax_estimate.h"

namespace {
class TaxEstimateTest : public ProgramFolderTest {
protected:
    // The amounts go into the statement unquoted, so "NULL" gives a real null.
    void year(const char *y, const char *sell, const char *cost, const char *chrg, const char *chrgt, const char *sum,
              const char *loss)
    {
        sql(QStringLiteral("INSERT INTO TGL (TGLYEAR,SELLSUM,GETCOST,CHRG,CHRGT,TGLSUM,LOSS) VALUES "
                           "('%1',%2,%3,%4,%5,%6,%7)")
                .arg(QLatin1String(y), QLatin1String(sell), QLatin1String(cost), QLatin1String(chrg),
                     QLatin1String(chrgt), QLatin1String(sum), QLatin1String(loss)));
    }
};
} // namespace

TEST(TaxEstimateYears, LossesCountFromThreeYearsBeforeButNotBefore2003)
{
    EXPECT_EQ(firstLossYear(2004), 2003);
    EXPECT_EQ(firstLossYear(2008), 2005);
    EXPECT_EQ(firstLossYear(0), 2003);
}

TEST_F(TaxEstimateTest, IncomeLessTheOpenLossesOfTheThreeYearsBefore)
{
    year("2004", "0", "0", "0", "0", "-500", "0");       // before the window of 2008
    year("2005", "0", "0", "0", "0", "-100000", "30000"); // 70,000 still open
    year("2006", "0", "0", "0", "0", "-20000", "NULL");   // never computed: all open
    year("2007", "0", "0", "0", "0", "50000", "0");       // a gain year adds nothing
    year("2008", "1000000", "600000", "1000", "50", "398950", "0");

    // 308,950 at 15% is 46,342.5 and at 5% is 15,447.5; each goes up to a whole yen before the
    // sum, giving 61,791 where 20% in one step is 61,790.
    const struct {
        double itRate, ptRate;
        double incomeTax, residentTax;
    } cases[] = {{15, 5, 46343, 15448}, {7, 3, 21627, 9269}};
    for (const auto &c : cases) {
        const TaxEstimate e = estimateTax(QStringLiteral("2008"), c.itRate, c.ptRate);
        EXPECT_TRUE(e.hasYearRow);
        EXPECT_EQ(e.sellSum, 1000000);
        EXPECT_EQ(e.getCost, 600000);
        EXPECT_EQ(e.charges, 1050);
        EXPECT_EQ(e.income, 398950);
        EXPECT_EQ(e.carriedLoss, 90000);
        EXPECT_EQ(e.taxable, 308950);
        EXPECT_EQ(e.incomeTax, c.incomeTax);
        EXPECT_EQ(e.residentTax, c.residentTax);
        EXPECT_EQ(e.taxSum, c.incomeTax + c.residentTax);
    }
}

TEST_F(TaxEstimateTest, NoTaxWithoutTaxableIncome)
{
    year("2005", "0", "0", "0", "0", "-100000", "0");
    year("2006", "100000", "50000", "0", "0", "50000", "0"); // smaller than the loss
    year("2007", "100000", "150000", "0", "0", "-50000", "0");
    // 2006 has 50,000 less an open 100,000, which stops at 0 instead of going negative; 2099 and
    // the empty year have no row and still give zeros.
    for (const char *y : {"2006", "2007", "2099", ""}) {
        const TaxEstimate e = estimateTax(QString::fromLatin1(y), 15, 5);
        EXPECT_EQ(e.hasYearRow, QByteArray(y) == "2006" || QByteArray(y) == "2007") << y;
        EXPECT_EQ(e.taxable, 0) << y;
        EXPECT_EQ(e.taxSum, 0) << y;
    }
}
