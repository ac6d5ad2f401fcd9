/*
 * Carries the running cash balance through TRD, one company and currency at a time. walkPair
 * starts at the first dated row without a balance, takes the balance stored just before it and
 * goes on to the pair's last row. The datasets are nested, with walk on the pairs, rows on the
 * trades and work on lookups and updates, so they must be three different objects. One transaction
 * covers the whole run.
 */
#include "core/cash_balances.h"

#include "core/engine_support.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "platform/confirm_dialog.h"

namespace {
QString differingBalanceQuestion(const QString &stored, const QString &computed)
{
    return QStringLiteral("既存データの残高と計算された残高との値が異なります。\n") + QStringLiteral("(既存:") + stored
        + QStringLiteral("<-->") + QStringLiteral("計算:") + computed + QStringLiteral(")\n")
        + QStringLiteral("計算された残高に更新してもよろしいですか？");
}

// Recomputes one company and currency from its first row without a balance.
void walkPair(const WalkKey &key, Query &rows, Query &work)
{
    const QString pair = QStringLiteral("SELECT * FROM TRD") + pairFilter(key);
    // A row without a date sorts first but no date comparison can reach it:
    // starting there would stall the pair on every run.
    if (!openSql(rows, pair + QStringLiteral(" AND CASHBLNC IS NULL AND TRDDT IS NOT NULL")
                           + QStringLiteral(" ORDER BY TRDDT,TRDCNT LIMIT 1"))
        || rows.eof())
        return;
    // Both parts of the starting key are copied out here, because rows is reopened twice below.
    const QString date = sqlStr(rows.fieldByName(QStringLiteral("TRDDT")).asString());
    const QString number = QString::number(rows.fieldByName(QStringLiteral("TRDCNT")).asInteger());

    // Stays 0 when the pair has no earlier row. For a start at number 2 of a day, the row before
    // is number 1 of that day; for the day's first row it is the last row of the nearest earlier
    // date.
    double balance = 0;
    if (openSql(rows, pair + QStringLiteral(" AND ( (TRDDT=") + date + QStringLiteral(" AND TRDCNT<") + number
                          + QStringLiteral(") OR TRDDT<") + date + QStringLiteral(" )")
                          + QStringLiteral(" ORDER BY TRDDT DESC,TRDCNT DESC LIMIT 1"))
        && !rows.eof())
        balance = rows.fieldByName(QStringLiteral("CASHBLNC")).asFloat();

    // Takes in later rows that already have a balance too, since a change before them alters
    // theirs.
    if (!openSql(rows, pair + QStringLiteral(" AND ( (TRDDT=") + date + QStringLiteral(" AND TRDCNT>=") + number
                           + QStringLiteral(") OR TRDDT>") + date + QStringLiteral(" )")
                           + QStringLiteral(" ORDER BY TRDDT,TRDCNT")))
        return;

    bool yesToAll = false; // lasts for this company and currency only
    const QString rowKeyHead = QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(key.company)
        + QStringLiteral(" AND CRNCYCD=") + sqlStr(key.currency);
    for (; !rows.eof(); rows.next()) {
        // The kind of trade decides the direction: from 1000000, an amount of 250262 with a minus
        // sign leaves 749738. Any other sign leaves the balance as it was, and the row still
        // receives it.
        const QString sign = lookupValue(work, QStringLiteral("TRDKIND"), QStringLiteral("TRDKINDCD"),
                                         rows.fieldByName(QStringLiteral("TRDKINDCD")).asString(),
                                         QStringLiteral("CASHFLCTF"));
        const double amount = rows.fieldByName(QStringLiteral("DLVRYSUM")).asFloat();
        // The balance goes on from what is stored for the row, so that a run
        // that starts later in the walk continues from the very same value.
        if (sign == QLatin1String("+"))
            balance = storedNumber(balance + amount);
        else if (sign == QLatin1String("-"))
            balance = storedNumber(balance - amount);

        const QString computed = numText(balance);
        const Field storedField = rows.fieldByName(QStringLiteral("CASHBLNC"));
        bool write = storedField.isNull() || yesToAll;
        // A row without a balance is filled without asking. For others the two values are compared
        // as text, and the user is asked only when they differ.
        if (!write) {
            const QString stored = storedField.asString();
            if (stored == computed)
                continue;
            switch (confirmYesNoAll(differingBalanceQuestion(stored, computed))) {
            case ConfirmAnswer::YesToAll:
                yesToAll = true;
                write = true;
                break;
            case ConfirmAnswer::Yes:
                write = true;
                break;
            // No keeps this row's stored value; the later rows are still reckoned from the
            // computed one.
            case ConfirmAnswer::No:
                break;
            }
        }
        if (write) {
            // Company, currency, date and number together name the row, so the update needs all
            // four.
            execSql(work, QStringLiteral("UPDATE TRD SET CASHBLNC=") + computed + rowKeyHead
                              + QStringLiteral(" AND TRDDT=") + sqlStr(rows.fieldByName(QStringLiteral("TRDDT")).asString())
                              + QStringLiteral(" AND TRDCNT=") + sqlStr(rows.fieldByName(QStringLiteral("TRDCNT")).asString()));
        }
    }
}
} // namespace

int updateCashBalances(Query &walk, Query &rows, Query &work, const QString &)
{
    setWaitCursor();
    SqlTransaction unit;
    if (openSql(walk, walkListSql())) {
        for (; !walk.eof(); walk.next())
            walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()), rows, work);
    }
    unit.commit();
    setDefaultCursor();
    return 0;
}
