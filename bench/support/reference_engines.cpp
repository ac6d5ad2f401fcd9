// The recalculation engines as they stood before their work per row was cut
// down: statements found by the row's text key, the holdings written on every
// row. The benchmark runs them on a twin ledger and compares every TRD and
// HVSTOCK row with what the program's engines wrote.
#include "support/reference_engines.h"

#include "core/busy.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"
#include "engine/engine_support.h"
#include "platform/confirm_dialog.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace reference {
namespace cash {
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
} // namespace cash

namespace holdings {
namespace {
QString field(const Query &q, const char *name)
{
    return q.fieldByName(QLatin1String(name)).asString();
}

// A buy whose shares are not all sold yet, as stored on its row.
struct Parcel {
    QVariant date; // TRDDT and TRDCNT as stored, for the order of the parcel list
    QVariant number;
    QString dateText;
    QString numberText;
    double rest = 0;
};

bool parcelBefore(const Parcel &a, const Parcel &b)
{
    const int byDate = compareSqlValues(a.date, b.date);
    return byDate != 0 ? byDate < 0 : compareSqlValues(a.number, b.number) < 0;
}

// The open parcels of one company and currency, per brand, oldest first.
// Read once per company and currency and kept in step with what the run
// writes, so that a sale does not scan the company's whole history again.
class ParcelBook {
public:
    bool load(Query &work, const WalkKey &key)
    {
        byBrand_.clear();
        if (!openSql(work, QStringLiteral("SELECT TRDDT,TRDCNT,BRANDCD,RSTSTOCKS FROM TRD") + pairFilter(key)
                               + QStringLiteral(" AND BRANDCD IS NOT NULL AND RSTSTOCKS>0 ORDER BY TRDDT,TRDCNT")))
            return false;
        for (; !work.eof(); work.next()) {
            Parcel p;
            p.date = work.fieldByName(QStringLiteral("TRDDT")).value();
            p.number = work.fieldByName(QStringLiteral("TRDCNT")).value();
            p.dateText = field(work, "TRDDT");
            p.numberText = field(work, "TRDCNT");
            p.rest = work.fieldByName(QStringLiteral("RSTSTOCKS")).asFloat();
            byBrand_[field(work, "BRANDCD")].push_back(p);
        }
        return true;
    }

    std::vector<Parcel> &of(const QString &brand) { return byBrand_[brand]; }

    // The row's stored parcel became `rest`.
    void setRest(const QString &brand, const Parcel &row, double rest)
    {
        std::vector<Parcel> &list = byBrand_[brand];
        auto at = std::lower_bound(list.begin(), list.end(), row, parcelBefore);
        const bool present = at != list.end() && !parcelBefore(row, *at);
        if (present && rest > 0)
            at->rest = rest;
        else if (present)
            list.erase(at);
        else if (rest > 0) {
            Parcel p = row;
            p.rest = rest;
            list.insert(std::upper_bound(list.begin(), list.end(), row, parcelBefore), p);
        }
    }

private:
    QHash<QString, std::vector<Parcel>> byBrand_;
};

// The yen price is rounded up to the whole yen; a quotient that misses a
// whole number only by the noise of binary fractions is that whole number.
double ceilYen(long double price)
{
    const long double whole = std::round(price);
    if (std::fabs(price - whole) <= std::fabs(price) * 1e-12L)
        return double(whole);
    return double(std::ceil(price));
}

// A holding that misses nothing only by the noise of binary fractions (the
// unrounded parts of a consolidation, all sold) holds nothing; the same
// tolerance as the price ceiling.
double settledHolding(double held, double moved)
{
    return std::fabs(held) <= std::fabs(moved) * 1e-12 ? 0.0 : held;
}

struct Holding {
    bool existed = false;
    double h = 0;
    double p = 0;
};

// What one row changed, applied to the parcel book and the holdings once the
// row is stored.
struct RowOutcome {
    Holding holding; // as written: existed false when the row was deleted
    bool isBuy = false;
    double boughtRest = 0;
    int consumed = 0;         // parcels sold out, from the front
    double partialRest = -1;  // the rest of the next parcel, when it was sold in part
    QString logLine;
};

const QString kRowKey = QStringLiteral(" WHERE SCRTYCOCD=? AND CRNCYCD=? AND TRDDT=? AND TRDCNT=?");
const QString kHoldingKey = QStringLiteral(" WHERE CRNCYCD=? AND BRANDCD=?");

class HoldingsRun {
public:
    HoldingsRun() : today_(todayText()) {}

