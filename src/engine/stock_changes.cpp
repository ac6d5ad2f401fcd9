#include "engine/stock_changes.h"

#include "engine/engine_support.h"
#include "core/busy.h"
#include "core/files.h"
#include "core/formats.h"
#include "engine/holdings.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"

namespace {
QString field(const Query &q, const char *name)
{
    return q.fieldByName(QLatin1String(name)).asString();
}

// One due change, read off the change query before anything else uses it.
struct StockChange {
    QString baseDate, changeDate, kind, currency, brand;
    QString before, after; // share counts as stored; empty when not given
    QString newCode, newName;

    explicit StockChange(const Query &q)
        : baseDate(field(q, "BASEDT")), changeDate(field(q, "CHNGDT")), kind(field(q, "CHNGKINDCD")),
          currency(field(q, "CRNCYCD")), brand(field(q, "BRANDCD")), before(field(q, "BSTOCKS")),
          after(field(q, "ASTOCKS")), newCode(field(q, "ABRANDCD")), newName(field(q, "ABRANDNM"))
    {
    }

    QString brandOf(const QString &code) const
    {
        return QStringLiteral(" WHERE CRNCYCD=") + sqlStr(currency) + QStringLiteral(" AND BRANDCD=") + sqlStr(code);
    }
};

// Sets the brand's trade rows back to pending, for every company or one.
void resetBrand(Query &work, const StockChange &change, const QString &code, const QString &company = QString())
{
    execSql(work, QStringLiteral("DELETE FROM HVSTOCK") + change.brandOf(code));
    QString where = change.brandOf(code);
    if (!company.isEmpty())
        where += QStringLiteral(" AND SCRTYCOCD=") + sqlStr(company);
    execSql(work, QStringLiteral("UPDATE TRD SET RSTSTOCKS=NULL,GETCOST=NULL,STATCD=") + sqlStr(kStatePending)
                      + where);
}

// Shares of the brand at the company: bought minus sold, counted in the
// units after the changes applied so far.
double sharesHeld(Query &work, const StockChange &change, const QString &company, bool deliveredAfterBase)
{
    double held = 0;
    for (const bool buys : {true, false}) {
        QString sql = QStringLiteral("SELECT SUM(IFNULL(CHNGSTOCKS,STOCKS)) SUM_STOCKS FROM TRD WHERE SCRTYCOCD=")
            + sqlStr(company) + QStringLiteral(" AND CRNCYCD=") + sqlStr(change.currency)
            + QStringLiteral(" AND TRDKINDCD LIKE ") + sqlStr(buys ? kBuyKindPattern : kSellKindPattern) + QStringLiteral(" AND BRANDCD=")
            + sqlStr(change.brand);
        if (deliveredAfterBase)
            sql += QStringLiteral(" AND DLVRYDT>") + sqlStr(change.baseDate);
        // Through the number text, as every stored number is read: the raw sum
        // of unrounded parts misses the whole number in its last digits and
        // would make a sold-out company hold a little less than nothing.
        double sum = 0;
        if (openSql(work, sql) && !work.eof())
            sum = work.fieldByName(QStringLiteral("SUM_STOCKS")).asFloat();
        held += buys ? sum : -sum;
    }
    return storedNumber(held);
}

// Multiplies the quantities delivered by the base date; returns the rows written.
int rescale(Query &work, const StockChange &change)
{
    const double before = numberOrZero(change.before);
    const double after = numberOrZero(change.after);
    if (!(before > 0) || !(after > 0)) {
        writeLogIfEnabled(QStringLiteral("株式変更の変更前株数または変更後株数がゼロ以下のため株数を変更できません。:銘柄コード=")
                          + change.brand);
        return 0;
    }
    resetBrand(work, change, change.brand);
    updateHoldings();
    // The holdings run took the hourglass away.
    setWaitCursor();

    int count = 0;
    Query walk, rows;
    // Compiled once for every row of the brand; the row is found by its key
    // texts as read, so a row with an empty key part is left as before.
    SqlStatement rescaled(QStringLiteral("UPDATE TRD SET CHNGSTOCKS=? WHERE SCRTYCOCD=? AND CRNCYCD=? AND TRDDT=?"
                                         " AND TRDCNT=?"));
    // Every company that traded the brand, also one no longer in SCRTYCO.
    if (!openSql(walk, QStringLiteral("SELECT DISTINCT SCRTYCOCD FROM TRD") + change.brandOf(change.brand)
                           + QStringLiteral(" ORDER BY SCRTYCOCD")))
        return 0;
    for (; !walk.eof(); walk.next()) {
        const QString company = field(walk, "SCRTYCOCD");
        if (company.isEmpty())
            continue; // no key can address such rows
        const double held =
            storedNumber(sharesHeld(work, change, company, false) - sharesHeld(work, change, company, true));
        if (held < 0) {
            writeLogIfEnabled(QStringLiteral("基準日以前における株式変更後数量としての持ち株数がゼロ以下(通常ありえない)のため変更更新できません。:銘柄コード=")
                              + change.brand);
        } else if (openSql(rows, QStringLiteral("SELECT * FROM TRD WHERE SCRTYCOCD=") + sqlStr(company)
                                     + QStringLiteral(" AND CRNCYCD=") + sqlStr(change.currency)
                                     + QStringLiteral(" AND BRANDCD=") + sqlStr(change.brand)
                                     + QStringLiteral(" AND DLVRYDT<=") + sqlStr(change.baseDate)
                                     + QStringLiteral(" ORDER BY TRDDT DESC,TRDCNT DESC"))) {
            for (; !rows.eof(); rows.next()) {
                const double q = tradeQuantity(rows);
                const double changed = double((long double)q * after / before);
                if (!rescaled.exec({storedNumber(changed), field(rows, "SCRTYCOCD"), field(rows, "CRNCYCD"),
                                    field(rows, "TRDDT"), field(rows, "TRDCNT")})
                    || rescaled.rowsAffected() == 0)
                    continue;
                writeLogIfEnabled(QStringLiteral("株式変更を行いました。[") + QStringLiteral("銘柄=") + change.brand
                                  + QLatin1Char(':') + field(rows, "BRANDNM") + QLatin1Char(',') + QStringLiteral("約定日=")
                                  + field(rows, "TRDDT") + QLatin1Char(',') + QStringLiteral("株数=") + numText(q)
                                  + QStringLiteral("->") + numText(changed) + QLatin1Char(',') + QLatin1Char(']'));
                ++count;
            }
        }
        // Pending again: the next holdings run takes the new quantities.
        resetBrand(work, change, change.brand, company);
    }
    return count;
}

void changeCode(Query &work, const StockChange &change, bool holdingRebuilt)
{
    const QString newCode = sqlStr(change.newCode);
    const QString old = change.brandOf(change.brand);
    for (const char *table : {"TRD", "DVD", "STOCKP"})
        execSql(work, QStringLiteral("UPDATE ") + QLatin1String(table) + QStringLiteral(" SET BRANDCD=") + newCode + old);
    if (openSql(work, QStringLiteral("SELECT * FROM BRAND") + change.brandOf(change.newCode)) && work.eof())
        execSql(work, QStringLiteral("UPDATE BRAND SET BRANDCD=") + newCode + old);
    if (!holdingRebuilt) {
        // The holding follows the rows to the new code: without a rebuild the
        // next sale would find no holding and be costed at nothing.
        execSql(work, QStringLiteral("DELETE FROM HVSTOCK") + old);
        resetBrand(work, change, change.newCode);
    }
}

// "X IS NULL" for an empty key part, so that such a change can be marked too
// and is not applied again at every start.
QString keyPart(const char *column, const QString &value)
{
    return QLatin1String(column) + (value.isEmpty() ? QStringLiteral(" IS NULL") : QLatin1Char('=') + sqlStr(value));
}
} // namespace

