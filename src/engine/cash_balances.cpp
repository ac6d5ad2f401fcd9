#include "engine/cash_balances.h"

#include "engine/engine_support.h"
#include "core/busy.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "platform/confirm_dialog.h"

#include <QHash>

namespace {
QString differingBalanceQuestion(const QString &stored, const QString &computed)
{
    return QStringLiteral("既存データの残高と計算された残高との値が異なります。\n") + QStringLiteral("(既存:") + stored
        + QStringLiteral("<-->") + QStringLiteral("計算:") + computed + QStringLiteral(")\n")
        + QStringLiteral("計算された残高に更新してもよろしいですか？");
}

// Recomputes one company and currency from its first row without a balance.
// `signs` keeps the cash flow of each trade kind for the run: the kinds do
// not change while it runs.
void walkPair(const WalkKey &key, Query &rows, Query &work, QHash<QString, QString> *signs, SqlStatement *update)
{
    const QString pair = QStringLiteral("SELECT * FROM TRD") + pairFilter(key);
    // A row without a date sorts first but no date comparison can reach it:
    // starting there would stall the pair on every run.
    if (!openSql(rows, pair + QStringLiteral(" AND CASHBLNC IS NULL AND TRDDT IS NOT NULL")
                           + QStringLiteral(" ORDER BY TRDDT,TRDCNT LIMIT 1"))
        || rows.eof())
        return;
    const QString date = sqlStr(rows.fieldByName(QStringLiteral("TRDDT")).asString());
    const QString number = QString::number(rows.fieldByName(QStringLiteral("TRDCNT")).asInteger());

    double balance = 0;
    if (openSql(rows, pair + QStringLiteral(" AND ( (TRDDT=") + date + QStringLiteral(" AND TRDCNT<") + number
                          + QStringLiteral(") OR TRDDT<") + date + QStringLiteral(" )")
                          + QStringLiteral(" ORDER BY TRDDT DESC,TRDCNT DESC LIMIT 1"))
        && !rows.eof())
        balance = rows.fieldByName(QStringLiteral("CASHBLNC")).asFloat();

    const QString walked = QStringLiteral("SELECT TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC FROM TRD") + pairFilter(key);
    if (!openSql(rows, walked + QStringLiteral(" AND ( (TRDDT=") + date + QStringLiteral(" AND TRDCNT>=") + number
                           + QStringLiteral(") OR TRDDT>") + date + QStringLiteral(" )")
                           + QStringLiteral(" ORDER BY TRDDT,TRDCNT")))
        return;

    bool yesToAll = false; // lasts for this company and currency only
    const int kindColumn = rows.fieldIndex(QStringLiteral("TRDKINDCD"));
    const int sumColumn = rows.fieldIndex(QStringLiteral("DLVRYSUM"));
    const int balanceColumn = rows.fieldIndex(QStringLiteral("CASHBLNC"));
    const int dateColumn = rows.fieldIndex(QStringLiteral("TRDDT"));
    const int numberColumn = rows.fieldIndex(QStringLiteral("TRDCNT"));
    for (; !rows.eof(); rows.next()) {
        const QString kind = rows.field(kindColumn).asString();
        QString sign;
        const auto known = signs->constFind(kind);
        if (known != signs->constEnd()) {
            sign = *known;
        } else {
            sign = lookupValue(work, QStringLiteral("TRDKIND"), QStringLiteral("TRDKINDCD"), kind,
                               QStringLiteral("CASHFLCTF"));
            signs->insert(kind, sign);
        }
        const double amount = rows.field(sumColumn).asFloat();
        // The balance goes on from what is stored for the row, so that a run
        // that starts later in the walk continues from the very same value.
        if (sign == QLatin1String("+"))
            balance += amount;
        else if (sign == QLatin1String("-"))
            balance -= amount;
        balance = storedNumber(balance);

        const Field storedField = rows.field(balanceColumn);
        bool write = storedField.isNull() || yesToAll;
        if (!write) {
            const QString stored = storedField.asString();
            const QString computed = numText(balance);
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
            case ConfirmAnswer::No:
                break;
            }
        }
        if (write) {
            update->exec({balance, key.company, key.currency, rows.field(dateColumn).asString(),
                         rows.field(numberColumn).asString()});
        }
    }
}
} // namespace

int updateCashBalances()
{
    // The run's own datasets: a window that reloads its page while a question
    // is shown cannot move the rows being walked. Busy, so that such a reload
    // waits until the run has ended.
    const BusyScope busy;
    setWaitCursor();
    SqlTransaction unit;
    Query walk, rows, work;
    if (openSql(walk, walkListSql())) {
        QHash<QString, QString> signs;
        SqlStatement update(
            QStringLiteral("UPDATE TRD SET CASHBLNC=? WHERE SCRTYCOCD=? AND CRNCYCD=? AND TRDDT=? AND TRDCNT=?"));
        for (; !walk.eof(); walk.next())
            walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()), rows, work, &signs, &update);
    }
    finishRun(unit);
    setDefaultCursor();
    return 0;
}
