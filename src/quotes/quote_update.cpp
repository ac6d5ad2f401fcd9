#include "quotes/quote_update.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/busy.h"
#include "core/sql.h"
#include "core/trade_codes.h"
#include "platform/page_converter.h"
#include "quotes/quote_readers.h"
#include "quotes/quote_writers.h"

#include <exception>
#include <vector>

namespace {

const char *const kDomesticFailed = "国内株価インターネット更新でエラーが発生しました。\n";
const char *const kRatesFailed = "為替レートインターネット更新でエラーが発生しました。\n";
const char *const kUsFailed = "米国株価インターネット更新でエラーが発生しました。\n";

struct Symbol {
    QString crncycd;
    QString code; // BRANDCD of a stock, CRNCYNM of a currency
};

// The symbol list of a part, copied out before the first fetch: whatever runs
// while a page is awaited cannot change the walk.
std::vector<Symbol> symbolList(const QString &select, const char *codeColumn)
{
    std::vector<Symbol> list;
    Query q(QStringLiteral("qry_hvstock"));
    if (!openSql(q, select))
        return list;
    for (; !q.eof(); q.next())
        list.push_back({q.fieldByName(QStringLiteral("CRNCYCD")).asString(),
                        q.fieldByName(QLatin1String(codeColumn)).asString()});
    return list;
}

QString symbolTable(QuoteTable table)
{
    return table == QuoteTable::PTFLO ? QStringLiteral("PTFLO") : QStringLiteral("HVSTOCK");
}

// The name registration and the row of one symbol, as one unit. A symbol
// whose last price (or rate) was not read leaves its stored row alone.
void writeQuote(QuoteTable table, const QString &crncycd, const QString &brandcd, const QuoteValues &v,
                double exchngrate)
{
    Query &q = dm->qry_wk;
    SqlTransaction unit;
    registerBrandName(q, crncycd, brandcd, v.name);
    if (!v.trddt.isEmpty() && v.lastp >= 0) {
        if (table == QuoteTable::STOCKP)
            writeStockp(q, v.trddt, crncycd, brandcd, v.lastp, v.openp, v.highp, v.lowp, v.vol, exchngrate);
        else
            writePtflo(q, v.trddt, crncycd, brandcd, v.trdtm, v.lastp, v.openp, v.highp, v.lowp, v.vol, v.chngp,
                       v.bidp, v.askp, exchngrate);
    }
    commitUnit(unit);
}

// One part inside its own guard: a failure ends the part with one message
// after the part's text, and the next part runs.
void runPart(const char *failedText, const std::function<void()> &part)
{
    // A message of the part before took the hourglass away.
    setWaitCursor();
    try {
        part();
    } catch (const std::exception &e) {
        // The cause names the address, whose "?" must not make this a question.
        infoMsgBox(QString::fromUtf8(failedText) + QString::fromUtf8(e.what()));
    }
}

// A part whose host is not set fetches nothing and says so.
bool hostSet(const QString &host, const char *failedText)
{
    if (!host.trimmed().isEmpty())
        return true;
    msgBox(QString::fromUtf8(failedText) + missingHostText());
    return false;
}

void domesticPart(QuoteTable table, const QString &host, const QuoteSource &source)
{
    const std::vector<Symbol> list = symbolList(QStringLiteral("SELECT * FROM ") + symbolTable(table)
                                                    + QStringLiteral(" WHERE CRNCYCD=") + sqlStr(kYenCurrency)
                                                    + QStringLiteral(" ORDER BY BRANDCD"),
                                                "BRANDCD");
    if (list.empty() || !hostSet(host, kDomesticFailed))
        return;
    for (const Symbol &s : list) {
        setStatusText(0, QStringLiteral("株価情報取得中:") + s.code);
        const QByteArray page = source.toCp932(source.get(domesticQuoteAddress(host, s.code)));
        QuoteValues v = freshQuoteValues();
        readDomesticPage(page, s.code, v);
        writeQuote(table, s.crncycd, s.code, v, 1);
    }
}

void ratePart(QuoteTable table, const QString &host, const QuoteSource &source, double *dollarRate)
{
    const std::vector<Symbol> list =
        symbolList(QStringLiteral("SELECT * FROM CRNCY WHERE CRNCYCD<>") + sqlStr(kYenCurrency)
                       + QStringLiteral(" ORDER BY CRNCYCD"),
                   "CRNCYNM");
    if (list.empty() || !hostSet(host, kRatesFailed))
        return;
    for (const Symbol &s : list) {
        setStatusText(0, QStringLiteral("為替レート取得中:") + s.code);
        QuoteValues v = freshQuoteValues();
        const QString pair = currencyPairOf(s.code);
        if (!pair.isEmpty())
            v.lastp = readRatePage(source.toCp932(source.get(rateQuoteAddress(host, pair))));
        if (s.crncycd == kDollarCurrency)
            *dollarRate = v.lastp;
        writeQuote(table, s.crncycd, s.crncycd, v, v.lastp);
    }
}

void usPart(QuoteTable table, const QString &host, const QuoteSource &source, double dollarRate)
{
    const std::vector<Symbol> list =
        symbolList(QStringLiteral("SELECT * FROM ") + symbolTable(table)
                       + QStringLiteral(" WHERE CRNCYCD=") + sqlStr(kDollarCurrency) + QStringLiteral(" AND BRANDCD<>")
                       + sqlStr(kDollarCurrency) + QStringLiteral(" ORDER BY BRANDCD"),
                   "BRANDCD");
    if (list.empty() || !hostSet(host, kUsFailed))
        return;
    for (const Symbol &s : list) {
        setStatusText(0, QStringLiteral("株価情報取得中:") + s.code);
        const HttpResponse response = source.get(usQuoteAddress(host, s.code));
        QuoteValues v = freshQuoteValues();
        readUsPage(response.body, s.code, v);
        writeQuote(table, s.crncycd, s.code, v, dollarRate);
    }
}

// The end of every update, whichever way it went: the asset snapshot, then
// the status bar back.
class UpdateEnd {
public:
    explicit UpdateEnd(std::function<void()> assetComputation) : assetComputation_(std::move(assetComputation)) {}
    UpdateEnd(const UpdateEnd &) = delete;
    UpdateEnd &operator=(const UpdateEnd &) = delete;
    ~UpdateEnd()
    {
        setStatusText(0, QString());
    }
    void run()
    {
        setStatusText(0, QStringLiteral("資産設定中"));
        if (assetComputation_)
            assetComputation_();
    }

private:
    // A copy: the caller's may go while a page is awaited.
    const std::function<void()> assetComputation_;
};

} // namespace

