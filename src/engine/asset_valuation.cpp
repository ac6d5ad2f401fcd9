/*
 * Reads the ledger tables into one AssetValuation, holding display lines plus running totals, and
 * can store the result as a row of PRPTY. valueAssets() drives the work: it finds the newest price
 * and rate dates first, because the holdings and the cash are valued as of those dates, then fills
 * the three lists. Foreign amounts pass through a RateBook shared by the whole valuation. The
 * final figures are added from the rounded totals, so they agree with what is shown.
 */
#include "engine/asset_valuation.h"

#include "core/formats.h"
#include "core/masters.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "engine/engine_support.h"


namespace {
const QString kYen = QStringLiteral("1");

// A stored rate: an empty column reads as 1, as everywhere in the ledger.
double storedRate(const Field &field)
{
    return field.asString().isEmpty() ? 1.0 : field.asFloat();
}

// MAX(TRDDT) of a SELECT as the date text and its YYYYMMDD number.
QString newestDate(Query &query, const QString &sql, int *number)
{
    QString date;
    if (openSql(query, sql) && !query.eof())
        date = query.fieldByName(QStringLiteral("MAX_TRDDT")).asString();
    bool ok = false;
    // "20240105" becomes 20240105; an empty or non-numeric text fails the conversion and gives 0,
    // which stands for no date.
    const int value = date.toInt(&ok);
    *number = ok ? value : 0;
    return date;
}

void valuePeriod(AssetValuation *v)
{
    Query q;
    QString last;
    if (openSql(q, QStringLiteral("SELECT MAX(TRDDT) MAX_TRDDT FROM TRD")) && !q.eof())
        last = q.fieldByName(QStringLiteral("MAX_TRDDT")).asString();
    // With no dated trade the year and both dates stay empty.
    if (last.isEmpty())
        return;
    v->year = last.left(4);
    v->lastDate = fmtDate(last);
    // Dates are YYYYMMDD text, so a prefix selects a year: a newest trade of 20240614 gives the
    // pattern '2024%' and the earliest trade of 2024.
    if (openSql(q, QStringLiteral("SELECT MIN(TRDDT) MIN_TRDDT FROM TRD") + QStringLiteral(" WHERE TRDDT LIKE ")
                       + sqlStr(v->year + QLatin1Char('%')))
        && !q.eof())
        v->firstDate = fmtDate(q.fieldByName(QStringLiteral("MIN_TRDDT")).asString());
}

void valueHoldings(AssetValuation *v, const RateBook &rates)
{
    // Three datasets, because `holdings` is still being walked while `price` and `work` are opened
    // anew for each row.
    Query holdings, price, work;
    if (!openSql(holdings, QStringLiteral("SELECT * FROM HVSTOCK") + QStringLiteral(" ORDER BY CRNCYCD,BRANDCD")))
        return;
    // Without any stock price this is '0', which sorts before every YYYYMMDD text: no price row
    // matches and the holdings are listed by name and quantity only.
    const QString priceDate = sqlStr(QString::number(v->priceDateNumber));
    for (; !holdings.eof(); holdings.next()) {
        const QString currency = holdings.fieldByName(QStringLiteral("CRNCYCD")).asString();
        const QString brand = holdings.fieldByName(QStringLiteral("BRANDCD")).asString();
        const Field quantity = holdings.fieldByName(QStringLiteral("RSTSTOCKS"));
        AssetStockLine line;
        line.name = lookupBrandName(work, currency, brand);
        line.quantity = quantity.asString();
        if (openSql(price, QStringLiteral("SELECT * FROM STOCKP") + QStringLiteral(" WHERE TRDDT<=") + priceDate
                               + QStringLiteral(" AND CRNCYCD=") + sqlStr(currency) + QStringLiteral(" AND BRANDCD=")
                               + sqlStr(brand) + QStringLiteral(" AND LASTP IS NOT NULL")
                               + QStringLiteral(" ORDER BY TRDDT DESC LIMIT 1"))
            && !price.eof()) {
            const Field last = price.fieldByName(QStringLiteral("LASTP"));
            const Field stored = price.fieldByName(QStringLiteral("EXCHNGRATE"));
            // Stays 1 for yen, and also for a currency without any rate row, since rateOn() leaves
            // its output alone when it finds nothing.
            double rate = 1;
            if (!stored.asString().isEmpty()) {
                rate = storedRate(stored);
            } else if (currency != kYen) {
                // Foreign prices entered by hand carry no rate: take the
                // currency's rate of that day, else the last one before it,
                // else the first one after it.
                rates.rateOn(currency, price.fieldByName(QStringLiteral("TRDDT")).asString(), &rate);
            }
            const double stocks = quantity.asFloat();
            const double value = last.asFloat() * stocks * rate;
            // Cost is converted at the same rate as the value, so the gain shows the price change
            // alone and no currency movement. With 100 shares bought at 10, now at 12, and a rate
            // of 150: value 180000, cost 150000, gain 30000.
            const double cost = rate * holdings.fieldByName(QStringLiteral("GETUNITP")).asFloat() * stocks;
            line.price = last.asString();
            line.value = numText(value);
            line.gain = numText(value - cost);
            v->stockTotal += value;
        }
        // Appended with or without a price, so a holding never drops out of the list; an unpriced
        // one has empty price, value and gain cells and adds nothing to the total.
        v->stocks.append(line);
    }
}

// Sums the dividends per currency and brand. Each row is converted at its own stored rate inside
// the SQL, so the amounts arrive in yen and need no RateBook.
void valueDividends(AssetValuation *v)
{
    Query rows, work;
    if (!openSql(rows, QStringLiteral("SELECT CRNCYCD,BRANDCD,SUM(STOCKS) SUM_STOCKS,SUM(DLVRYSUM*EXCHNGRATE) "
                                      "SUM_DLVRYSUM FROM DVD")
                           + QStringLiteral(" GROUP BY CRNCYCD,BRANDCD") + QStringLiteral(" ORDER BY CRNCYCD,BRANDCD")))
        return;
    for (; !rows.eof(); rows.next()) {
        const QString currency = rows.fieldByName(QStringLiteral("CRNCYCD")).asString();
        // Rows without a currency sort first; they are skipped, not the end of the list.
        if (currency.isEmpty())
            continue;
        const Field stocks = rows.fieldByName(QStringLiteral("SUM_STOCKS"));
        const double amount = rows.fieldByName(QStringLiteral("SUM_DLVRYSUM")).asFloat();
        AssetDividendLine line;
        line.name = lookupBrandName(work, currency, rows.fieldByName(QStringLiteral("BRANDCD")).asString());
        line.quantity = stocks.asString();
        // Guards the division: without a positive share count the unit price cell stays empty,
        // while the amount still counts. 4500 yen on 300 shares gives 15.
        if (stocks.asFloat() > 0)
            line.unitPrice = numText(amount / stocks.asFloat());
        line.amount = numText(amount);
        v->dividendTotal += amount;
        v->dividends.append(line);
    }
}

// Adds one line per company and currency of the walk list, valued at the newest rate date rather
// than at the date of the balance.
void valueCash(AssetValuation *v, const RateBook &rates)
{
    Query keys, balance, work;
    if (!openSql(keys, walkListSql()))
        return;
    const QString rateDate = QString::number(v->rateDateNumber);
    for (; !keys.eof(); keys.next()) {
        const WalkKey key = splitWalkKey(keys.fieldByName(QStringLiteral("KEY_LOOP")).asString());
        AssetCashLine line;
        line.company = lookupValue(work, QStringLiteral("SCRTYCO"), QStringLiteral("SCRTYCOCD"), key.company,
                                   QStringLiteral("SCRTYCONM"));
        line.currency = lookupValue(work, QStringLiteral("CRNCY"), QStringLiteral("CRNCYCD"), key.currency,
                                    QStringLiteral("CRNCYNM"));
        // A currency whose rate was not fetched on the newest rate date is
        // valued at its last rate before it; 1 only without any rate.
        double rate = 1;
        if (key.currency != kYen)
            rates.rateOn(key.currency, rateDate, &rate);
        line.rate = numText(rate);
        // A pair with no computed balance yet keeps its line and its rate, but has an empty yen
        // cell and adds 0 to the total.
        double yen = 0;
        // The balance of the last date that has one, its highest number.
        if (openSql(balance, QStringLiteral("SELECT TRDDT,TRDCNT,CASHBLNC FROM TRD") + pairFilter(key)
                                 + QStringLiteral(" AND CASHBLNC IS NOT NULL")
                                 + QStringLiteral(" ORDER BY TRDDT DESC,TRDCNT DESC LIMIT 1"))
            && !balance.eof()) {
            yen = balance.fieldByName(QStringLiteral("CASHBLNC")).asFloat() * rate;
            line.yen = numText(yen);
        }
        v->cashTotal += yen;
        v->cash.append(line);
    }
}
} // namespace

