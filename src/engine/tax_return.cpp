/*
 * Works out a year's result on general-account share sales from TRD, keeps it as that year's TGL
 * row and fills three forms from it. computeYear settles accounts and rates first, collects
 * unrounded yen sums in RawFigures, rounds them in roundFigures and writes the row.
 * carryLossesForward then rewrites GAIN and LOSS over the whole of TGL, and lossSchedule reads
 * that LOSS, so the third form has to come after it. Much passes between the steps through the two
 * tables rather than through arguments, which is why their order matters.
 */
#include "engine/tax_return.h"

#include "core/query.h"
#include "core/busy.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"
#include "engine/engine_support.h"
#include "engine/tax_estimate.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {
// The first loss year that is carried forward, and how many years it is carried.
constexpr int kFirstLossYear = 2003;
constexpr int kCarryYears = 3;

// Relies on TRDDT being text that starts with the year: 2010 gives '2010%', which takes in
// 20100104 and 20101230.
QString yearPattern(const QString &year)
{
    return sqlStr(year + QLatin1Char('%'));
}

// Opens the WHERE clause, so callers append further conditions with AND. A NULL account never
// equals the general one, so setAccountDefault has to run before the sums built on this.
QString yearSales(const QString &year)
{
    return QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year) + QStringLiteral(" AND TRDKINDCD LIKE ")
        + sqlStr(kSellKindPattern) + QStringLiteral(" AND KPKINDCD=") + sqlStr(kGeneralAccount);
}

QString text(const Query &q, const char *column)
{
    return q.fieldByName(QString::fromLatin1(column)).asString();
}

double number(const Query &q, const char *column)
{
    return q.fieldByName(QString::fromLatin1(column)).asFloat();
}

QString yen(long long value)
{
    return QString::number(value);
}

// The log line of a trade that needs a yen rate.
void logMissingRate(const Query &row)
{
    writeLogIfEnabled(QStringLiteral("為替レート未入力:") + QStringLiteral(" 証券会社=") + text(row, "SCRTYCOCD")
                      + QStringLiteral(",通貨=") + text(row, "CRNCYCD") + QStringLiteral(",取引日=")
                      + text(row, "TRDDT") + QStringLiteral(",取引No=") + text(row, "TRDCNT")
                      + QStringLiteral(",銘柄コード=") + text(row, "BRANDCD") + QStringLiteral(",銘柄名=")
                      + text(row, "BRANDNM"));
}

void setAccountDefault(const QString &year)
{
    Query wk;
    execSql(wk, QStringLiteral("UPDATE TRD SET") + QStringLiteral(" KPKINDCD=") + sqlStr(kGeneralAccount)
                            + QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year)
                            + QStringLiteral(" AND (TRDKINDCD LIKE ") + sqlStr(kSellKindPattern)
                            + QStringLiteral(" OR TRDKINDCD LIKE ") + sqlStr(kBuyKindPattern) + QLatin1Char(')')
                            + QStringLiteral(" AND KPKINDCD IS NULL"));
}

// Yen rows get the rate 1; any other row without a rate is logged. False
// (after the message) when such a row was found.
bool checkRates(const QString &year)
{
    Query rows;
    // A sale needs a rate in any case, since its proceeds and cost are converted; other rows need
    // one when they carry a commission. 0 counts as missing because it would wipe out the product.
    openSql(rows, QStringLiteral("SELECT * FROM TRD") + QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year)
                      + QStringLiteral(" AND (TRDKINDCD LIKE ") + sqlStr(kSellKindPattern)
                      + QStringLiteral(" OR CHRG IS NOT NULL)")
                      + QStringLiteral(" AND (EXCHNGRATE IS NULL OR EXCHNGRATE=0)"));
    int missing = 0;
    Query wk;
    // The walk goes on after the first missing rate, so one run logs the whole list.
    for (rows.first(); !rows.eof(); rows.next()) {
        if (text(rows, "CRNCYCD") == kYenCurrency) {
            execSql(wk, QStringLiteral("UPDATE TRD SET") + QStringLiteral(" EXCHNGRATE=1") + trdRowKey(rows));
        } else {
            logMissingRate(rows);
            ++missing;
        }
    }
    if (missing > 0) {
        msgBox(QStringLiteral("為替レートが入力されていない取引があります。\nログを参照の上、株式売買画面にて入力してください。"));
        return false;
    }
    return true;
}

