#pragma once

#include "quotes/quote_update.h"

#include <QColor>
#include <QString>

// The figures the watch list shows beside its stored quotes.

// The change against the previous day's price in percent, on its patch:
// "%.2f%" with "+" for a rise; white for a rise, silver for none, sky blue
// for a fall. No price, or a change as large as the price, shows 0.00%.
struct ChangePatch {
    double percent = 0;
    QString text;
    QColor colour;
};
ChangePatch changePatch(double lastp, double chngp);

// When the newest quote of a kind (stocks, rates) was taken: the greatest
// date + time text of the rows shown. A row typed by hand ("00000000", no
// time) never moves it.
QString noStamp(); // "000000000000"
// `quote` is a row's TRDDT + TRDTM.
void raiseStamp(QString &stamp, const QString &quote);
// The header text of a stamp: empty for none, the date and time for a quote
// with a time, the date alone for a quote with "9999" or no time.
QString stampLabel(const QString &stamp);

// The quote page the "Y!" button of a watched brand opens: the domestic
// page for currency "1", the US page for "2", with the host setting of that
// page. Other currencies have no page; an empty host gives no address.
struct QuotePage {
    bool exists = false;
    QString address;
};
QuotePage quotePage(const QString &crncycd, const QString &code, const QuoteHosts &hosts);