    // The holdings as stored, read once: only this run writes them while it runs.
    bool loadHoldings()
    {
        Query &work = work_;
        if (!openSql(work, QStringLiteral("SELECT CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP FROM HVSTOCK")))
            return false;
        for (; !work.eof(); work.next()) {
            Holding holding;
            holding.existed = true;
            holding.h = work.fieldByName(QStringLiteral("RSTSTOCKS")).asFloat();
            holding.p = work.fieldByName(QStringLiteral("GETUNITP")).asFloat();
            held_.insert(field(work, "CRNCYCD") + QChar(0x1f) + field(work, "BRANDCD"), holding);
        }
        return true;
    }

    void walkPair(const WalkKey &key)
    {
        key_ = key;
        if (!openSql(rows_, QStringLiteral("SELECT SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                                           "CNTRCTSUM,CHNGSTOCKS,GETCOST FROM TRD")
                                + pairFilter(key)
                                + QStringLiteral(" AND BRANDCD IS NOT NULL AND STATCD=") + sqlStr(kStatePending)
                                + addressableRows() + QStringLiteral(" ORDER BY TRDDT,TRDCNT")))
            return;
        if (rows_.eof() || !book_.load(work_, key))
            return;
        for (; !rows_.eof(); rows_.next()) {
            const QString kind = field(rows_, "TRDKINDCD");
            if (!isShareTradeKind(kind))
                continue; // not a share trade: stays pending

            // Each row is stored whole or not at all, so a failure cannot leave
            // a holding counted whose row is still pending.
            SqlTransaction unit;
            RowOutcome outcome;
            const bool done = isBuyKind(kind) ? processBuy(&outcome) : processSale(&outcome);
            if (!done || !(unit.active() ? unit.commit() : true)) {
                unit.rollback();
                continue;
            }
            apply(outcome);
        }
    }

private:
    bool readHolding(Holding *holding)
    {
        const auto found = held_.constFind(holdingId());
        if (found != held_.constEnd()) {
            holding->existed = true;
            holding->h = found->h;
            holding->p = found->p;
        }
        return true;
    }

    QString holdingId() const { return field(rows_, "CRNCYCD") + QChar(0x1f) + field(rows_, "BRANDCD"); }

    bool writeHolding(const Holding &holding, bool withPrice, RowOutcome *outcome)
    {
        outcome->holding = {true, storedNumber(holding.h), withPrice || !holding.existed ? storedNumber(holding.p) : holding.p};
        const QString currency = field(rows_, "CRNCYCD");
        const QString brand = field(rows_, "BRANDCD");
        if (holding.existed) {
            if (holding.h == 0) {
                outcome->holding.existed = false;
                return holdingGone_.exec({currency, brand});
            }
            const Holding &stored = outcome->holding;
            if (withPrice)
                return holdingKeptWithPrice_.exec({stored.h, stored.p, today_, currency, brand});
            return holdingKept_.exec({stored.h, today_, currency, brand});
        }
        return newHolding_.exec({currency, brand, outcome->holding.h, outcome->holding.p, today_});
    }

    QVariantList withRowKey(QVariantList values) const
    {
        values << field(rows_, "SCRTYCOCD") << field(rows_, "CRNCYCD") << field(rows_, "TRDDT") << field(rows_, "TRDCNT");
        return values;
    }

    bool processBuy(RowOutcome *outcome)
    {
        Holding holding;
        if (!readHolding(&holding))
            return false;
        const double w = tradeQuantity(rows_);
        const long double total = (long double)rows_.fieldByName(QStringLiteral("CNTRCTSUM")).asFloat()
            + (long double)holding.h * holding.p;
        if (holding.h + w > 0) {
            const long double price = total / ((long double)holding.h + w);
            holding.p = field(rows_, "CRNCYCD") == QLatin1String("1") ? ceilYen(price) : double(price);
        } else {
            holding.p = 0;
        }
        if (!buyDone_.exec(withRowKey({storedNumber(w)})))
            return false;
        holding.h = settledHolding(holding.h + w, w);
        if (!writeHolding(holding, true, outcome))
            return false;
        outcome->isBuy = true;
        outcome->boughtRest = storedNumber(w);
        return true;
    }

    bool processSale(RowOutcome *outcome)
    {
        Holding holding;
        if (!readHolding(&holding))
            return false;
        const double w = tradeQuantity(rows_);
        double cost = holding.p > 0 ? holding.p * w : 0;
        if (!field(rows_, "GETCOST").isEmpty())
            cost += rows_.fieldByName(QStringLiteral("GETCOST")).asFloat();
        if (!holding.existed)
            holding.p = w > 0 ? rows_.fieldByName(QStringLiteral("CNTRCTSUM")).asFloat() / w : 0;
        holding.h = settledHolding(holding.h - w, w);
        if (holding.h < 0) {
            outcome->logLine = QStringLiteral("残株数より多い売却:") + field(rows_, "BRANDNM") + QLatin1Char(',')
                + QStringLiteral("約定日") + fmtDate(field(rows_, "TRDDT")) + QLatin1Char(',') + field(rows_, "STOCKS")
                + QStringLiteral("株×") + field(rows_, "UNITP") + QStringLiteral("＝") + field(rows_, "CNTRCTSUM")
                + QLatin1Char(',');
        }

        // First in, first out over this company's parcels of the brand.
        const std::vector<Parcel> &list = book_.of(field(rows_, "BRANDCD"));
        double remaining = w;
        QString firstDate;
        QString lastDate;
        std::size_t i = 0;
        for (; i < list.size() && remaining > 0; ++i) {
            const Parcel &parcel = list[i];
            double kept = 0;
            if (parcel.rest >= remaining) {
                kept = parcel.rest - remaining;
                remaining = 0;
            } else {
                remaining -= parcel.rest;
            }
            const double stored = storedNumber(kept);
            if (!parcelConsumed_.exec({stored, kept != 0 ? kStatePartlySold : kStateSoldOut, key_.company,
                                       key_.currency, parcel.dateText, parcel.numberText}))
                return false;
            if (i == 0)
                firstDate = parcel.dateText;
            else if (parcel.dateText > firstDate)
                lastDate = parcel.dateText;
            if (stored > 0)
                outcome->partialRest = stored;
            else
                outcome->consumed = int(i) + 1;
        }

        if (!saleDone_.exec(withRowKey({storedNumber(cost), firstDate, lastDate})))
            return false;
        return writeHolding(holding, false, outcome);
    }

    void apply(const RowOutcome &outcome)
    {
        if (outcome.holding.existed)
            held_.insert(holdingId(), outcome.holding);
        else
            held_.remove(holdingId());
        const QString brand = field(rows_, "BRANDCD");
        if (outcome.isBuy) {
            Parcel row;
            row.date = rows_.fieldByName(QStringLiteral("TRDDT")).value();
            row.number = rows_.fieldByName(QStringLiteral("TRDCNT")).value();
            row.dateText = field(rows_, "TRDDT");
            row.numberText = field(rows_, "TRDCNT");
            book_.setRest(brand, row, outcome.boughtRest);
            return;
        }
        std::vector<Parcel> &list = book_.of(brand);
        if (outcome.partialRest > 0)
            list[outcome.consumed].rest = outcome.partialRest;
        list.erase(list.begin(), list.begin() + outcome.consumed);
        if (!outcome.logLine.isEmpty())
            writeLogIfEnabled(outcome.logLine);
    }

    Query rows_;
    Query work_;
    const QString today_;
    // The writes of every row, compiled once for the run.
    SqlStatement buyDone_{QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=") + sqlStr(kStateBought) + kRowKey};
    SqlStatement parcelConsumed_{QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=?") + kRowKey};
    SqlStatement saleDone_{QStringLiteral("UPDATE TRD SET GETCOST=?,FGETDT=?,TGETDT=?,STATCD=") + sqlStr(kStateSold) + kRowKey};
    SqlStatement holdingGone_{QStringLiteral("DELETE FROM HVSTOCK") + kHoldingKey};
    SqlStatement holdingKeptWithPrice_{QStringLiteral("UPDATE HVSTOCK SET RSTSTOCKS=?,GETUNITP=?,UPDDT=?") + kHoldingKey};
    SqlStatement holdingKept_{QStringLiteral("UPDATE HVSTOCK SET RSTSTOCKS=?,UPDDT=?") + kHoldingKey};
    SqlStatement newHolding_{
        QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP,UPDDT) VALUES (?,?,?,?,?)")};
    WalkKey key_;
    ParcelBook book_;
    QHash<QString, Holding> held_; // by currency and brand
};
} // namespace

int updateHoldings()
{
    // The run's own datasets, and busy while it runs: see updateCashBalances.
    const BusyScope busy;
    setWaitCursor();
    SqlTransaction unit;
    Query walk;
    if (openSql(walk, walkListSql())) {
        HoldingsRun run;
        if (run.loadHoldings()) {
            for (; !walk.eof(); walk.next())
                run.walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()));
        }
    }
    finishRun(unit);
    setDefaultCursor();
    return 0;
}
} // namespace holdings

namespace changes {
using holdings::updateHoldings;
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
            sum = numberOrZero(work.fieldByName(QStringLiteral("SUM_STOCKS")).asString());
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
    setWaitCursor();

    int count = 0;
    Query walk, rows;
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
                if (!execSql(work, QStringLiteral("UPDATE TRD SET CHNGSTOCKS=") + numText(changed) + trdRowKey(rows))
                    || work.rowsAffected() == 0)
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
    setWaitCursor();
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
    setDefaultCursor();
    updateHoldings();
    finishRun(unit);
    return count;
}
} // namespace changes

int cashBalances()
{
    return cash::updateCashBalances();
}

int holdingsRun()
{
    return holdings::updateHoldings();
}

int stockChanges()
{
    return changes::applyStockChanges();
}
} // namespace reference