// Sums already multiplied by the rates but not yet rounded. Rounding waits for the totals: three
// commissions of 10.4 make 31.2 and then 32, where rounding one by one would make 33.
struct RawFigures {
    double proceeds = 0, cost = 0, saleChrg = 0, saleChrgt = 0, buyChrg = 0, buyChrgt = 0, otherChrg = 0,
           otherChrgt = 0;
};

bool readSales(const QString &year, RawFigures &raw)
{
    Query q;
    openSql(q, QStringLiteral("SELECT COUNT(*) CNT,SUM(EXCHNGRATE*CNTRCTSUM) SUM_CNTRCTSUM,SUM(EXCHNGRATE*GETCOST) "
                              "SUM_GETCOST FROM TRD")
                   + yearSales(year));
    // An aggregate without GROUP BY returns a row even when nothing matches, so the count tells
    // whether there were sales. SUM passes over NULL products, such as that of a sale whose
    // GETCOST is still pending.
    if (q.eof() || q.fieldByName(QStringLiteral("CNT")).asLargeInt() <= 0) {
        msgBox(year + QStringLiteral("年度の取引データが見つかりません。(売却価額・取得費)"));
        return false;
    }
    raw.proceeds = number(q, "SUM_CNTRCTSUM");
    raw.cost = number(q, "SUM_GETCOST");
    openSql(q, QStringLiteral("SELECT COUNT(*) CNT,SUM(EXCHNGRATE*CHRG) SUM_CHRG,SUM(EXCHNGRATE*CHRGT) SUM_CHRGT FROM TRD")
                   + yearSales(year));
    raw.saleChrg = number(q, "SUM_CHRG");
    raw.saleChrgt = number(q, "SUM_CHRGT");
    return true;
}

// What a column equals when a statement compares it with sqlStr(text):
// nothing at all where sqlStr sends NULL.
std::optional<QString> literalText(const QString &text)
{
    QString sent = text;
    sent.remove(QChar(0));
    if (sent.isEmpty())
        return std::nullopt;
    return sent;
}

using BuyKey = std::tuple<QString, QString, QString>; // company, currency, brand

// The buys a sale's cost came from: its company, currency and brand, and
// the acquisition dates, from and to alike for a single date. Dates are
// UTF-8 so that they compare as the database compares text.
struct AcquisitionPeriod {
    BuyKey key;
    QByteArray from, to;
};

// nullopt when the sale's statement would select no buy at all.
std::optional<AcquisitionPeriod> acquisitionPeriod(const Query &sale)
{
    const std::optional<QString> company = literalText(text(sale, "SCRTYCOCD"));
    const std::optional<QString> currency = literalText(text(sale, "CRNCYCD"));
    const std::optional<QString> brand = literalText(text(sale, "BRANDCD"));
    const std::optional<QString> from = literalText(text(sale, "FGETDT"));
    // Without a TGETDT the period closes on its first day: FGETDT 20050310 alone gives 20050310 to
    // 20050310.
    const QString tgetdt = text(sale, "TGETDT");
    const std::optional<QString> to = tgetdt.isEmpty() ? from : literalText(tgetdt);
    if (!company || !currency || !brand || !from || !to)
        return std::nullopt;
    return AcquisitionPeriod{{*company, *currency, *brand}, from->toUtf8(), to->toUtf8()};
}

struct BuyParcel {
    QByteArray trddt;
    double stocks = 0; // CHNGSTOCKS when above 0, else STOCKS
    double chrg = 0;
    double chrgt = 0;
};