QString yenText(double value)
{
    return fmtAmount(value, 0, true);
}

double shownYen(double value)
{
    // Goes through the display text instead of rounding separately, so the number cannot differ
    // from what the user reads: 1234.5 is shown as "¥1,235" and comes back as 1235.
    return numberOrZero(stripNumber(yenText(value)));
}

bool RateBook::rateOn(const QString &currency, const QString &date, double *rate) const
{
    // One query per currency and date: the price table holds years of daily
    // prices of every brand, and a full read of it would cost more than the
    // whole valuation.
    const QString key = currency + QLatin1Char('|') + date;
    // `seen_` is mutable so that a const book can fill it while it is being asked. The separator
    // keeps currency and date apart in the key.
    auto found = seen_.constFind(key);
    if (found == seen_.constEnd()) {
        Query q;
        Found f{false, 1};
        const QString rows = QStringLiteral("SELECT TRDDT,EXCHNGRATE FROM STOCKP") + QStringLiteral(" WHERE CRNCYCD=")
            + sqlStr(currency) + QStringLiteral(" AND BRANDCD=") + sqlStr(currency)
            + QStringLiteral(" AND LASTP IS NOT NULL") + QStringLiteral(" AND TRDDT");
        bool read =
            openSql(q, rows + QStringLiteral("<=") + sqlStr(date) + QStringLiteral(" ORDER BY TRDDT DESC LIMIT 1"));
        // Without a rate on or before the date the nearest one after it is
        // still the currency's rate; 1 would count a dollar as a yen. A read
        // that failed has shown its message and is not tried the other way.
        if (read && q.eof())
            read = openSql(q, rows + QStringLiteral(">") + sqlStr(date) + QStringLiteral(" ORDER BY TRDDT LIMIT 1"));
        if (read && !q.eof())
            f = {true, storedRate(q.fieldByName(QStringLiteral("EXCHNGRATE")))};
        // Misses are remembered too, including failed reads, so a currency without a rate is
        // queried once per date and a failed read is not repeated for every holding.
        found = seen_.insert(key, f);
    }
    // On a miss `*rate` is not written: callers set their fallback before the call.
    if (found->found)
        *rate = found->rate;
    return found->found;
}

