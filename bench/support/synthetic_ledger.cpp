/*
 * Fills the trade table with a reproducible ten-year history and can clear the calculated columns
 * again, so that an engine can be timed from the same starting point. The generator walks forward
 * in time, drawing a company, a brand, a price step and a buy or sale for each trade, while hash
 * tables carry the running number, holding and price from one trade to the next. All rows go
 * through one prepared insert inside one transaction on the shared connection, which must be open
 * beforehand. The returned totals tell the caller how many rows of each sort were written.
 */
#include "support/synthetic_ledger.h"

#include "core/query.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <random>

namespace {
QSqlDatabase db()
{
    return QSqlDatabase::database(QLatin1String(kDbConnection), false);
}

// Prepares the insert once and reuses it for every row. It needs an open connection when
// constructed, because the member query is bound to it before the constructor body runs.
struct Inserter {
    QSqlQuery q{db()};
    Inserter()
    {
        q.prepare(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                                 "CNTRCTSUM,CHRG,DLVRYSUM,DLVRYDT,CASHBLNC,STATCD) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,'00')"));
    }
    void add(const QString &co, const QString &cur, const QString &date, int cnt, const QVariant &kind,
             const QVariant &brand, double stocks, double unitp, double sum, double chrg, double dlvry,
             const QVariant &blnc)
    {
        // The order must match the column list above. The date appears twice, as trade date and as
        // delivery date, and a row without a brand gets a null brand name as well.
        const QVariantList values{co, cur, date, cnt, kind, brand,
                                  brand.isNull() ? QVariant() : QVariant(QStringLiteral("銘柄") + brand.toString()),
                                  stocks, unitp, sum, chrg, dlvry, date, blnc};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
    }
};
} // namespace

SyntheticLedger generateLedger(int trades, unsigned seed)
{
    std::mt19937 random(seed);
    // Both ends are included. Every call advances the shared generator, so adding, removing or
    // reordering a pick() changes all rows after it for the same seed.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QString companies[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

    SyntheticLedger ledger;
    ledger.splitBrand = QStringLiteral("1000");
    // Without the surrounding transaction SQLite would commit each insert separately, which is far
    // slower.
    db().transaction();
    Inserter insert;
    QHash<QString, int> nextCount;  // company|currency|date -> next TRDCNT
    QHash<QString, double> held;    // company|brand -> shares
    QHash<QString, double> price;   // brand -> current unit price
    const QDate first(2014, 1, 6);
    const int days = 3650;
    int lastYear = 0;
    for (int i = 0; i < trades; ++i) {
        // Spreads the trades evenly over the days: of 20000 trades, number 10000 falls on day
        // 1825, which is 2019-01-05. The 64-bit product matters from about 588000 trades on, where
        // i * 3650 no longer fits in an int.
        const QDate day = first.addDays(qint64(i) * days / trades);
        const QString date = day.toString(QStringLiteral("yyyyMMdd"));
        if (day.year() != lastYear) {
            // New year's cash-balance settings of every company and currency.
            lastYear = day.year();
            for (const QString &co : companies) {
                for (const char *cur : {"1", "2"}) {
                    // Number 0 puts the settings ahead of the trades of the same date, which is
                    // that of the year's first trade rather than 1 January. Only the first year
                    // gets an opening balance of 10000000; later years start with null.
                    insert.add(co, QLatin1String(cur), date, 0, QVariant(), QVariant(), 0, 0, 0, 0, 0,
                               lastYear == first.year() ? 10000000.0 : QVariant());
                    ++ledger.otherRows;
                }
            }
        }
        const QString co = companies[pick(0, 2)];
        if (i % 100 == 50) {
            // An exchange: yen paid out, dollars received, both as number 9999.
            const double dollars = pick(1000, 5000);
            insert.add(co, QStringLiteral("1"), date, 9999, QStringLiteral("41"), QVariant(), dollars, 110, dollars * 110,
                       0, dollars * 110, QVariant());
            insert.add(co, QStringLiteral("2"), date, 9999, QStringLiteral("31"), QVariant(), dollars, 110, dollars, 0,
                       dollars, QVariant());
            ledger.otherRows += 2;
        }
        // 150 yen brands and 50 dollar brands; the first is traded most.
        const int b = pick(0, 9) == 0 ? 0 : pick(0, 199);
        const bool yen = b < 150;
        const QString cur = yen ? QStringLiteral("1") : QStringLiteral("2");
        const QString brand = yen ? QString::number(1000 + b) : QStringLiteral("US%1").arg(b);
        const QString heldKey = co + QLatin1Char('|') + brand;
        // A brand seen for the first time is inserted with 0, which means no price yet. The
        // reference writes the new price back, so each brand's price drifts from trade to trade,
        // and the lower bounds keep it above zero.
        double &p = price[brand];
        if (p == 0)
            p = yen ? pick(300, 5000) : pick(1000, 20000) / 100.0;
        p = yen ? qMax(1.0, p + pick(-50, 50)) : qMax(0.01, p + pick(-100, 100) / 100.0);

        double stocks = 0;
        bool buy = true;
        const double have = held.value(heldKey);
        // With shares in hand, rolls 0 to 24 sell half, 25 to 37 sell everything, 99 oversells and
        // the rest buy. With nothing in hand only 99 sells.
        const int roll = pick(0, 99);
        if (have > 0 && roll < 25) {
            buy = false; // partial sale
            // Half is rounded down but never below one share: 5 held sells 2, and 1 held sells 1.
            stocks = qMax(1.0, double(int(have / 2)));
        } else if (have > 0 && roll < 38) {
            buy = false; // sold out
            stocks = have;
        } else if (roll == 99) {
            buy = false; // beyond the holding
            // The holding ends at -100 whatever it was: 300 held gives a sale of 400.
            stocks = have + 100;
        } else {
            stocks = yen ? pick(1, 10) * 100 : pick(1, 50);
        }
        held[heldKey] = have + (buy ? stocks : -stocks);
        const double sum = yen ? double(qint64(stocks * p)) : qRound64(stocks * p * 100) / 100.0;
        const double chrg = yen ? 500 : 9.95;
        const QString countKey = co + QLatin1Char('|') + cur + QLatin1Char('|') + date;
        // Numbers start at 1 for each company, currency and date, which leaves 0 to the settings
        // rows.
        const int cnt = nextCount.value(countKey, 1);
        nextCount[countKey] = cnt + 1;
        // The charge is added to what a buy costs and taken off what a sale brings: 50000 yen
        // becomes 50500 or 49500.
        insert.add(co, cur, date, cnt, buy ? QStringLiteral("11") : QStringLiteral("21"), brand, stocks, p, sum, chrg,
                   buy ? sum + chrg : sum - chrg, QVariant());
        ++ledger.trades;
        // Dates never go backwards in this loop, so the last assignment is the newest date.
        ledger.lastDate = date;
    }
    db().commit();
    return ledger;
}

void resetDerivedColumns()
{
    QSqlQuery q(db());
    // Rows numbered 0 are spared because their cash balance is an input: clearing it would lose
    // the opening balance of the first year.
    q.exec(QStringLiteral("UPDATE TRD SET CASHBLNC=NULL,RSTSTOCKS=NULL,GETCOST=NULL,FGETDT=NULL,TGETDT=NULL,STATCD='00' "
                          "WHERE TRDCNT<>0"));
    q.exec(QStringLiteral("DELETE FROM HVSTOCK"));
}
