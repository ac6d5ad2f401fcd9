/*
 * Builds quote pages by setting cell texts into fixed HTML, and turns the finished text into the
 * bytes a server would send. The page functions return plain Unicode, so one page can be tried in
 * several encodings through encodedAs.
 */
#include "support/quote_pages.h"

#include <iconv.h>

QString domesticPage(const QString &brandcd, const DomesticCells &c)
{
    // The first arg call fills %1 to %9 in one pass and the second takes the lowest numbers left,
    // %10 and %11. A value given to the first call must not contain a percent sign followed by a
    // digit, or the second would fill it. The bare percent sign after 0.48 is left alone.
    return QStringLiteral("<html><head><title>%1</title></head><body>\n"
                          "<table><tr><td><b>%2</b>(東証:%1)</td></tr>\n"
                          "<tr><td>取引値<br>%3<b>%4</b></td>\n"
                          "<td>前日比<br><font color=#ff0000>%5(+0.48%)</font></td>\n"
                          "<td>始値<br>%6</td><td>高値<br>%7</td><td>安値<br>%8</td>\n"
                          "<td>出来高<br>%9</td><td>買気配<br>%10</td><td>売気配<br>%11</td></tr>\n"
                          "</table></body></html>\n")
        .arg(brandcd, c.name, c.time, c.last, c.change, c.open, c.high, c.low, c.vol)
        .arg(c.bid, c.ask);
}

QString ratePage(const QString &pair, const QString &rate)
{
    return QStringLiteral("<html><body><table><tr><td>%1=X</td>\n"
                          "<td>取引値<br>15:00<b>%2</b></td></tr></table></body></html>\n")
        .arg(pair, rate);
}

QString usPage(const QString &brandcd, const UsCells &c)
{
    // The arguments follow the page and not the struct, so the last price comes before the time.
    // The direction of the change stands only in the image's alt text: "Down" with 0.27 is a fall.
    return QStringLiteral("<html><head><title>%1 quote</title></head><body>\n"
                          "<p>%2</p>\n"
                          "<table><tr><td><b>%3 (%1)</td></tr>\n"
                          "<tr><td>Last Trade:</td><td class=\"q\"><b>%4</b></td></tr>\n"
                          "<tr><td>Trade Time:</td><td class=\"q\">%5</td></tr>\n"
                          "<tr><td>Change:</td><td class=\"q\"><img src=\"arrow.gif\" alt=\"%6\"> "
                          "<b class=\"q\">%7 (0.14%)</b></td></tr>\n"
                          "<tr><td>Open:</td><td class=\"q\">%8</td></tr>\n"
                          "<tr><td>Day's Range:</td><td class=\"q\">%9</td></tr>\n"
                          "<tr><td>Volume:</td><td class=\"q\">%10</td></tr>\n"
                          "<tr><td>Bid:</td><td class=\"q\">%11<small> x 100</small></td></tr>\n"
                          "<tr><td>Ask:</td><td class=\"q\">%12<small> x 300</small></td></tr>\n"
                          "</table></body></html>\n")
        .arg(brandcd, c.header, c.name, c.last, c.time, c.arrow, c.change, c.open, c.range)
        .arg(c.vol, c.bid, c.ask);
}

QString pageWithoutQuotes()
{
    return QStringLiteral("<html><body><p>ただいまメンテナンス中です。</p></body></html>\n");
}

QByteArray encodedAs(const QString &text, const char *encoding)
{
    const QByteArray in = text.toUtf8();
    // An encoding iconv does not know yields an empty array.
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray();
    // Four bytes for each input byte, plus a reserve, leave room for the escape sequences of
    // ISO-2022-JP.
    QByteArray out(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv(cd, nullptr, nullptr, &dst, &dstLeft); // back to ASCII at the end (ISO-2022-JP)
    iconv_close(cd);
    // dstLeft counts the unused bytes. One kana in CP932 has 3 bytes in and a 28-byte buffer; 26
    // stay free, so 2 remain.
    out.truncate(out.size() - qsizetype(dstLeft));
    return out;
}
