#pragma once

#include "support/page_server.h"
#include "support/quote_pages.h"

#include "core/settings.h"

// The two quote sites inside the test, set as the host settings while it
// lives: the domestic one serves 7203 and the dollar's rate (150), the US one
// AAPL.
struct QuoteSites {
    QuoteSites() : oldDomestic(ini_stockp_domhost), oldUs(ini_stockp_ushost)
    {
        ini_stockp_domhost = dom.host();
        ini_stockp_ushost = us.host();
        dom.put(QStringLiteral("/quotes?SYMBOLS=7203&detailed=t"),
                encodedAs(domesticPage(QStringLiteral("7203")), "CP932"), "text/html; charset=Shift_JIS");
        dom.put(QStringLiteral("/q?s=USDJPY=X&d=t"), encodedAs(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150")), "CP932"));
        us.put(QStringLiteral("/q?s=AAPL"), usPage(QStringLiteral("AAPL")).toLatin1());
    }
    ~QuoteSites()
    {
        ini_stockp_domhost = oldDomestic;
        ini_stockp_ushost = oldUs;
    }
    QuoteSites(const QuoteSites &) = delete;
    QuoteSites &operator=(const QuoteSites &) = delete;

    PageServer dom, us;
    QString oldDomestic, oldUs;
};
