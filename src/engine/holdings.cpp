#include "engine/holdings.h"

#include "engine/engine_support.h"
#include "core/busy.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <cmath>
#include <vector>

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
    double shares = 0;   // RSTSTOCKS
    double unitCost = 0; // GETUNITP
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
            holding.shares = work.fieldByName(QStringLiteral("RSTSTOCKS")).asFloat();
            holding.unitCost = work.fieldByName(QStringLiteral("GETUNITP")).asFloat();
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
            holding->shares = found->shares;
            holding->unitCost = found->unitCost;
        }
        return true;
    }

    QString holdingId() const { return field(rows_, "CRNCYCD") + QChar(0x1f) + field(rows_, "BRANDCD"); }

    bool writeHolding(const Holding &holding, bool withPrice, RowOutcome *outcome)
    {
        outcome->holding = {true, storedNumber(holding.shares), withPrice || !holding.existed ? storedNumber(holding.unitCost) : holding.unitCost};
        const QString currency = field(rows_, "CRNCYCD");
        const QString brand = field(rows_, "BRANDCD");
        if (holding.existed) {
            if (holding.shares == 0) {
                outcome->holding.existed = false;
                return holdingGone_.exec({currency, brand});
            }
            const Holding &stored = outcome->holding;
            if (withPrice)
                return holdingKeptWithPrice_.exec({stored.shares, stored.unitCost, today_, currency, brand});
            return holdingKept_.exec({stored.shares, today_, currency, brand});
        }
        return newHolding_.exec({currency, brand, outcome->holding.shares, outcome->holding.unitCost, today_});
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
        const double quantity = tradeQuantity(rows_);
        const long double total = (long double)rows_.fieldByName(QStringLiteral("CNTRCTSUM")).asFloat()
            + (long double)holding.shares * holding.unitCost;
        if (holding.shares + quantity > 0) {
            const long double price = total / ((long double)holding.shares + quantity);
            holding.unitCost = field(rows_, "CRNCYCD") == QLatin1String("1") ? ceilYen(price) : double(price);
        } else {
            holding.unitCost = 0;
        }
        if (!buyDone_.exec(withRowKey({storedNumber(quantity)})))
            return false;
        holding.shares = settledHolding(holding.shares + quantity, quantity);
        if (!writeHolding(holding, true, outcome))
            return false;
        outcome->isBuy = true;
        outcome->boughtRest = storedNumber(quantity);
        return true;
    }

    bool processSale(RowOutcome *outcome)
    {
        Holding holding;
        if (!readHolding(&holding))
            return false;
        const double quantity = tradeQuantity(rows_);
        double cost = holding.unitCost > 0 ? holding.unitCost * quantity : 0;
        if (!field(rows_, "GETCOST").isEmpty())
            cost += rows_.fieldByName(QStringLiteral("GETCOST")).asFloat();
        if (!holding.existed)
            holding.unitCost = quantity > 0 ? rows_.fieldByName(QStringLiteral("CNTRCTSUM")).asFloat() / quantity : 0;
        holding.shares = settledHolding(holding.shares - quantity, quantity);
        if (holding.shares < 0) {
            outcome->logLine = QStringLiteral("残株数より多い売却:") + field(rows_, "BRANDNM") + QLatin1Char(',')
                + QStringLiteral("約定日") + fmtDate(field(rows_, "TRDDT")) + QLatin1Char(',') + field(rows_, "STOCKS")
                + QStringLiteral("株×") + field(rows_, "UNITP") + QStringLiteral("＝") + field(rows_, "CNTRCTSUM")
                + QLatin1Char(',');
        }

        // First in, first out over this company's parcels of the brand.
        const std::vector<Parcel> &list = book_.of(field(rows_, "BRANDCD"));
        double remaining = quantity;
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
    // Inside a caller's unit (the stock changes) that unit is the run's: a
    // savepoint of its own would keep the journal of every row until the end.
    std::optional<SqlTransaction> unit;
    if (SqlTransaction::depth() == 0)
        unit.emplace();
    Query walk;
    if (openSql(walk, walkListSql())) {
        HoldingsRun run;
        if (run.loadHoldings()) {
            for (; !walk.eof(); walk.next())
                run.walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()));
        }
    }
    if (unit)
        finishRun(*unit);
    setDefaultCursor();
    return 0;
}