// The general-account buys of every company, currency and brand the periods
// name, within their dates, each group in date and number order. One
// statement per company and currency: one per sale would search the
// company's dates once for every sale.
std::map<BuyKey, QVector<BuyParcel>> readBuyParcels(const QVector<std::optional<AcquisitionPeriod>> &periods)
{
    struct Span {
        QSet<QString> brands;
        QByteArray first, last;
    };
    std::map<std::pair<QString, QString>, Span> spans;
    for (const std::optional<AcquisitionPeriod> &p : periods) {
        if (!p)
            continue;
        Span &span = spans[{std::get<0>(p->key), std::get<1>(p->key)}];
        // An empty brand set marks a new span whose dates mean nothing yet, so the brand is
        // inserted only after both tests. Periods 20040105 to 20040301 and 20030610 to 20030610
        // widen the span to 20030610 to 20040301.
        if (span.brands.isEmpty() || p->from < span.first)
            span.first = p->from;
        if (span.brands.isEmpty() || p->to > span.last)
            span.last = p->to;
        span.brands.insert(std::get<2>(p->key));
    }
    std::map<BuyKey, QVector<BuyParcel>> groups;
    Query buys;
    for (const auto &[account, span] : spans) {
        QStringList brands(span.brands.cbegin(), span.brands.cend());
        brands.sort();
        for (QString &b : brands)
            b = sqlStr(b);
        // The span can be wider than a single sale's period, so walkParcels tests the dates again.
        // The ORDER BY matters because the result of parcelCommission depends on the order of the
        // parcels.
        openSql(buys, QStringLiteral("SELECT BRANDCD,TRDDT,TRDCNT,STOCKS,CHNGSTOCKS,CHRG,CHRGT FROM TRD")
                          + QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(account.first)
                          + QStringLiteral(" AND CRNCYCD=") + sqlStr(account.second)
                          + QStringLiteral(" AND TRDDT>=") + sqlStr(QString::fromUtf8(span.first))
                          + QStringLiteral(" AND TRDDT<=") + sqlStr(QString::fromUtf8(span.last))
                          + QStringLiteral(" AND TRDKINDCD LIKE ") + sqlStr(kBuyKindPattern)
                          + QStringLiteral(" AND BRANDCD IN (") + brands.join(QLatin1Char(',')) + QLatin1Char(')')
                          + QStringLiteral(" AND KPKINDCD=") + sqlStr(kGeneralAccount)
                          + QStringLiteral(" ORDER BY TRDDT,TRDCNT"));
        for (buys.first(); !buys.eof(); buys.next()) {
            const double changed = number(buys, "CHNGSTOCKS");
            groups[{account.first, account.second, text(buys, "BRANDCD")}].append(
                {text(buys, "TRDDT").toUtf8(), changed > 0 ? changed : number(buys, "STOCKS"), number(buys, "CHRG"),
                 number(buys, "CHRGT")});
        }
    }
    return groups;
}

// The commissions of the buy parcels behind each of the year's sales, at the
// sale's rate. Every general-account buy of the sale's company, currency and
// brand in its acquisition period counts, whatever other sales took from it.
void walkParcels(const QString &year, RawFigures &raw)
{
    Query sales;
    openSql(sales, QStringLiteral("SELECT * FROM TRD") + yearSales(year) + QStringLiteral(" AND FGETDT IS NOT NULL"));
    QVector<std::optional<AcquisitionPeriod>> periods;
    // A sale without a usable period still appends its nullopt, so position i in the second walk
    // belongs to the same sale.
    for (sales.first(); !sales.eof(); sales.next())
        periods.append(acquisitionPeriod(sales));
    const std::map<BuyKey, QVector<BuyParcel>> buys = readBuyParcels(periods);
    int i = 0;
    for (sales.first(); !sales.eof(); sales.next(), ++i) {
        const double changed = number(sales, "CHNGSTOCKS");
        // The buys follow the same rule, so that after a split the sale and its parcels are
        // counted in the same units.
        const double stocks = changed > 0 ? changed : number(sales, "STOCKS");
        QVector<Parcel> chrg, chrgt;
        const std::optional<AcquisitionPeriod> &period = periods.at(i);
        // With no period or no buys both lists stay empty, and parcelCommission then gives 0.
        const auto group = period ? buys.find(period->key) : buys.end();
        if (group != buys.end()) {
            for (const BuyParcel &b : group->second) {
                if (b.trddt >= period->from && b.trddt <= period->to) {
                    chrg.append({b.stocks, b.chrg});
                    chrgt.append({b.stocks, b.chrgt});
                }
            }
        }
        const double rate = number(sales, "EXCHNGRATE");
        raw.buyChrg += rate * parcelCommission(stocks, chrg);
        raw.buyChrgt += rate * parcelCommission(stocks, chrgt);
    }
}

