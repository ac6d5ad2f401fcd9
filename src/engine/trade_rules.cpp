/*
 * Works out the derived values of a trade row and checks a typed trade number. The functions share
 * no state, and only the number search reads the database, through the query its caller passes in.
 */
#include "engine/trade_rules.h"

#include "core/query.h"
#include "core/sql.h"

#include <QDate>

QString settlementDateFor(const QString &trddt)
{
    const QDate d = QDate::fromString(trddt, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        return QString();
    // Monday = 1 ... Sunday = 7.
    static const int days[] = {0, 3, 3, 5, 5, 5, 4, 3};
    // Slot 0 is a filler, as dayOfWeek() starts at 1. A Wednesday trade gets 5 days and settles on
    // Monday; Saturday's 4 and Sunday's 3 both reach Wednesday.
    return d.addDays(days[d.dayOfWeek()]).toString(QStringLiteral("yyyyMMdd"));
}

int nextTradeNumber(Query &query, const QString &scrtycocd, const QString &crncycd, const QString &trddt)
{
    if (!openSql(query, QStringLiteral("SELECT MAX(TRDCNT) MAX_TRDCNT FROM TRD WHERE SCRTYCOCD=") + sqlStr(scrtycocd)
                            + QStringLiteral(" AND CRNCYCD=") + sqlStr(crncycd) + QStringLiteral(" AND TRDDT=")
                            + sqlStr(trddt) + QStringLiteral(" AND TRDCNT<") + QString::number(kExchangeTradeNumber)))
        return 0;
    const int next = query.eof() ? kFirstTradeNumber : query.fieldByName(QStringLiteral("MAX_TRDCNT")).asInteger() + 1;
    // With 9998 taken, next is 9999, which belongs to the exchange legs, so the day counts as
    // full.
    if (next > kMaxTradeNumber)
        return -1;
    return next < kFirstTradeNumber ? kFirstTradeNumber : next;
}

bool isValidTradeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Comparing with the number's own text refuses "007" and "+7", which toInt() accepts.
    return ok && n >= kFirstTradeNumber && n <= kExchangeTradeNumber && text == QString::number(n);
}

double settlementAmount(const QString &trdkindcd, double contract, double charges)
{
    // With a contract of 1000 and charges of 10, a sale gives 990 and a purchase 1010.
    const bool receives = isSellKind(trdkindcd) || trdkindcd == kExchangeReceivedKind;
    return receives ? contract - charges : contract + charges;
}
