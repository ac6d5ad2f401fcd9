#pragma once

#include "platform/http_getter.h"

#include <QByteArray>
#include <QString>

#include <functional>

class PageConverter;

// Which table an update writes: STOCKP takes its symbols from the holdings
// (HVSTOCK) and writes the dated prices; PTFLO takes them from the watch list
// and writes its latest quotes.
enum class QuoteTable { STOCKP, PTFLO };

// The two quote sites, "host" or "host:port".
struct QuoteHosts {
    QString domestic; // domestic quote pages and exchange-rate pages
    QString us;       // US quote pages
};

// Where the pages come from: the page converter, set up once per update, and
// the GET. `get` raises an exception derived from std::exception on failure.
struct QuoteSource {
    std::function<bool()> openConverter;
    std::function<HttpResponse(const QString &url)> get;
    std::function<QByteArray(const HttpResponse &response)> toCp932;
};

// The source of a real update: the getter and a converter of this update.
QuoteSource webQuoteSource(HttpGetter &http, PageConverter &converter);

// The internet quote update: the domestic prices, the exchange rates and the
// US prices that the currency code selects, fetched symbol by symbol and
// written into the table, then the asset computation that the caller hands
// in (the asset overview, a window this layer does not know), whichever way
// the parts went. False, with nothing done, while another busy operation
// (another update) runs.
bool updatePricesFromInternet(QuoteTable table, const QString &currencyCode, const QuoteHosts &hosts,
                              const QuoteSource &source, const std::function<void()> &assetComputation);
