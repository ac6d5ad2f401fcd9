/*
 * Turns one currency exchange into two TRD rows, one for the currency paid out and one for the
 * currency received, and stores them together. exchangeLegs works out the amounts without touching
 * the database, and writeExchangeLegs passes its result leg by leg to writeLeg inside one
 * transaction. The legs share company, date and trade number, so the currency alone tells their
 * keys apart. exchangeRefusal is not called on this path: the pair has to be checked beforehand.
 */
#include "engine/exchange_legs.h"

#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"
#include "engine/trade_rules.h"

QString exchangeRefusal(const QString &fcrncycd, const QString &tcrncycd)
{
    if (fcrncycd == tcrncycd)
        return QStringLiteral("同じ通貨での為替取引はできません。");
    // Equal codes are already refused, so a pair that passes this test has yen on exactly one
    // side.
    if (fcrncycd != kYenCurrency && tcrncycd != kYenCurrency)
        return QStringLiteral("外貨⇔外貨での為替取引はできません。");
    return QString();
}

double exchangeSettlement(double yenAmount, double charges, bool yenPaidOut)
{
    return settlementAmount(yenPaidOut ? kExchangePaidOutKind : kExchangeReceivedKind, yenAmount, charges);
}

// Relies on one side being yen. With rate 150, foreign 100, chrg 500 and chrgt 50, the yen leg
// gets 15000 as unit price and contract sum and settles charges of 550; the foreign leg gets 100
// for all three sums, no charges and rate 150.
QVector<ExchangeLeg> exchangeLegs(const ExchangeEntry &e)
{
    const double yenAmount = e.rate * e.foreign;
    const bool yenPaidOut = e.fcrncycd == kYenCurrency;
    QVector<ExchangeLeg> legs;
    for (const bool paidOut : {true, false}) {
        ExchangeLeg leg;
        leg.crncycd = paidOut ? e.fcrncycd : e.tcrncycd;
        leg.trdkindcd = paidOut ? kExchangePaidOutKind : kExchangeReceivedKind;
        if (leg.crncycd == kYenCurrency) {
            leg.unitp = leg.cntrctsum = yenAmount;
            leg.chrg = e.chrg;
            leg.chrgt = e.chrgt;
            leg.dlvrysum = exchangeSettlement(yenAmount, e.chrg + e.chrgt, yenPaidOut);
            leg.exchngrate = 1;
        } else {
            leg.unitp = leg.cntrctsum = leg.dlvrysum = e.foreign;
            leg.chrg = leg.chrgt = 0;
            leg.exchngrate = e.rate;
        }
        legs.append(leg);
    }
    return legs;
}

namespace {
bool writeLeg(Query &query, const ExchangeEntry &e, const QString &number, const ExchangeLeg &leg)
{
    const QString where = QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(e.scrtycocd) + QStringLiteral(" AND CRNCYCD=")
                          + sqlStr(leg.crncycd) + QStringLiteral(" AND TRDDT=") + sqlStr(e.trddt)
                          + QStringLiteral(" AND TRDCNT=") + number;
    if (!openSql(query, QStringLiteral("SELECT COUNT(*) CNT FROM TRD") + where))
        return false;
    // COUNT(*) yields a row even when nothing matches, so the value decides between insert and
    // update, not eof.
    const bool exists = !query.eof() && query.fieldByName(QStringLiteral("CNT")).asInteger() != 0;
    QString sql;
    if (!exists) {
        sql = QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,STOCKS,UNITP,CNTRCTSUM,CHRG,"
                             "CHRGT,DLVRYSUM,DLVRYDT,MEMO,EXCHNGRATE,STATCD) VALUES (")
              + QStringList{sqlStr(e.scrtycocd), sqlStr(leg.crncycd), sqlStr(e.trddt), number, sqlStr(leg.trdkindcd),
                            QStringLiteral("1"), numText(leg.unitp), numText(leg.cntrctsum), numText(leg.chrg),
                            numText(leg.chrgt), numText(leg.dlvrysum), sqlStr(e.dlvrydt), sqlStr(e.memo),
                            numText(leg.exchngrate), sqlStr(kStatePending)}
                    .join(QLatin1Char(','))
              + QLatin1Char(')');
    } else {
        // An update puts the row back to pending and clears CASHBLNC, so no balance worked out
        // from the former amounts stays on it. Columns not named here keep their values.
        sql = QStringLiteral("UPDATE TRD SET TRDKINDCD=") + sqlStr(leg.trdkindcd) + QStringLiteral(",STOCKS=1")
              + QStringLiteral(",UNITP=") + numText(leg.unitp) + QStringLiteral(",CNTRCTSUM=") + numText(leg.cntrctsum)
              + QStringLiteral(",CHRG=") + numText(leg.chrg) + QStringLiteral(",CHRGT=") + numText(leg.chrgt)
              + QStringLiteral(",DLVRYSUM=") + numText(leg.dlvrysum) + QStringLiteral(",DLVRYDT=") + sqlStr(e.dlvrydt)
              + QStringLiteral(",MEMO=") + sqlStr(e.memo) + QStringLiteral(",CASHBLNC=NULL")
              + QStringLiteral(",EXCHNGRATE=") + numText(leg.exchngrate) + QStringLiteral(",STATCD=")
              + sqlStr(kStatePending) + where;
    }
    return execSql(query, sql);
}
} // namespace

bool writeExchangeLegs(Query &query, const ExchangeEntry &e)
{
    // A number that is not a plain decimal would make the key NULL: fall back to the exchange number.
    QString number = sqlNum(e.trdcnt);
    if (number == QLatin1String("NULL"))
        number = QString::number(kExchangeTradeNumber);
    // Both legs hang on this unit: returning from the loop skips the commit, so a first leg is not
    // kept without its second.
    SqlTransaction unit;
    for (const ExchangeLeg &leg : exchangeLegs(e)) {
        if (!writeLeg(query, e, number, leg))
            return false;
    }
    return commitUnit(unit);
}