AssetValuation valueAssets(double capital)
{
    AssetValuation v;
    valuePeriod(&v);
    Query q;
    // STOCKP holds both stock prices and exchange rates; a row whose brand equals its currency is
    // a rate. The two kinds can end on different days, hence two separate dates.
    v.priceDate = fmtDate(newestDate(
        q, QStringLiteral("SELECT MAX(TRDDT) MAX_TRDDT FROM STOCKP") + QStringLiteral(" WHERE CRNCYCD<>BRANDCD"),
        &v.priceDateNumber));
    v.rateDate = fmtDate(newestDate(
        q, QStringLiteral("SELECT MAX(TRDDT) MAX_TRDDT FROM STOCKP") + QStringLiteral(" WHERE CRNCYCD=BRANDCD"),
        &v.rateDateNumber));
    const RateBook rates;
    valueHoldings(&v, rates);
    valueDividends(&v);
    valueCash(&v, rates);
    // Must follow the three value functions, which build the raw totals. Each total is rounded
    // before the addition, so the sum matches the shown parts: three totals of 100.4 give 300,
    // where adding first would give 301.
    v.shownStock = shownYen(v.stockTotal);
    v.shownDividend = shownYen(v.dividendTotal);
    v.shownCash = shownYen(v.cashTotal);
    v.assetTotal = v.shownStock + v.shownDividend + v.shownCash;
    v.balance = v.assetTotal - capital;
    return v;
}

// Expects a valuation whose shown figures are filled in, as valueAssets() returns it. PRPTY has no
// dividend column here, so dividends are stored together with the cash.
void writeAssetSnapshot(const AssetValuation &valuation)
{
    Query q;
    const QString date = sqlStr(QString::number(valuation.priceDateNumber));
    const QString cash = numText(valuation.shownDividend + valuation.shownCash);
    // Taken from the shown text, so the stored stock value is in whole yen like the cash beside
    // it.
    const QString stock = sqlNumText(yenText(valuation.stockTotal));
    const QString key = QStringLiteral(" WHERE CALDT=") + date + QStringLiteral(" AND CRNCYCD='0'");
    // The count decides between update and insert, so that repeating the snapshot for one price
    // date replaces its row instead of adding a second. If the count cannot be read, nothing is
    // written.
    if (!openSql(q, QStringLiteral("SELECT COUNT(*) CNT FROM PRPTY") + key))
        return;
    if (!q.eof() && q.fieldByName(QStringLiteral("CNT")).asInteger() != 0)
        execSql(q, QStringLiteral("UPDATE PRPTY SET") + QStringLiteral(" CASHBLNC=") + cash
                       + QStringLiteral(",STOCKVAL=") + stock + key);
    else
        execSql(q, QStringLiteral("INSERT INTO PRPTY (CALDT,CRNCYCD,CASHBLNC,STOCKVAL,EXCHNGRATE) VALUES (") + date
                       + QLatin1Char(',') + sqlStr(QStringLiteral("0")) + QLatin1Char(',') + cash + QLatin1Char(',')
                       + stock + QLatin1Char(',') + QStringLiteral("1") + QLatin1Char(')'));
}
