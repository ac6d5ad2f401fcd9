#include "engine/holdings.h"

#include "engine/engine_support.h"
#include "engine/pending_index.h"
#include "core/busy.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/row_batch.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>
#include <vector>

namespace {
// A buy whose shares are not all sold yet, as stored on its row: what the
// sales consume. (The tax return's Parcel is a buy's shares and commission.)
struct OpenParcel {
    QVariant date; // TRDDT and TRDCNT as stored, for the order of the parcel list
    QVariant number;
    QString dateText;
    QString numberText;
    QVariant rowId;
    bool addressable = true; // a row without a number has no key to be written by
    double rest = 0;
};

bool parcelBefore(const OpenParcel &a, const OpenParcel &b)
{
    const int byDate = compareSqlValues(a.date, b.date);
    return byDate != 0 ? byDate < 0 : compareSqlValues(a.number, b.number) < 0;
}

// The open parcels of one company and currency, per brand, oldest first.
// A brand's are read when the walk first needs them and kept in step with
// what the run writes, so that a sale does not scan the history again.
class ParcelBook {
public:
    // Whether to ask once per company and currency if any parcel is open
    // at all: after a reset of most rows none is, and the one question
    // spares the read of every brand.
    void askPairFirst(bool ask) { askPairFirst_ = ask; }

    void reset(const WalkKey &key)
    {
        key_ = key;
        byBrand_.clear();
        pairAsked_ = false;
        noneOpen_ = false;
    }

    // Null when they cannot be read.
    std::vector<OpenParcel> *of(const QString &brand)
    {
        auto at = byBrand_.find(brand);
        if (at != byBrand_.end())
            return &*at;
        // Asked before the walk writes any row of the pair: a row is written
        // only once its brand's parcels are known, so a brand first met later
        // has none written by the walk either. A failed question (no message:
        // the brand's own read reports) just reads the brand.
        if (askPairFirst_ && !pairAsked_) {
            pairAsked_ = true;
            noneOpen_ = anyOpen_.openOnce({key_.company, key_.currency}) && anyOpen_.eof();
        }
        if (noneOpen_)
            return &*byBrand_.insert(brand, {});
        if (!read_.open({key_.currency, brand, key_.company}))
            return nullptr;
        std::vector<OpenParcel> list;
        enum { RowId, Date, Number, Rest };
        for (; !read_.eof(); read_.next()) {
            OpenParcel p;
            p.rowId = read_.field(RowId).value();
            p.date = read_.field(Date).value();
            p.number = read_.field(Number).value();
            p.dateText = read_.field(Date).asString();
            p.numberText = read_.field(Number).asString();
            p.addressable = !read_.field(Number).isNull();
            p.rest = read_.field(Rest).asFloat();
            list.push_back(p);
        }
        return &*byBrand_.insert(brand, list);
    }