int applyStockChanges()
{
    // The run's own datasets, and busy while it runs: see updateCashBalances.
    const BusyScope busy;
    const WaitCursorScope wait;
    SqlTransaction unit;
    Query changes, work;
    int count = 0;
    if (openSql(changes, QStringLiteral("SELECT * FROM STOCKCHNG WHERE BASEDT<=") + sqlStr(todayText())
                             + QStringLiteral(" AND CHNGUPDF='0'")
                             + QStringLiteral(" ORDER BY BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD"))) {
        for (; !changes.eof(); changes.next()) {
            const StockChange change(changes);
            const bool withCounts = !change.before.isEmpty() && !change.after.isEmpty();
            const bool rebuilt = withCounts && numberOrZero(change.before) > 0 && numberOrZero(change.after) > 0;
            if (withCounts)
                count += rescale(work, change);
            if (!change.newCode.isEmpty())
                changeCode(work, change, rebuilt);
            if (!change.newName.isEmpty()) {
                execSql(work, QStringLiteral("UPDATE BRAND SET BRANDNM=") + sqlStr(change.newName)
                                  + change.brandOf(change.newCode.isEmpty() ? change.brand : change.newCode));
            }
            execSql(work, QStringLiteral("UPDATE STOCKCHNG SET CHNGUPDF='1' WHERE ") + keyPart("BASEDT", change.baseDate)
                              + QStringLiteral(" AND ") + keyPart("CHNGDT", change.changeDate) + QStringLiteral(" AND ")
                              + keyPart("CHNGKINDCD", change.kind) + QStringLiteral(" AND ")
                              + keyPart("CRNCYCD", change.currency) + QStringLiteral(" AND ")
                              + keyPart("BRANDCD", change.brand));
        }
    }
    // The holdings run shows the hourglass itself and takes it away at its end.
    updateHoldings();
    // A run the database undid rescaled nothing: no message may say otherwise.
    return finishRun(unit) ? count : 0;
}
