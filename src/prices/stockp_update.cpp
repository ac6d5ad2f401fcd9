// The price window's quote command: the update of src/quotes with this
// window's HTTP client, the hosts of the settings and the asset computation
// the shell handed in.
#include "prices/VELMO_stockp.h"

#include "core/settings.h"
#include "platform/page_converter.h"
#include "widgets/busy_refusal.h"

void Tf_stockp::UpdatePricesFromInternet(QuoteTable table, const QString &currencyCode)
{
    // Set up afresh for every update and gone at its end.
    PageConverter converter;
    if (!updatePricesFromInternet(table, currencyCode, QuoteHosts{ini_stockp_domhost, ini_stockp_ushost},
                                  webQuoteSource(http, converter), assetComputation))
        refusalBeep();
}
