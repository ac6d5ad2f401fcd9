/*
 * Turns a year's stored TGL row into an estimate: income from the row, less what earlier years'
 * losses still have open, times the two rates. The taxes are computed outside the row check, so a
 * missing row yields zeros by the same path.
 */
#include "engine/tax_estimate.h"

#include "core/query.h"
#include "core/sql.h"
#include "engine/asset_valuation.h"

#include <algorithm>
#include <cmath>

int firstLossYear(int year)
{
    // 2005 gives 2003 rather than 2002, and 2010 gives 2007.
    return std::max(year - 3, 2003);
}

TaxEstimate estimateTax(const QString &year, double incomeRate, double residentRate)
{
    TaxEstimate e;
    Query q;
    if (!year.isEmpty() && openSql(q, QStringLiteral("SELECT * FROM TGL") + QStringLiteral(" WHERE TGLYEAR=") + sqlStr(year))
        && !q.eof()) {
        e.hasYearRow = true;
        // The loss query below reuses q, so the row's figures are read before it.
        e.sellSum = q.fieldByName(QStringLiteral("SELLSUM")).asFloat();
        e.getCost = q.fieldByName(QStringLiteral("GETCOST")).asFloat();
        e.charges = q.fieldByName(QStringLiteral("CHRG")).asFloat() + q.fieldByName(QStringLiteral("CHRGT")).asFloat();
        e.income = e.sellSum - e.getCost - e.charges;

        bool ok = false;
        int number = year.toInt(&ok);
        if (!ok)
            number = 0;
        // TGLSUM + LOSS is what a loss year still has open; a row whose LOSS
        // was never computed has absorbed nothing yet.
        if (openSql(q, QStringLiteral("SELECT SUM(TGLSUM+IFNULL(LOSS,0)) SUM_LOSS FROM TGL")
                           + QStringLiteral(" WHERE TGLYEAR>=") + sqlStr(QString::number(firstLossYear(number)))
                           + QStringLiteral(" AND TGLYEAR<") + sqlStr(year) + QStringLiteral(" AND TGLSUM<0"))
            && !q.eof())
            e.carriedLoss = std::fabs(q.fieldByName(QStringLiteral("SUM_LOSS")).asFloat());
        // An income of 500000 against losses of 200000 leaves 300000; against 700000 taxable stays
        // 0.
        if (e.income > 0 && e.income - e.carriedLoss >= 0)
            e.taxable = e.income - e.carriedLoss;
    }
    e.incomeTax = shownYen(e.taxable * incomeRate * 0.01);
    e.residentTax = shownYen(e.taxable * residentRate * 0.01);
    e.taxSum = e.incomeTax + e.residentTax;
    return e;
}