QuoteSource webQuoteSource(HttpGetter &http, PageConverter &converter)
{
    QuoteSource source;
    source.openConverter = [&converter] { return converter.open(); };
    source.get = [&http](const QString &url) { return http.get(url); };
    source.toCp932 = [&converter](const HttpResponse &r) { return converter.toCp932(r.body, r.contentType); };
    return source;
}

bool updatePricesFromInternet(QuoteTable table, const QString &currencyCode, const QuoteHosts &hosts,
                              const QuoteSource &source, const std::function<void()> &assetComputation)
{
    // One update at a time, and nothing else busy in the middle of it; nor
    // inside a message box, whose caller goes on with its rows afterwards.
    if (appBusy() || msgBoxShowing())
        return false;
    // Its symbols are copied and each row is written as a unit before the next
    // fetch: the list windows may reload while it waits for a page.
    BusyScope busy(BusyScope::Reloads::Free);
    // Declared before the end, so that the cursor comes back after the status bar.
    const WaitCursorScope wait;
    UpdateEnd end(assetComputation);
    if (!source.openConverter()) {
        msgBox(QStringLiteral("DLLの読み込みに失敗しました。"));
    } else {
        const bool all = currencyCode.isEmpty();
        const bool domestic = all || currencyCode == kYenCurrency;
        const bool rates = currencyCode != kYenCurrency;
        const bool us = all || currencyCode == kDollarCurrency;
        double dollarRate = -1;
        if (domestic)
            runPart(kDomesticFailed, [&] { domesticPart(table, hosts.domestic, source); });
        if (rates)
            runPart(kRatesFailed, [&] { ratePart(table, hosts.domestic, source, &dollarRate); });
        if (us)
            runPart(kUsFailed, [&] { usPart(table, hosts.us, source, dollarRate); });
    }
    end.run();
    return true;
}