    // The row's stored parcel became `rest`.
    void setRest(const QString &brand, const OpenParcel &row, double rest)
    {
        std::vector<OpenParcel> &list = byBrand_[brand];
        auto at = std::lower_bound(list.begin(), list.end(), row, parcelBefore);
        const bool present = at != list.end() && !parcelBefore(row, *at);
        if (present && rest > 0)
            at->rest = rest;
        else if (present)
            list.erase(at);
        else if (rest > 0) {
            OpenParcel p = row;
            p.rest = rest;
            list.insert(std::upper_bound(list.begin(), list.end(), row, parcelBefore), p);
        }
    }

private:
    WalkKey key_;
    SqlStatement read_{QStringLiteral("SELECT rowid,TRDDT,TRDCNT,RSTSTOCKS FROM TRD WHERE CRNCYCD=? AND BRANDCD=?"
                                      " AND SCRTYCOCD=? AND RSTSTOCKS>0 ORDER BY TRDDT,TRDCNT")};
    SqlStatement anyOpen_{QStringLiteral("SELECT 1 FROM TRD WHERE SCRTYCOCD=? AND CRNCYCD=? AND RSTSTOCKS>0 LIMIT 1")};
    QHash<QString, std::vector<OpenParcel>> byBrand_;
    bool askPairFirst_ = false;
    bool pairAsked_ = false;
    bool noneOpen_ = false;
};

// The yen unit cost is rounded up to the whole yen; a quotient that misses a
// whole number only by the noise of binary fractions, relative to its size,
// is that whole number. (The tax return's ceilYen rounds an amount with a
// fixed tolerance of a millionth.)
double ceilYenUnitCost(long double price)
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

// A holding as the run keeps it. A row that comes or goes is written with
// its trade row; a holding only changed is written once, at the end of the
// run, as its last trade row left it.
struct HeldEntry {
    Holding now;
    QString currency, brand;
    bool changed = false;  // RSTSTOCKS and UPDDT to be written
    bool priceSet = false; // and GETUNITP
};

// What one row changed, applied to the parcel book and the holdings once the
// row is stored.
struct RowOutcome {
    Holding holding; // as written: existed false when the row was deleted
    bool kept = false; // the holding stayed and is written at the end of the run
    bool priceSet = false;
    bool isBuy = false;
    double boughtRest = 0;
    int consumed = 0;         // parcels sold out, from the front
    double partialRest = -1;  // the rest of the next parcel, when it was sold in part
    QString logLine;
};

const QString kHoldingKey = QStringLiteral(" WHERE CRNCYCD=? AND BRANDCD=?");
// Trade rows are written by rowid and shown by their key.
const QString kByRowId = QStringLiteral(" WHERE rowid=?");
const QString kRowKey = QStringLiteral(" WHERE SCRTYCOCD=? AND CRNCYCD=? AND TRDDT=? AND TRDCNT=?");

class HoldingsRun {
public:
    // `mostPending`: the run walks most of the ledger again (its pending
    // index was set aside), where a company mostly has no open parcel.
    explicit HoldingsRun(bool mostPending) : today_(todayText()) { book_.askPairFirst(mostPending); }

    // The holdings as stored, read once: only this run writes them while it runs.
    bool loadHoldings()
    {
        Query &work = work_;
        if (!openSql(work, QStringLiteral("SELECT CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP FROM HVSTOCK")))
            return false;
        for (; !work.eof(); work.next()) {
            HeldEntry entry;
            entry.now.existed = true;
            entry.currency = work.field(0).asString();
            entry.brand = work.field(1).asString();
            entry.now.shares = work.field(2).asFloat();
            entry.now.unitCost = work.field(3).asFloat();
            held_.insert(entry.currency + QChar(0x1f) + entry.brand, entry);
        }
        return true;
    }

    void walkPair(const WalkKey &key)
    {
        key_ = key;
        if (!rows_.open({key.company, key.currency}))
            return;
        if (rows_.eof())
            return;
        book_.reset(key);
        // First the whole company and currency as one unit, each statement
        // tried once. Should anything fail, that unit is undone and the rows
        // are walked again, each row a unit of its own with the three tries
        // and the message of every statement, so that a failed row is undone
        // alone and reported once.
        const QHash<QString, HeldEntry> heldBefore = held_;
        {
            careful_ = false;
            logLines_.clear();
            parcelRows_.clear();
            saleRows_.clear();
            SqlTransaction unit;
            bool done = unit.active();
            for (; done && !rows_.eof(); rows_.next())
                done = walkRow();
            done = done && storeParcelRows();
            if (done && unit.commit()) {
                for (const QString &line : std::as_const(logLines_))
                    writeLogIfEnabled(line);
                return;
            }
            unit.rollback();
        }
        held_ = heldBefore;
        careful_ = true;
        rows_.first();
        book_.reset(key);
        for (; !rows_.eof(); rows_.next())
            walkRow();
    }

