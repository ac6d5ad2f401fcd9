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

// The charge kinds: the first character of the kind combo's text.
enum ChargeKind { kPerOrder = 1, kPerDay = 2, kPerShares = 3 };

// How a bracket's fee parts count (UNITCD for CHRG and CHRGT, BUNITCD for
// BCHRG and BCHRGT); any other unit adds nothing.
const QLatin1String kAmountUnit("1");
const QLatin1String kPercentUnit("2");

// What a trade's bracket is chosen by and what its percents apply to.
struct Measure {
    QString value;        // a number literal
    long double base = 0;
    // The day's other charges, for the per-day kind.
    double dayCharge = 0, dayTax = 0;
};

// False when the kind is unknown or a value it needs is missing.
bool measureTrade(Query &query, const ChargeRequest &r, int kind, Measure *m)
{
    const double contract = numberOrZero(stripNumber(r.cntrctsum));
    switch (kind) {
    case kPerOrder:
        m->value = sqlNumText(r.cntrctsum);
        m->base = contract;
        break;
    case kPerDay: {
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
            m->dayCharge = num(query, "SUM_CHRG");
            m->dayTax = num(query, "SUM_CHRGT");
        }
        const double total = dayContract + contract;
        m->value = numText(total);
        // The day's fee is the bracket's fee on the day's total; this trade
        // carries what the day's other trades have not paid yet.
        m->base = total;
        break;
    }
    case kPerShares:
        if (r.stocks.isEmpty())
            return false;
        m->value = sqlNumText(r.stocks);
        m->base = numberOrZero(stripNumber(r.stocks));
        break;
    default:
        return false;
    }
    return m->value != QLatin1String("NULL");
}

// Opens the company's first bracket of the kind that holds the value; false
// when none does.
bool findBracket(Query &query, const ChargeRequest &r, const QString &kindCode, const QString &value)
{
    return openSql(query, QStringLiteral("SELECT * FROM TRDCHRG WHERE SCRTYCOCD=") + sqlStr(r.scrtycocd)
                              + QStringLiteral(" AND CRNCYCD=") + sqlStr(r.crncycd)
                              + QStringLiteral(" AND CHRGKINDCD=") + sqlStr(kindCode) + QStringLiteral(" AND MINTRDP<=")
                              + value + QStringLiteral(" AND MAXTRDP>=") + value + QStringLiteral(" ORDER BY CNT"))
        && !query.eof();
}

// The commission and its tax of the bracket the query holds, on that base.
Charges bracketCharge(const Query &bracket, long double base)
{
    const QString unit = bracket.fieldByName(QStringLiteral("UNITCD")).asString();
    const QString bunit = bracket.fieldByName(QStringLiteral("BUNITCD")).asString();
    const long double pct = 0.01L;
    long double c = 0, t = 0;
    if (unit == kAmountUnit) {
        c = num(bracket, "CHRG");
        t = num(bracket, "CHRGT");
    } else if (unit == kPercentUnit) {
        const long double over = base - num(bracket, "BTRDP");
        c = num(bracket, "CHRG") * over * pct;
        t = num(bracket, "CHRGT") * over * pct;
    }
    if (bunit == kAmountUnit) {
        c += num(bracket, "BCHRG");
        t += num(bracket, "BCHRGT");
    } else if (bunit == kPercentUnit) {
        c += num(bracket, "BCHRG") * base * pct;
        t += num(bracket, "BCHRGT") * base * pct;
    }
    return {static_cast<double>(c), static_cast<double>(t)};
}
} // namespace

bool lookupCharges(Query &query, const ChargeRequest &r, Charges *charges)
{
    if (r.scrtycocd.isEmpty() || r.crncycd.isEmpty() || r.cntrctsum.isEmpty())
        return false;
    const QChar first = r.kindText.isEmpty() ? QChar() : r.kindText.at(0);
    const int kind = first.isDigit() && first.unicode() < 128 ? first.digitValue() : 0;
    Measure measure;
    if (!measureTrade(query, r, kind, &measure)
        || !findBracket(query, r, textBefore(r.kindText, QStringLiteral(":")), measure.value))
        return false;
    const Charges fee = bracketCharge(query, measure.base);
    charges->commission = fee.commission - measure.dayCharge;
    charges->tax = fee.tax - measure.dayTax;
    return true;
}
