#include "engine/trade_charges.h"

#include "core/formats.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/trade_codes.h"

namespace {
// The day's sums through their number text, as every stored number is read.
double num(const Query &q, const char *column)
{
    return numberOrZero(q.fieldByName(QLatin1String(column)).asString());
}
} // namespace

bool lookupCharges(Query &query, const ChargeRequest &r, Charges *charges)
{
    if (r.scrtycocd.isEmpty() || r.crncycd.isEmpty() || r.cntrctsum.isEmpty())
        return false;
    const QChar first = r.kindText.isEmpty() ? QChar() : r.kindText.at(0);
    const int kind = first.isDigit() && first.unicode() < 128 ? first.digitValue() : 0;
    const QString kindCode = textBefore(r.kindText, QStringLiteral(":"));
    const double contract = numberOrZero(stripNumber(r.cntrctsum));

    QString value;      // the bracket is chosen by this
    long double base = 0; // the percent parts apply to this
    double dayCharge = 0, dayTax = 0;
    switch (kind) {
    case 1:
        value = sqlNumText(r.cntrctsum);
        base = contract;
        break;
    case 2: {
        if (r.trddt.isEmpty())
            return false;
        // Only trades count towards the day (not the cash-balance row 0 or
        // the exchange legs 9999), and never the row's own stored record.
        QString sql = QStringLiteral("SELECT SUM(CNTRCTSUM) SUM_CNTRCTSUM,SUM(CHRG) SUM_CHRG,SUM(CHRGT) SUM_CHRGT FROM TRD"
                                     " WHERE SCRTYCOCD=")
                      + sqlStr(r.scrtycocd) + QStringLiteral(" AND CRNCYCD=") + sqlStr(r.crncycd)
                      + QStringLiteral(" AND TRDDT=") + sqlStr(r.trddt)
                      + QStringLiteral(" AND TRDCNT>=") + QString::number(kFirstTradeNumber)
                      + QStringLiteral(" AND TRDCNT<=") + QString::number(kMaxTradeNumber);
        if (!r.savedTrddt.isEmpty() && !r.savedTrdcnt.isEmpty())
            sql += QStringLiteral(" AND NOT (TRDDT=") + sqlStr(r.savedTrddt) + QStringLiteral(" AND TRDCNT=")
                   + sqlNum(r.savedTrdcnt) + QLatin1Char(')');
        if (!openSql(query, sql))
            return false;
        double dayContract = 0;
        if (!query.eof()) {
            dayContract = num(query, "SUM_CNTRCTSUM");
            dayCharge = num(query, "SUM_CHRG");
            dayTax = num(query, "SUM_CHRGT");
        }
        const double total = dayContract + contract;
        value = numText(total);
        // The day's fee is the bracket's fee on the day's total; this trade
        // carries what the day's other trades have not paid yet.
        base = total;
        break;
    }
    case 3:
        if (r.stocks.isEmpty())
            return false;
        value = sqlNumText(r.stocks);
        base = numberOrZero(stripNumber(r.stocks));
        break;
    default:
        return false;
    }
    if (value == QLatin1String("NULL"))
        return false;

    if (!openSql(query, QStringLiteral("SELECT * FROM TRDCHRG WHERE SCRTYCOCD=") + sqlStr(r.scrtycocd)
                            + QStringLiteral(" AND CRNCYCD=") + sqlStr(r.crncycd) + QStringLiteral(" AND CHRGKINDCD=")
                            + sqlStr(kindCode) + QStringLiteral(" AND MINTRDP<=") + value
                            + QStringLiteral(" AND MAXTRDP>=") + value + QStringLiteral(" ORDER BY CNT")))
        return false;
    if (query.eof())
        return false;

    const QString unit = query.fieldByName(QStringLiteral("UNITCD")).asString();
    const QString bunit = query.fieldByName(QStringLiteral("BUNITCD")).asString();
    const long double pct = 0.01L;
    long double c = 0, t = 0;
    if (unit == QLatin1String("1")) {
        c = num(query, "CHRG");
        t = num(query, "CHRGT");
    } else if (unit == QLatin1String("2")) {
        const long double over = base - num(query, "BTRDP");
        c = num(query, "CHRG") * over * pct;
        t = num(query, "CHRGT") * over * pct;
    }
    if (bunit == QLatin1String("1")) {
        c += num(query, "BCHRG");
        t += num(query, "BCHRGT");
    } else if (bunit == QLatin1String("2")) {
        c += num(query, "BCHRG") * base * pct;
        t += num(query, "BCHRGT") * base * pct;
    }
    charges->commission = static_cast<double>(c) - dayCharge;
    charges->tax = static_cast<double>(t) - dayTax;
    return true;
}