    // Writes the holdings the run changed and kept.
    bool storeHoldings()
    {
        for (const HeldEntry &e : std::as_const(held_)) {
            if (!e.changed)
                continue;
            const bool ok = e.priceSet
                ? holdingKeptWithPrice_.exec({e.now.shares, e.now.unitCost, today_, e.currency, e.brand})
                : holdingKept_.exec({e.now.shares, today_, e.currency, e.brand});
            if (!ok)
                return false;
        }
        return true;
    }

private:
    // The quick walk writes each buy row once, with the rest and state the
    // last trade of the walk left it: a parcel bought and sold within it is
    // not written twice.
    bool storeParcelRows()
    {
        if (parcelRows_.size() >= kRowBatchFrom) {
            parcelBatch_.clear();
            for (auto at = parcelRows_.cbegin(); at != parcelRows_.cend(); ++at)
                parcelBatch_.add(at.key(), {at->first, at->second});
            if (!parcelBatch_.applyOnce({key_.company, key_.currency}))
                return false;
        } else {
            for (auto at = parcelRows_.cbegin(); at != parcelRows_.cend(); ++at)
                if (!parcelConsumed_.execOnce({at->first, at->second, qlonglong(at.key())}))
                    return false;
        }
        if (saleRows_.size() >= kRowBatchFrom) {
            saleBatch_.clear();
            for (const SaleRow &sale : std::as_const(saleRows_))
                saleBatch_.add(sale.rowId, {sale.cost, sale.firstDate, sale.lastDate});
            return saleBatch_.applyOnce({key_.company, key_.currency});
        }
        for (const SaleRow &sale : std::as_const(saleRows_))
            if (!saleDone_.execOnce({sale.cost, sale.firstDate, sale.lastDate, sale.rowId}))
                return false;
        return true;
    }

    // One pending row; false when it failed and was not stored.
    bool walkRow()
    {
        const QString kind = text(Kind);
        if (!isShareTradeKind(kind))
            return true; // not a share trade: stays pending

        // Each row is stored whole or not at all, so a failure cannot leave
        // a holding counted whose row is still pending.
        std::optional<SqlTransaction> unit;
        if (careful_)
            unit.emplace();
        RowOutcome outcome;
        const bool done = isBuyKind(kind) ? processBuy(&outcome) : processSale(&outcome);
        if (!done || (unit && unit->active() && !unit->commit())) {
            if (unit)
                unit->rollback();
            return false;
        }
        apply(outcome);
        return true;
    }

    // The columns of the walk.
    enum { RowId, Date, Number, Kind, Brand, BrandName, Stocks, UnitPrice, Contract, Changed, Cost };

    QString text(int column) const { return rows_.field(column).asString(); }
    double number(int column) const { return rows_.field(column).asFloat(); }
    double quantity() const { return tradeQuantity(rows_.field(Changed), rows_.field(Stocks)); }

    // A write's values as its message shows them: the row named by its key.
    QVariantList shownKey(QVariantList values) const
    {
        values << key_.company << key_.currency << text(Date) << text(Number);
        return values;
    }

    // The careful walk tries each statement three times and reports it; the
    // quick one gives up at the first failure, to walk again carefully.
    bool write(SqlStatement &statement, const QVariantList &values,
               const std::function<QVariantList()> &shown = {})
    {
        return careful_ ? statement.exec(values, shown) : statement.execOnce(values);
    }

    QString holdingId() const { return key_.currency + QChar(0x1f) + text(Brand); }

    Holding readHolding() const
    {
        const auto found = held_.constFind(holdingId());
        // A holding sold out on the way is no holding at all, as a deleted row is.
        return found != held_.constEnd() && found->now.existed ? found->now : Holding();
    }

    bool writeHolding(const Holding &holding, bool withPrice, RowOutcome *outcome)
    {
        outcome->holding = {true, storedNumber(holding.shares),
                            withPrice || !holding.existed ? storedNumber(holding.unitCost) : holding.unitCost};
        const QString brand = text(Brand);
        if (!holding.existed)
            return write(newHolding_, {key_.currency, brand, outcome->holding.shares, outcome->holding.unitCost, today_});
        if (holding.shares == 0) {
            outcome->holding.existed = false;
            return write(holdingGone_, {key_.currency, brand});
        }
        outcome->kept = true;
        outcome->priceSet = withPrice;
        return true;
    }

    bool processBuy(RowOutcome *outcome)
    {
        Holding holding = readHolding();
        if (!book_.of(text(Brand))) // read before the row adds its parcel
            return false;
        const double quantity = this->quantity();
        const long double total = (long double)number(Contract) + (long double)holding.shares * holding.unitCost;
        if (holding.shares + quantity > 0) {
            const long double price = total / ((long double)holding.shares + quantity);
            holding.unitCost = key_.currency == kYenCurrency ? ceilYenUnitCost(price) : double(price);
        } else {
            holding.unitCost = 0;
        }
        if (careful_) {
            if (!buyDone_.exec({storedNumber(quantity), rows_.field(RowId).value()},
                               [&] { return shownKey({storedNumber(quantity)}); }))
                return false;
        } else {
            parcelRows_[rows_.field(RowId).value().toLongLong()] = {storedNumber(quantity), kStateBought};
        }
        holding.shares = settledHolding(holding.shares + quantity, quantity);
        if (!writeHolding(holding, true, outcome))
            return false;
        outcome->isBuy = true;
        outcome->boughtRest = storedNumber(quantity);
        return true;
    }