// Charges on rows that are neither buy nor sale count whatever their account, as setAccountDefault
// gives such rows no code. A NULL TRDKINDCD fails both NOT LIKE tests and is left out.
void readOtherCharges(const QString &year, RawFigures &raw)
{
    Query q;
    openSql(q, QStringLiteral("SELECT COUNT(*) CNT,SUM(EXCHNGRATE*CHRG) SUM_CHRG,SUM(EXCHNGRATE*CHRGT) SUM_CHRGT FROM TRD")
                   + QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year)
                   + QStringLiteral(" AND TRDKINDCD NOT LIKE ") + sqlStr(kSellKindPattern)
                   + QStringLiteral(" AND TRDKINDCD NOT LIKE ") + sqlStr(kBuyKindPattern));
    raw.otherChrg = number(q, "SUM_CHRG");
    raw.otherChrgt = number(q, "SUM_CHRGT");
}

// The totals add the parts after rounding, so the stored figures agree with one another. Proceeds
// of 1000.2, a cost of 600.1 and a sale commission of 10.5 become 1001, 601 and 11, a gain of 389,
// where the exact figures would leave 389.6.
TaxFigures roundFigures(const RawFigures &raw)
{
    TaxFigures f;
    f.proceeds = ceilYen(raw.proceeds);
    f.acquisitionCost = ceilYen(raw.cost);
    f.saleCommission = ceilYen(raw.saleChrg);
    f.saleCommissionTax = ceilYen(raw.saleChrgt);
    f.acquisitionCommission = ceilYen(raw.buyChrg);
    f.acquisitionCommissionTax = ceilYen(raw.buyChrgt);
    f.otherCommission = ceilYen(raw.otherChrg);
    f.otherCommissionTax = ceilYen(raw.otherChrgt);
    f.totalCharges = f.saleCommission + f.saleCommissionTax + f.acquisitionCommission + f.acquisitionCommissionTax
        + f.otherCommission + f.otherCommissionTax;
    f.netGain = f.proceeds - f.acquisitionCost - f.totalCharges;
    return f;
}

void writeYearRow(const QString &year, const TaxFigures &f)
{
    // The three kinds of charge fold into TGL's two columns. Together these equal totalCharges, so
    // SELLSUM-GETCOST-CHRG-CHRGT gives TGLSUM, the income that estimateTax computes again from the
    // row.
    const QString chrg = yen(f.saleCommission + f.acquisitionCommission + f.otherCommission);
    const QString chrgt = yen(f.saleCommissionTax + f.acquisitionCommissionTax + f.otherCommissionTax);
    Query q;
    openSql(q, QStringLiteral("SELECT * FROM TGL") + QStringLiteral(" WHERE TGLYEAR=") + sqlStr(year));
    if (q.eof()) {
        execSql(q, QStringLiteral("INSERT INTO TGL (TGLYEAR,SELLSUM,GETCOST,CHRG,CHRGT,TGLSUM) VALUES (")
                       + sqlStr(year) + QLatin1Char(',') + yen(f.proceeds) + QLatin1Char(',') + yen(f.acquisitionCost)
                       + QLatin1Char(',') + chrg + QLatin1Char(',') + chrgt + QLatin1Char(',') + yen(f.netGain)
                       + QLatin1Char(')'));
    } else {
        // GAIN and LOSS keep their earlier values here; carryLossesForward recomputes both.
        execSql(q, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" SELLSUM=") + yen(f.proceeds)
                       + QStringLiteral(",GETCOST=") + yen(f.acquisitionCost) + QStringLiteral(",CHRG=") + chrg
                       + QStringLiteral(",CHRGT=") + chrgt + QStringLiteral(",TGLSUM=") + yen(f.netGain)
                       + QStringLiteral(" WHERE TGLYEAR=") + sqlStr(year));
    }
}

