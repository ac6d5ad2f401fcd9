#include "engine/cash_balances.h"

#include "engine/engine_support.h"
#include "engine/pending_index.h"
#include "core/busy.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/row_batch.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "platform/confirm_dialog.h"

#include <QHash>

#include <vector>

namespace {
QString differingBalanceQuestion(const QString &stored, const QString &computed)
{
    return QStringLiteral("既存データの残高と計算された残高との値が異なります。\n") + QStringLiteral("(既存:") + stored
        + QStringLiteral("<-->") + QStringLiteral("計算:") + computed + QStringLiteral(")\n")
        + QStringLiteral("計算された残高に更新してもよろしいですか？");
}

// The statements of one run, compiled once for all its companies and currencies.
struct CashStatements {
    // A row without a date sorts first but no date comparison can reach it:
    // starting there would stall the pair on every run.
    SqlStatement firstPending{QStringLiteral("SELECT TRDDT,TRDCNT FROM TRD WHERE SCRTYCOCD=? AND CRNCYCD=?"
                                             " AND CASHBLNC IS NULL AND TRDDT IS NOT NULL ORDER BY TRDDT,TRDCNT LIMIT 1")};
    // Before and from that row as one comparison of date and number, which
    // the primary key answers with a seek where the spelled-out form
    // "(TRDDT=d AND TRDCNT<n) OR TRDDT<d" reads the whole company.
    SqlStatement before{QStringLiteral("SELECT CASHBLNC FROM TRD WHERE SCRTYCOCD=? AND CRNCYCD=?"
                                       " AND (TRDDT,TRDCNT)<(?,?) ORDER BY TRDDT DESC,TRDCNT DESC LIMIT 1")};
    SqlStatement walked{QStringLiteral("SELECT rowid,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC FROM TRD"
                                       " WHERE SCRTYCOCD=? AND CRNCYCD=? AND (TRDDT,TRDCNT)>=(?,?)"
                                       " ORDER BY TRDDT,TRDCNT")};
    // Written by rowid, shown by the row's key.
    SqlStatement update{QStringLiteral("UPDATE TRD SET CASHBLNC=? WHERE rowid=?"),
                        QStringLiteral("UPDATE TRD SET CASHBLNC=? WHERE SCRTYCOCD=? AND CRNCYCD=? AND TRDDT=? AND TRDCNT=?")};
    // The balances of a whole walk in one statement, over the rows it walked.
    RowBatch balances{QStringLiteral("UPDATE TRD SET CASHBLNC=velmo_row_value(?1,rowid,0) WHERE SCRTYCOCD=?2"
                                     " AND CRNCYCD=?3 AND (TRDDT,TRDCNT)>=(?4,?5) AND velmo_row_listed(?1,rowid)")};
};

// A balance the walk decided to write.
struct BalanceWrite {
    QVariant rowId;
    double balance;
    QString date, number; // for the message
};

// Writes the balances a walk has decided: together when there are enough of them
// for one statement to pay; should that fail, undone and written row by row
// with the tries and the message of each.
void writeBalances(const WalkKey &key, const QString &fromDate, qlonglong fromNumber,
                   const std::vector<BalanceWrite> &writes, CashStatements *st)
{
    if (int(writes.size()) >= kRowBatchFrom) {
        st->balances.clear();
        for (const BalanceWrite &w : writes)
            st->balances.add(w.rowId.toLongLong(), {w.balance});
        SqlTransaction unit;
        if (unit.active() && st->balances.applyOnce({key.company, key.currency, fromDate, fromNumber}) && unit.commit())
            return;
        unit.rollback();
    }
    for (const BalanceWrite &w : writes)
        st->update.exec({w.balance, w.rowId}, [&] {
            return QVariantList{w.balance, key.company, key.currency, w.date, w.number};
        });
}

// Recomputes one company and currency from its first row without a balance.
// `signs` keeps the cash flow of each trade kind for the run: the kinds do
// not change while it runs.
void walkPair(const WalkKey &key, Query &work, QHash<QString, QString> *signs, CashStatements *st)
{
    SqlStatement &rows = st->walked;
    if (!st->firstPending.open({key.company, key.currency}) || st->firstPending.eof())
        return;
    const QString date = st->firstPending.field(0).asString();
    const qlonglong number = st->firstPending.field(1).asInteger();

    double balance = 0;
    if (st->before.open({key.company, key.currency, date, number}) && !st->before.eof())
        balance = st->before.field(0).asFloat();

    if (!rows.open({key.company, key.currency, date, number}))
        return;

    bool yesToAll = false; // lasts for this company and currency only
    std::vector<BalanceWrite> writes;
    // Written before anything that can show a message or wait for the user:
    // a question's event loop then finds the rows before it written, and a
    // refused write is reported before what comes after it.
    auto flush = [&] {
        writeBalances(key, date, number, writes, st);
        writes.clear();
    };
    enum { RowId, Date, Number, Kind, Sum, Balance };
    for (; !rows.eof(); rows.next()) {
        const QString kind = rows.field(Kind).asString();
        QString sign;
        const auto known = signs->constFind(kind);
        if (known != signs->constEnd()) {
            sign = *known;
        } else {
            flush();
            sign = lookupValue(work, QStringLiteral("TRDKIND"), QStringLiteral("TRDKINDCD"), kind,
                               QStringLiteral("CASHFLCTF"));
            signs->insert(kind, sign);
        }
        const double amount = rows.field(Sum).asFloat();
        // The balance goes on from what is stored for the row, so that a run
        // that starts later in the walk continues from the very same value.
        if (sign == QLatin1String("+"))
            balance += amount;
        else if (sign == QLatin1String("-"))
            balance -= amount;
        balance = storedNumber(balance);

        const Field storedField = rows.field(Balance);
        bool write = storedField.isNull() || yesToAll;
        if (!write) {
            const QString stored = storedField.asString();
            const QString computed = numText(balance);
            if (stored == computed)
                continue;
            flush();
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
        // A row without a number has no key to be written by.
        if (write && !rows.field(Number).isNull())
            writes.push_back({rows.field(RowId).value(), balance, rows.field(Date).asString(),
                              rows.field(Number).asString()});
    }
    flush();
}
} // namespace

int updateCashBalances()
{
    // The run's own datasets: a window that reloads its page while a question
    // is shown cannot move the rows being walked. Busy, so that such a reload
    // waits until the run has ended.
    const BusyScope busy;
    const WaitCursorScope wait;
    SqlTransaction unit;
    PendingIndexSetAside pending(cashPendingIndex(), addressableRows());
    Query walk, work;
    if (openSql(walk, walkListSql())) {
        QHash<QString, QString> signs;
        CashStatements statements;
        for (; !walk.eof(); walk.next())
            walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()), work, &signs, &statements);
    }
    if (pending.restore())
        finishRun(unit);
    else
        unit.rollback();
    return 0;
}
