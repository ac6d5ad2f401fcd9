#pragma once

#include <QByteArray>
#include <QString>

// The change of a quote that the page did not give (a change may be negative,
// so "not given" needs its own value).
constexpr double kNoChange = 999999999;

// One symbol's quote values. Prices below 0 are "not given".
struct QuoteValues {
    QString trddt; // "YYYYMMDD"; empty: the row is not written
    QString trdtm; // "HHNN"; "9999" for a date without a time; empty when not given
    double lastp = -1, openp = -1, highp = -1, lowp = -1, vol = -1, bidp = -1, askp = -1;
    double chngp = kNoChange;
    QString name;
};

// The values before a page is read: today, no time, nothing given.
QuoteValues freshQuoteValues();

// The readers: each changes only what it finds on the page. The domestic and
// the rate page are CP932; the US page is read as it came.
void readDomesticPage(const QByteArray &page, const QString &brandcd, QuoteValues &values);
double readRatePage(const QByteArray &page); // -1 when the page gives none
void readUsPage(const QByteArray &page, const QString &brandcd, QuoteValues &values);

// "Jan" -> "01" ... "Dec" -> "12"; any other text, whatever its case, "".
QString monthNumberOf(const QString &text);

// The pair of a currency name on the rate pages ("米ドル" -> "USDJPY"); ""
// for a name that is not exactly one of the six.
QString currencyPairOf(const QString &crncynm);

// What a part or a page whose host is not set says: where the hosts are set,
// and that the file is read only at start and written at exit.
QString missingHostText();

// The page addresses; the brand code is percent-encoded as a query value.
QString domesticQuoteAddress(const QString &host, const QString &brandcd);
QString rateQuoteAddress(const QString &host, const QString &pair);
QString usQuoteAddress(const QString &host, const QString &brandcd);