// Gains and losses of the years are netted: -500000 and 200000 give 300000, while -200000 and
// 500000 give 0. LOSS plays no part, so the result is the same before and after
// carryLossesForward.
double lossBroughtForward(const QString &year, int firstYear)
{
    Query q;
    openSql(q, QStringLiteral("SELECT SUM(TGLSUM) SUM_TGLSUM FROM TGL") + QStringLiteral(" WHERE TGLYEAR>=")
                   + sqlStr(QString::number(firstYear)) + QStringLiteral(" AND TGLYEAR<") + sqlStr(year));
    const double sum = number(q, "SUM_TGLSUM");
    return sum < 0 ? -sum : 0;
}

// Sales that may qualify for one of two special rules; the user is told to look at the log.
void giveHints(const QString &year)
{
    const WaitCursorScope wait;
    int count = 0;
    const QString order = QStringLiteral(" ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT");
    const QString sales = QStringLiteral(" AND TRDKINDCD LIKE ") + sqlStr(kSellKindPattern);
    Query q;
    auto logRows = [&count, &q](const QString &head) {
        for (q.first(); !q.eof(); q.next()) {
            writeLogIfEnabled(head + text(q, "BRANDNM") + QLatin1Char(',') + text(q, "STOCKS") + QStringLiteral("株×")
                              + text(q, "UNITP") + QStringLiteral("＝") + text(q, "CNTRCTSUM") + QLatin1Char(',')
                              + fmtDate(text(q, "FGETDT")) + QStringLiteral("取得"));
            ++count;
        }
    };
    openSql(q, QStringLiteral("SELECT * FROM TRD") + QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year)
                             + QStringLiteral(" AND TRDDT<='20101231'") + sales + QStringLiteral(" AND FGETDT<='20010930'")
                             + order);
    logRows(QStringLiteral("「平成13年9月30日以前に取得した上場株式等の取得費の特例」を適用できる可能性あり:"));
    // The acquisition dates of the two rules do not overlap, so no sale is logged twice. Neither
    // query tests the account.
    openSql(q, QStringLiteral("SELECT * FROM TRD") + QStringLiteral(" WHERE TRDDT LIKE ") + yearPattern(year)
                             + QStringLiteral(" AND TRDDT>='20050101'") + QStringLiteral(" AND TRDDT<='20071231'") + sales
                             + QStringLiteral(" AND FGETDT>='20011130'") + QStringLiteral(" AND FGETDT<='20021231'")
                             + order);
    logRows(QStringLiteral("「購入価格1000万円までの非課税の特例」を適用できる可能性あり:"));
    if (count > 0)
        msgBox(QStringLiteral("株式の譲渡に係る特例を適用できる可能性があります。\n詳細はログを確認してください。"));
}

// Steps up to the year's TGL row; nullopt when the run stopped.
std::optional<TaxFigures> computeYear(const QString &year)
{
    const WaitCursorScope wait;
    setAccountDefault(year);
    RawFigures raw;
    // Rates come before sums, because a NULL rate would make the product NULL and drop it from
    // SUM. A stop here leaves TGL untouched, but accounts and yen rates already filled in are not
    // taken back.
    if (!checkRates(year) || !readSales(year, raw))
        return std::nullopt;
    walkParcels(year, raw);
    readOtherCharges(year, raw);
    const TaxFigures figures = roundFigures(raw);
    writeYearRow(year, figures);
    return figures;
}
} // namespace

