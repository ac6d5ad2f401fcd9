/*
 * Turns ledger rows into labelled, coloured bars and prepares the period dates used to select
 * them. The asset chart reads the snapshots of PRPTY in date order and the brand chart sums the
 * sold trades of TRD in SQL; a query that fails to open leaves the bars empty. Dates are handled
 * as YYYYMMDD text throughout, where text order is date order.
 */
#include "engine/chart_series.h"

#include "core/formats.h"
#include "core/masters.h"
#include "core/query.h"
#include "core/sql.h"

#include <algorithm>

AssetChart assetChartBars(const QString &start, const QString &end, double capital)
{
    AssetChart chart;
    QString condition;
    if (!start.isEmpty())
        condition = QStringLiteral("CALDT>=") + sqlStr(start);
    if (!end.isEmpty()) {
        // Joined only when a start was given; with both ends open the condition stays empty and
        // the query has no WHERE at all.
        if (!condition.isEmpty())
            condition += QStringLiteral(" AND ");
        condition += QStringLiteral("CALDT<=") + sqlStr(end);
    }
    Query q;
    double largest = 0;
    if (openSql(q, QStringLiteral("SELECT CALDT,CASHBLNC,STOCKVAL FROM PRPTY")
                       + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition)
                       + QStringLiteral(" ORDER BY CALDT"))) {
        const int dateColumn = q.fieldIndex(QStringLiteral("CALDT"));
        const int cashColumn = q.fieldIndex(QStringLiteral("CASHBLNC"));
        const int stockColumn = q.fieldIndex(QStringLiteral("STOCKVAL"));
        for (; !q.eof(); q.next()) {
            // "2024/01/05" loses its century and becomes "24/01/05".
            const QString label = fmtDate(q.field(dateColumn).asString()).mid(2, 8); // "YY/MM/DD"
            const double cash = q.field(cashColumn).asFloat();
            const double stock = q.field(stockColumn).asFloat();
            // Both lists grow together, so the same index means the same snapshot, which stacking
            // relies on.
            chart.cash.append({cash, label, kCashColour});
            chart.stock.append({stock, label, kStockColour});
            // The bars are stacked, so the axis must hold their sum: cash 300 and stock 500 need
            // 800, not 500.
            largest = std::max(largest, cash + stock);
        }
    }
    chart.axisMax = std::max(largest, capital);
    return chart;
}

QString brandBarLabel(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("？") : trimZen(fixWidth(name, 12));
}

QVector<ChartBar> brandGainBars()
{
    QVector<ChartBar> bars;
    Query q, work;
    // Each trade is converted at its own rate before summing, so gains in different currencies can
    // be ranked against each other. Trades without a computed cost are left out, as their whole
    // proceeds would otherwise count as gain.
    if (!openSql(q, QStringLiteral("SELECT CRNCYCD,BRANDCD,SUM(CNTRCTSUM*EXCHNGRATE) SUM_CNTRCTSUM,"
                                   "SUM(GETCOST*EXCHNGRATE) SUM_GETCOST,"
                                   "SUM(CNTRCTSUM*EXCHNGRATE-GETCOST*EXCHNGRATE) SUM_BALANCE FROM TRD")
                        + QStringLiteral(" WHERE GETCOST IS NOT NULL") + QStringLiteral(" GROUP BY CRNCYCD,BRANDCD")
                        + QStringLiteral(" ORDER BY SUM_BALANCE DESC")))
        return bars;
    for (; !q.eof(); q.next()) {
        const QString currency = q.fieldByName(QStringLiteral("CRNCYCD")).asString();
        // A group without currency is skipped; the brands after it still count.
        if (currency.isEmpty())
            continue;
        const double gain = q.fieldByName(QStringLiteral("SUM_BALANCE")).asFloat();
        const QString name = lookupBrandName(work, currency, q.fieldByName(QStringLiteral("BRANDCD")).asString());
        // A result of exactly 0 takes the gain colour.
        bars.append({gain, brandBarLabel(name), gain >= 0 ? kGainColour : kLossColour});
    }
    return bars;
}

QString completePeriodDate(const QString &text, const QDate &today)
{
    // In 2024 "0105" becomes "20240105"; the padding keeps the year at four digits. Text of
    // another length passes unchanged, so an empty end stays open.
    if (text.size() == 4)
        return QString::number(today.year()).rightJustified(4, QLatin1Char('0')) + text;
    return text;
}

bool periodInOrder(const QString &start, const QString &end)
{
    // Equal dates are in order. The comparison is by text, so both must already be in full
    // YYYYMMDD form: "0105" would sort before "20231231" whatever year was meant.
    return start.isEmpty() || end.isEmpty() || !(start > end);
}
