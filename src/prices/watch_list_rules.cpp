/*
 * Works out display values from stored quotes: the percent patch, the label of the newest stamp
 * and the quote page address. A stamp starts at noStamp and is raised row by row; date and time
 * digits stand in order of weight, so text order is time order.
 */
#include "prices/watch_list_rules.h"

#include "core/formats.h"
#include "core/trade_codes.h"
#include "quotes/quote_readers.h"

ChangePatch changePatch(double lastp, double chngp)
{
    ChangePatch p;
    // The difference is the previous price: 110 with a change of 10 gives 10 / 100, so 10%. Equal
    // values would divide by zero.
    if (lastp > 0 && lastp != chngp)
        p.percent = chngp / (lastp - chngp) * 100;
    p.text = QString::asprintf("%.2f", p.percent) + QLatin1Char('%');
    if (p.percent > 0)
        p.text.prepend(QLatin1Char('+'));
    // The unrounded percent decides, so 0.004 reads "+0.00%" on white.
    if (p.percent > 0)
        p.colour = QColor(0xFF, 0xFF, 0xFF);
    else if (p.percent < 0)
        p.colour = QColor(0xA6, 0xCA, 0xF0);
    else
        p.colour = QColor(0xC0, 0xC0, 0xC0);
    return p;
}

QString noStamp()
{
    return QStringLiteral("000000000000");
}

void raiseStamp(QString &stamp, const QString &quote)
{
    // Compared as the stored texts are, character by character.
    if (QString::compare(quote, stamp, Qt::CaseSensitive) > 0)
        stamp = quote;
}

QString stampLabel(const QString &stamp)
{
    if (stamp == noStamp())
        return QString();
    if (stamp.size() == 12 && stamp.mid(8, 4) != QLatin1String("9999"))
        return fmtDateTime(stamp);
    return fmtDate(stamp.left(8));
}

QuotePage quotePage(const QString &crncycd, const QString &code, const QuoteHosts &hosts)
{
    QuotePage page;
    const bool domestic = crncycd == kYenCurrency;
    if (!domestic && crncycd != kDollarCurrency)
        return page;
    // Set before the host is looked at, so an unset host can be told from a currency without a
    // page.
    page.exists = true;
    const QString host = (domestic ? hosts.domestic : hosts.us).trimmed();
    if (!host.isEmpty())
        page.address = domestic ? domesticQuoteAddress(host, code) : usQuoteAddress(host, code);
    return page;
}