// Tests for ASCII digits, since QChar::isDigit would also accept full-width ones, which SQL
// compares as different characters. The range is not limited: 0000 passes.
bool isValidTaxYear(const QString &year)
{
    if (year.size() != 4)
        return false;
    for (const QChar c : year) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

long long ceilYen(double value)
{
    // Converting NaN or infinity to an integer is undefined in C++, so both become 0.
    if (!std::isfinite(value))
        return 0;
    const double nearest = std::nearbyint(value);
    // Products with a rate carry tiny binary errors that would otherwise add a whole yen:
    // 1234.0000003 gives 1234, while 1234.01 gives 1235. Negative values go up toward zero, so
    // -10.5 gives -10.
    if (std::fabs(value - nearest) <= 5e-7)
        return static_cast<long long>(nearest);
    return static_cast<long long>(std::ceil(value));
}

// Parcels that fit into what is left of the sale count whole; larger ones are pooled and cover the
// remainder at their average commission per share. A sale of 300 with parcels of 100 (commission
// 500) and 400 (commission 800) takes the first whole, leaving 200, and 800*200/400=400 from the
// pool, 900 together.
double parcelCommission(double saleStocks, const QVector<Parcel> &parcels)
{
    double remaining = saleStocks;
    double pool = 0, pooled = 0, taken = 0;
    for (const Parcel &p : parcels) {
        // With quantities of 0 or more, remaining never grows, so a pooled parcel would not fit
        // later either. A parcel equal to the remainder is taken whole, after which the pool adds
        // nothing.
        if (p.stocks > remaining) {
            pool += p.stocks;
            pooled += p.commission;
        } else {
            remaining -= p.stocks;
            taken += p.commission;
        }
    }
    return (pool > 0 ? pooled * remaining / pool : 0) + taken;
}

bool carryLossesForward(int taxYear)
{
    Query wk;
    // One unit: a statement that fails half-way must not leave some years
    // reduced and others not.
    SqlTransaction unit;
    // Starting afresh keeps a repeated run from using a loss twice. The reset covers the whole
    // table, so GAIN and LOSS describe the tax year last run.
    bool ok = execSql(wk, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" LOSS=0"))
        && execSql(wk, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" GAIN=0") + QStringLiteral(" WHERE TGLSUM<0"))
        && execSql(wk, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" GAIN=TGLSUM")
                           + QStringLiteral(" WHERE TGLSUM>=0"));
    // The oldest loss gets at the gains first. The loop stops two years before the tax year,
    // because a loss of the year before can meet no gain but the tax year's, and lossSchedule
    // works that out without storing it.
    for (int q = kFirstLossYear; ok && q < taxYear - 1; ++q) {
        const double t = numberOrZero(
            lookupValue(wk, QStringLiteral("TGL"), QStringLiteral("TGLYEAR"), QString::number(q), QStringLiteral("TGLSUM")));
        if (t >= 0)
            continue;
        // The tax year's gain stays out: for 2010, a loss of 2008 reaches 2009 alone, and one of
        // 2004 reaches 2005 to 2007.
        const int last = q + kCarryYears > taxYear - 1 ? taxYear - 1 : q + kCarryYears;
        double rest = -t;
        Query gains;
        ok = openSql(gains, QStringLiteral("SELECT * FROM TGL") + QStringLiteral(" WHERE TGLYEAR>=")
                                + sqlStr(QString::number(q + 1)) + QStringLiteral(" AND TGLYEAR<=")
                                + sqlStr(QString::number(last)) + QStringLiteral(" AND GAIN>0")
                                + QStringLiteral(" ORDER BY TGLYEAR"));
        if (ok)
            gains.first();
        for (; ok && !gains.eof() && rest > 0; gains.next()) {
            double g = number(gains, "GAIN");
            // A loss of 500 against gains of 200 and 400 empties the first, leaves 100 of the
            // second and ends with rest 0. The reduced GAIN is what the next loss year finds.
            if (rest >= g) {
                rest -= g;
                g = 0;
            } else {
                g -= rest;
                rest = 0;
            }
            ok = execSql(wk, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" GAIN=") + numText(g)
                                 + QStringLiteral(" WHERE TGLYEAR=") + sqlStr(text(gains, "TGLYEAR")));
        }
        // LOSS is the part used: a loss of 500 that met a single gain of 200 gets 200, so
        // TGLSUM+LOSS is -300, the amount still open.
        ok = ok
            && execSql(wk, QStringLiteral("UPDATE TGL SET") + QStringLiteral(" LOSS=") + numText(-t - rest)
                               + QStringLiteral(" WHERE TGLYEAR=") + sqlStr(QString::number(q)));
    }
    if (!ok) {
        unit.rollback();
        return false;
    }
    return commitUnit(unit);
}