    bool processSale(RowOutcome *outcome)
    {
        Holding holding = readHolding();
        const double quantity = this->quantity();
        double cost = holding.unitCost > 0 ? holding.unitCost * quantity : 0;
        if (!text(Cost).isEmpty())
            cost += number(Cost);
        if (!holding.existed)
            holding.unitCost = quantity > 0 ? number(Contract) / quantity : 0;
        holding.shares = settledHolding(holding.shares - quantity, quantity);
        if (holding.shares < 0) {
            outcome->logLine = QStringLiteral("残株数より多い売却:") + text(BrandName) + QLatin1Char(',')
                + QStringLiteral("約定日") + fmtDate(text(Date)) + QLatin1Char(',') + text(Stocks)
                + QStringLiteral("株×") + text(UnitPrice) + QStringLiteral("＝") + text(Contract) + QLatin1Char(',');
        }

        // First in, first out over this company's parcels of the brand.
        const std::vector<OpenParcel> *parcels = book_.of(text(Brand));
        if (!parcels)
            return false;
        const std::vector<OpenParcel> &list = *parcels;
        double remaining = quantity;
        QString firstDate;
        QString lastDate;
        std::size_t i = 0;
        for (; i < list.size() && remaining > 0; ++i) {
            const OpenParcel &parcel = list[i];
            double kept = 0;
            if (parcel.rest >= remaining) {
                kept = parcel.rest - remaining;
                remaining = 0;
            } else {
                remaining -= parcel.rest;
            }
            const double stored = storedNumber(kept);
            const QString state = kept != 0 ? kStatePartlySold : kStateSoldOut;
            if (parcel.addressable && !careful_)
                parcelRows_[parcel.rowId.toLongLong()] = {stored, state};
            else if (parcel.addressable && !parcelConsumed_.exec({stored, state, parcel.rowId}, [&] {
                         return QVariantList{stored, state, key_.company, key_.currency, parcel.dateText,
                                             parcel.numberText};
                     }))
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

        if (!careful_)
            saleRows_.push_back({rows_.field(RowId).value().toLongLong(), storedNumber(cost), firstDate, lastDate});
        else if (!saleDone_.exec({storedNumber(cost), firstDate, lastDate, rows_.field(RowId).value()},
                                 [&] { return shownKey({storedNumber(cost), firstDate, lastDate}); }))
            return false;
        return writeHolding(holding, false, outcome);
    }

    void apply(const RowOutcome &outcome)
    {
        const QString id = holdingId();
        auto at = held_.find(id);
        if (at == held_.end()) {
            HeldEntry entry;
            entry.currency = key_.currency;
            entry.brand = text(Brand);
            at = held_.insert(id, entry);
        }
        HeldEntry &entry = *at;
        entry.now = outcome.holding;
        entry.priceSet = outcome.kept && (entry.priceSet || outcome.priceSet);
        entry.changed = outcome.kept;

        const QString brand = text(Brand);
        if (outcome.isBuy) {
            OpenParcel row;
            row.rowId = rows_.field(RowId).value();
            row.date = rows_.field(Date).value();
            row.number = rows_.field(Number).value();
            row.dateText = text(Date);
            row.numberText = text(Number);
            book_.setRest(brand, row, outcome.boughtRest);
            return;
        }
        std::vector<OpenParcel> &list = *book_.of(brand); // read by the sale
        if (outcome.partialRest > 0)
            list[outcome.consumed].rest = outcome.partialRest;
        list.erase(list.begin(), list.begin() + outcome.consumed);
        if (outcome.logLine.isEmpty())
            return;
        if (careful_)
            writeLogIfEnabled(outcome.logLine);
        else
            logLines_ << outcome.logLine; // once the unit is kept
    }

    Query work_;
    const QString today_;
    // The pending share trades of one company and currency, and the writes
    // of every row, compiled once for the run; rows are written by rowid.
    SqlStatement rows_{QStringLiteral("SELECT rowid,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,"
                                      "CHNGSTOCKS,GETCOST FROM TRD WHERE SCRTYCOCD=? AND CRNCYCD=?"
                                      " AND BRANDCD IS NOT NULL AND STATCD=")
                       + sqlStr(kStatePending) + addressableRows() + QStringLiteral(" ORDER BY TRDDT,TRDCNT")};
    SqlStatement buyDone_{QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=") + sqlStr(kStateBought) + kByRowId,
                          QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=") + sqlStr(kStateBought) + kRowKey};
    SqlStatement parcelConsumed_{QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=?") + kByRowId,
                                 QStringLiteral("UPDATE TRD SET RSTSTOCKS=?,STATCD=?") + kRowKey};
    SqlStatement saleDone_{QStringLiteral("UPDATE TRD SET GETCOST=?,FGETDT=?,TGETDT=?,STATCD=") + sqlStr(kStateSold) + kByRowId,
                           QStringLiteral("UPDATE TRD SET GETCOST=?,FGETDT=?,TGETDT=?,STATCD=") + sqlStr(kStateSold) + kRowKey};
    SqlStatement holdingGone_{QStringLiteral("DELETE FROM HVSTOCK") + kHoldingKey};
    SqlStatement holdingKeptWithPrice_{QStringLiteral("UPDATE HVSTOCK SET RSTSTOCKS=?,GETUNITP=?,UPDDT=?") + kHoldingKey};
    SqlStatement holdingKept_{QStringLiteral("UPDATE HVSTOCK SET RSTSTOCKS=?,UPDDT=?") + kHoldingKey};
    SqlStatement newHolding_{
        QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP,UPDDT) VALUES (?,?,?,?,?)")};
    WalkKey key_;
    ParcelBook book_;
    QHash<QString, HeldEntry> held_; // by currency and brand
    bool careful_ = false;
    QStringList logLines_;
    QHash<qlonglong, std::pair<double, QString>> parcelRows_; // by rowid: rest and state
    // The quick walk's sales, written with its parcels once it is done.
    struct SaleRow {
        qlonglong rowId;
        double cost;
        QString firstDate, lastDate;
    };
    std::vector<SaleRow> saleRows_;
    // The same writes for many rows in one statement each.
    RowBatch parcelBatch_{QStringLiteral("UPDATE TRD SET RSTSTOCKS=velmo_row_value(?1,rowid,0),"
                                         "STATCD=velmo_row_value(?1,rowid,1) WHERE SCRTYCOCD=?2 AND CRNCYCD=?3"
                                         " AND velmo_row_listed(?1,rowid)")};
    RowBatch saleBatch_{QStringLiteral("UPDATE TRD SET GETCOST=velmo_row_value(?1,rowid,0),"
                                       "FGETDT=velmo_row_value(?1,rowid,1),TGETDT=velmo_row_value(?1,rowid,2),STATCD=")
                        + sqlStr(kStateSold)
                        + QStringLiteral(" WHERE SCRTYCOCD=?2 AND CRNCYCD=?3 AND velmo_row_listed(?1,rowid)")};
};
} // namespace

int updateHoldings()
{
    // The run's own datasets, and busy while it runs: see updateCashBalances.
    const BusyScope busy;
    const WaitCursorScope wait;
    SqlTransaction unit;
    PendingIndexSetAside pending(holdingPendingIndex(),
                                 QStringLiteral(" AND BRANDCD IS NOT NULL AND (TRDKINDCD LIKE ") + sqlStr(kBuyKindPattern)
                                     + QStringLiteral(" OR TRDKINDCD LIKE ") + sqlStr(kSellKindPattern)
                                     + QLatin1Char(')') + addressableRows());
    Query walk;
    bool stored = true;
    if (openSql(walk, walkListSql())) {
        HoldingsRun run(pending.setAside());
        if (run.loadHoldings()) {
            for (; !walk.eof(); walk.next())
                run.walkPair(splitWalkKey(walk.fieldByName(QStringLiteral("KEY_LOOP")).asString()));
            stored = run.storeHoldings();
        }
    }
    // Trade rows marked done without their holdings would never be counted again.
    if (stored && pending.restore())
        finishRun(unit);
    else
        unit.rollback();
    return 0;
}
