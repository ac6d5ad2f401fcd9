/*
 * Turns quote values into SQL for STOCKP, PTFLO and BRAND. Both price writers build the WHERE of
 * their key, ask with a COUNT whether that row exists, then run either an UPDATE or an INSERT. The
 * check and the write share the caller's Query, so the answer has to be taken out before the next
 * statement replaces it. No transaction is opened here: writeQuote in quote_update.cpp puts the
 * name registration and the price row into one.
 */
#include "quotes/quote_writers.h"

#include "core/VELMO_common.h"
#include "core/number_text.h"
#include "core/query.h"
#include "quotes/quote_readers.h"

namespace {
// Whether a row with the key exists; a COUNT that fails counts as none.
bool rowExists(Query &query, const QString &table, const QString &where)
{
    // COUNT gives a row holding 0 when nothing matches, so the value decides, not eof. The table
    // name is joined directly to `where`, which must therefore begin with a space. After a failed
    // COUNT the writers take their INSERT branch.
    if (!openSql(query, QStringLiteral("SELECT COUNT(*) CNT FROM ") + table + where) || query.eof())
        return false;
    return query.fieldByName(QStringLiteral("CNT")).asInteger() != 0;
}
} // namespace

QString sqlPriceOrNull(double x)
{
    // 0 is a real value and stays a number, while the reader's default of -1 becomes NULL. A
    // quantity that may be negative must not come through here, since its sign would turn it into
    // NULL.
    return x >= 0 ? numText(x) : QStringLiteral("NULL");
}

// The date is part of the key, so a second update with the same TRDDT rewrites that day's row and
// a new date adds one. A rate arrives with its currency code as both crncycd and brandcd, and with
// the rate as both lastp and exchngrate.
void writeStockp(Query &query, const QString &trddt, const QString &crncycd, const QString &brandcd, double lastp,
                 double openp, double highp, double lowp, double vol, double exchngrate)
{
    const QString where = QStringLiteral(" WHERE TRDDT=") + sqlStr(trddt) + QStringLiteral(" AND CRNCYCD=")
                          + sqlStr(crncycd) + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd);
    QString statement;
    // The UPDATE sets every value column: an openp of -1 replaces a stored opening price with NULL
    // instead of keeping it. The same happens to EXCHNGRATE when a US price comes with a dollar
    // rate of -1.
    if (rowExists(query, QStringLiteral("STOCKP"), where))
        statement = QStringLiteral("UPDATE STOCKP SET LASTP=") + sqlPriceOrNull(lastp) + QStringLiteral(",OPENP=")
                    + sqlPriceOrNull(openp) + QStringLiteral(",HIGHP=") + sqlPriceOrNull(highp)
                    + QStringLiteral(",LOWP=") + sqlPriceOrNull(lowp) + QStringLiteral(",VOL=") + sqlPriceOrNull(vol)
                    + QStringLiteral(",EXCHNGRATE=") + sqlPriceOrNull(exchngrate) + where;
    else
        statement = QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,OPENP,HIGHP,LOWP,VOL,EXCHNGRATE) "
                                   "VALUES (")
                    + sqlStr(trddt) + QLatin1Char(',') + sqlStr(crncycd) + QLatin1Char(',') + sqlStr(brandcd)
                    + QLatin1Char(',') + sqlPriceOrNull(lastp) + QLatin1Char(',') + sqlPriceOrNull(openp)
                    + QLatin1Char(',') + sqlPriceOrNull(highp) + QLatin1Char(',') + sqlPriceOrNull(lowp)
                    + QLatin1Char(',') + sqlPriceOrNull(vol) + QLatin1Char(',') + sqlPriceOrNull(exchngrate)
                    + QLatin1Char(')');
    execSql(query, statement);
}

void writePtflo(Query &query, const QString &trddt, const QString &crncycd, const QString &brandcd,
                const QString &trdtm, double lastp, double openp, double highp, double lowp, double vol,
                double chngp, double bidp, double askp, double exchngrate)
{
    // The change has its own path because -12.5 is a valid value that sqlPriceOrNull would drop.
    // Only exactly kNoChange becomes the empty text that sqlNum gets.
    const QString change = chngp == kNoChange ? QString() : numText(chngp);
    // TRDDT is not in this key: a symbol keeps one row whose date and time move forward with each
    // write.
    const QString where =
        QStringLiteral(" WHERE CRNCYCD=") + sqlStr(crncycd) + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd);
    QString statement;
    if (rowExists(query, QStringLiteral("PTFLO"), where))
        statement = QStringLiteral("UPDATE PTFLO SET TRDDT=") + sqlStr(trddt) + QStringLiteral(",TRDTM=")
                    + sqlStr(trdtm) + QStringLiteral(",LASTP=") + sqlPriceOrNull(lastp) + QStringLiteral(",OPENP=")
                    + sqlPriceOrNull(openp) + QStringLiteral(",HIGHP=") + sqlPriceOrNull(highp)
                    + QStringLiteral(",LOWP=") + sqlPriceOrNull(lowp) + QStringLiteral(",VOL=") + sqlPriceOrNull(vol)
                    + QStringLiteral(",CHNGP=") + sqlNum(change) + QStringLiteral(",BIDP=") + sqlPriceOrNull(bidp)
                    + QStringLiteral(",ASKP=") + sqlPriceOrNull(askp) + QStringLiteral(",EXCHNGRATE=")
                    + sqlPriceOrNull(exchngrate) + where;
    else
        statement = QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,TRDTM,LASTP,OPENP,HIGHP,LOWP,VOL,CHNGP,"
                                   "BIDP,ASKP,EXCHNGRATE) VALUES (")
                    + sqlStr(trddt) + QLatin1Char(',') + sqlStr(crncycd) + QLatin1Char(',') + sqlStr(brandcd)
                    + QLatin1Char(',') + sqlStr(trdtm) + QLatin1Char(',') + sqlPriceOrNull(lastp) + QLatin1Char(',')
                    + sqlPriceOrNull(openp) + QLatin1Char(',') + sqlPriceOrNull(highp) + QLatin1Char(',')
                    + sqlPriceOrNull(lowp) + QLatin1Char(',') + sqlPriceOrNull(vol) + QLatin1Char(',')
                    + sqlNum(change) + QLatin1Char(',') + sqlPriceOrNull(bidp) + QLatin1Char(',')
                    + sqlPriceOrNull(askp) + QLatin1Char(',') + sqlPriceOrNull(exchngrate) + QLatin1Char(')');
    execSql(query, statement);
}

void registerBrandName(Query &query, const QString &crncycd, const QString &brandcd, const QString &name)
{
    if (name.isEmpty())
        return;
    // Unlike rowExists, a failed query here does not count as "no row": nothing is registered.
    if (!openSql(query, QStringLiteral("SELECT BRANDNM FROM BRAND WHERE CRNCYCD=") + sqlStr(crncycd)
                            + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd)))
        return;
    // Only the presence of the row counts; the BRANDNM it holds is not looked at. eof is tested
    // before upsertBrand gets the same query.
    if (query.eof())
        upsertBrand(query, crncycd, brandcd, name);
}