QVector<SaleLine> largestSales(const QString &year)
{
    QVector<SaleLine> lines;
    Query q;
    openSql(q, QStringLiteral("SELECT * FROM TRD") + yearSales(year) + QStringLiteral(" ORDER BY CNTRCTSUM DESC"));
    Query wk;
    for (q.first(); !q.eof() && lines.size() < 5; q.next()) {
        SaleLine line;
        line.trddt = text(q, "TRDDT");
        line.brandnm = text(q, "BRANDNM");
        line.stocks = text(q, "STOCKS");
        line.companyName = lookupValue(wk, QStringLiteral("SCRTYCO"), QStringLiteral("SCRTYCOCD"),
                                       text(q, "SCRTYCOCD"), QStringLiteral("SCRTYCONM"));
        line.amount = number(q, "CNTRCTSUM") * number(q, "EXCHNGRATE");
        // An amount of 0 is logged as a missing rate, yet the sale keeps its line.
        if (line.amount == 0)
            logMissingRate(q);
        line.fgetdt = text(q, "FGETDT");
        line.tgetdt = text(q, "TGETDT");
        lines.append(line);
    }
    return lines;
}

LossSchedule lossSchedule(const QString &year, long long netGain, int firstYear)
{
    LossSchedule s;
    s.netGain = netGain;
    Query q;
    openSql(q, QStringLiteral("SELECT * FROM TGL") + QStringLiteral(" WHERE TGLYEAR>=") + sqlStr(QString::number(firstYear))
                   + QStringLiteral(" AND TGLYEAR<") + sqlStr(year) + QStringLiteral(" ORDER BY TGLYEAR"));
    const int taxYear = year.toInt();
    double available = static_cast<double>(netGain);
    for (q.first(); !q.eof(); q.next()) {
        // LOSS already covers the gains of the years between, so this is what reaches the tax year
        // still open; 0 or more means a gain or a loss used up.
        const double open = number(q, "TGLSUM") + number(q, "LOSS");
        if (open >= 0)
            continue;
        LossRow row;
        row.yearsBack = taxYear - text(q, "TGLYEAR").toInt();
        row.open = -open;
        if (available > 0) {
            // Rows come oldest first, so older losses use the gain first. A net gain of 500
            // against open losses of 300 and 400 uses 300 and then 200, and the second keeps a
            // rest of 200.
            row.used = available - row.open > 0 ? row.open : available;
            available -= row.used;
        }
        row.rest = row.open - row.used;
        // The tax year is the last in which a loss three years back counts, so its rest shows in
        // its row but is not carried on.
        if (row.yearsBack < kCarryYears)
            s.carried += row.rest;
        s.rows.append(row);
    }
    // The query stops before the tax year, so its own loss has no row and is added to the carried
    // total alone.
    if (netGain < 0)
        s.carried += static_cast<double>(-netGain);
    return s;
}

bool calcTaxReturn(const QString &year, bool print, TaxReturnForms &forms)
{
    if (!isValidTaxYear(year)) {
        msgBox(QStringLiteral("年度の入力に誤りがあります。"));
        return false;
    }
    // A preview waits in an event loop; nothing that ends in this
    // computation may start meanwhile and refill the forms being shown.
    std::optional<BusyScope> busy;
    if (print)
        busy.emplace();

    const std::optional<TaxFigures> figures = computeYear(year);
    // Both ways of stopping have already shown their message.
    if (!figures)
        return false;
    const int taxYear = year.toInt();
    const int firstYear = firstLossYear(taxYear);

    forms.fillForm1(year, *figures, lossBroughtForward(year, firstYear));
    if (print)
        forms.preview(1);
    forms.fillForm2(year, largestSales(year));
    if (print)
        forms.preview(2);
    carryLossesForward(taxYear);
    forms.fillForm3(year, lossSchedule(year, figures->netGain, firstYear));
    // Without printing, the year's row and the loss carry are still written; the previews and
    // hints are left out.
    if (print) {
        forms.preview(3);
        giveHints(year);
    }
    return true;
}
