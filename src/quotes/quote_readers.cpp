/*
 * Picks quote values out of downloaded pages by finding a marker text and cutting a short stretch
 * of bytes near it. Domestic and rate pages are searched by CP932 characters, the US page by plain
 * bytes. A price that cannot be read keeps the value it had, so the QuoteValues handed in supplies
 * the defaults. The functions at the end build the page addresses and the codes that go into them.
 */
#include "quotes/quote_readers.h"

#include "core/formats.h"
#include "platform/cp932.h"
#include "quotes/page_bytes.h"

#include <QDate>
#include <QStringDecoder>
#include <QUrl>

using namespace PageBytes;

namespace {

const QByteArray kQ = "\">"; // the end of a tag's attribute value
// Bounds each search, so that a label without a value does not pick up one from far down the page.
constexpr qsizetype kWindow = 100;

// The literals are UTF-8 in the source; the page is searched as bytes, so a marker must be in the
// page's encoding to match.
QByteArray sjis(const char *utf8)
{
    return Cp932::encode(QString::fromUtf8(utf8));
}

// The number after marker M: in the 100 bytes from M, the text after S up to E.
bool numberCut(const QByteArray &page, bool cp932, const QByteArray &m, const QByteArray &s, const QByteArray &e,
               double *value)
{
    const qsizetype p = find(page, m, cp932);
    if (p < 0)
        return false;
    const QByteArray w = span(page, p, kWindow);
    // With S as the tag end and E as "</td>", the window "Open:</td><td class="x">12.50</td>"
    // leaves "12.50". Without E the rest of the window goes to readNumber, which refuses it unless
    // it is all one number.
    const qsizetype q = find(w, s);
    if (q < 0)
        return false;
    return readNumber(before(span(w, q + s.size(), kWindow), e), value);
}

void priceCut(const QByteArray &page, bool cp932, const QByteArray &m, const QByteArray &s, const QByteArray &e,
              double *price)
{
    // readNumber sets its target to 0 when it fails, so the result goes through a local and the
    // caller's price survives a failed read.
    double v = 0;
    if (numberCut(page, cp932, m, s, e, &v))
        *price = v;
}

QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

// A month and day of the current year, last year's when that lies ahead of
// today; empty when it is no real date.
QString pastDateOf(long long month, long long day)
{
    const QString today = todayText();
    const int year = today.left(4).toInt();
    // Fixed-width digits make the text comparison a date comparison. With today 20250110, month 12
    // and day 30 give 20251230, which lies ahead, so the result is 20241230. A month or day read
    // as 0 fails the validity check.
    QString date = zeroPad(year, 4) + zeroPad(month, 2) + zeroPad(day, 2);
    if (date > today)
        date = zeroPad(year - 1, 4) + zeroPad(month, 2) + zeroPad(day, 2);
    return isValidDate(date) ? date : QString();
}

// Four digits forming a time of day, else empty.
QString realTime(const QByteArray &hhnn)
{
    if (hhnn.size() != 4)
        return QString();
    for (char c : hhnn) {
        if (c < '0' || c > '9')
            return QString();
    }
    if (hhnn.left(2).toInt() > 23 || hhnn.mid(2, 2).toInt() > 59)
        return QString();
    return text(hhnn);
}

// The US page is read as its site sent it: UTF-8 when its bytes are, else
// Latin-1, never CP932 (which would take "é" and the next byte for one
// Japanese character).
QString usPageText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, which selects Latin-1,
    // instead of being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The name ending at marker M: in the 100 bytes before it, after "<b>" up to
// `end` (up to the marker when `end` is empty).
QString nameBefore(const QByteArray &page, const QByteArray &m, bool cp932, const QByteArray &end)
{
    const qsizetype p = find(page, m, cp932);
    if (p < 0)
        return QString();
    const QByteArray w = span(page, p - kWindow, kWindow);
    const qsizetype q = find(w, "<b>");
    if (q < 0)
        return QString();
    QByteArray name = w.mid(q + 3);
    // A domestic name ends at its closing bold tag; the US reader passes no `end`, so its name is
    // not cut there.
    if (!end.isEmpty())
        name = before(name, end);
    return cp932 ? Cp932::decode(trimZen(name)) : usPageText(trimZen(name));
}

void domesticTime(const QByteArray &page, QuoteValues &v)
{
    const qsizetype p = find(page, sjis("取引値"), true);
    if (p < 0)
        return;
    const QByteArray w = span(page, p, kWindow);
    const qsizetype q = find(w, "<br>");
    if (q < 0)
        return;
    const QByteArray t = trimZen(before(w.mid(q + 4), "<b>"));
    // The cell holds a time or a date. "9:05" joins to "905" and is padded to "0905"; the date
    // stays as the caller set it. "5/20" sets the date and marks the time "9999", which stampLabel
    // shows as a date alone.
    if (t.contains(':')) {
        QByteArray hhnn = before(t, ":") + after(t, ":", 2);
        while (hhnn.size() < 4)
            hhnn.prepend('0');
        v.trdtm = realTime(hhnn);
    } else if (t.contains('/')) {
        v.trddt = pastDateOf(integerOf(before(t, "/")), integerOf(after(t, "/", 2)));
        v.trdtm = QStringLiteral("9999");
    }
}

void domesticChange(const QByteArray &page, QuoteValues &v)
{
    const qsizetype p = find(page, sjis("前日比"), true);
    if (p < 0)
        return;
    const QByteArray w = span(page, p, kWindow);
    const qsizetype q = find(w, "<br>");
    if (q < 0)
        return;
    // Cutting at "(" drops a percentage that follows. When a tag stands before the number, the
    // bytes after its ">" are taken: "<font color=x>+12 (+1%)" gives "+12 ".
    QByteArray t = before(w.mid(q + 4), "(");
    if (t.contains('>'))
        t = after(t, ">", 10);
    double change = 0;
    readNumber(t, &change); // a cell found always gives a number: 0 when unreadable
    v.chngp = change;
}

// A 12-hour time such as "4:00PM" as four digits of the 24-hour day.
QString usTime(const QByteArray &t)
{
    // "4:05PM" becomes "405", then "0405", and 12 is added to the hour for "1605". "12:30PM" stays
    // "1230", since only hours up to 11 are raised.
    QByteArray hhnn = before(t, ":") + after(t, ":", 2);
    if (hhnn.size() == 3)
        hhnn.prepend('0');
    if (hhnn.size() != 4)
        return QString();
    const QByteArray hh = hhnn.left(2);
    if (t.contains("PM") && hh <= "11")
        hhnn = zeroPad(integerOf(hh) + 12, 2).toLatin1() + hhnn.mid(2, 2);
    else if (t.contains("AM") && !t.contains("PM") && hh == "12")
        hhnn = "00" + hhnn.mid(2, 2); // 12:05AM is five past midnight
    return realTime(hhnn);
}

// The date in the page header ("..., May 20, 2025 ... Markets"), empty when
// the header gives none.
QString usHeaderDate(const QByteArray &page)
{
    const qsizetype p = find(page, "Markets");
    // Also covers a missing marker, which is -1. The window below starts 70 bytes before the
    // marker and needs that many.
    if (p < 70)
        return QString();
    const QByteArray w = span(page, p - 70, kWindow);
    const qsizetype q = find(w, ",");
    if (q < 0)
        return QString();
    // The first comma ends the weekday. From "Tue, May 20, 2025" this leaves "May 20, 2025", the
    // year comes from behind the next comma, the month and day from before it, and the result is
    // "20250520".
    const QByteArray d = trimZen(span(w, q + 1, 30));
    const QByteArray year = trimZen(after(d, ",", 5)).left(4);
    const QByteArray dayPart = trimZen(before(d, ","));
    const QString month = monthNumberOf(text(dayPart.left(3)));
    if (month.isEmpty())
        return QString();
    const QString date = text(year) + month + zeroPad(integerOf(after(dayPart, " ", 2)), 2);
    return isValidDate(date) ? date : QString();
}

void usTimeAndDate(const QByteArray &page, QuoteValues &v)
{
    const qsizetype p = find(page, "Trade Time:");
    if (p < 0)
        return;
    const QByteArray w = span(page, p, kWindow);
    const qsizetype q = find(w, kQ);
    if (q < 0)
        return;
    const QByteArray t = trimZen(before(w.mid(q + kQ.size()), "</td>"));
    // A time of day carries no date, so the date comes from the page header. Any other cell is
    // read as a month and day such as "May 20", whose year pastDateOf supplies.
    if (t.contains("AM") || t.contains("PM")) {
        v.trdtm = usTime(t);
        v.trddt = usHeaderDate(page);
        return;
    }
    // Cleared first, so an unknown month leaves no date rather than the preset one.
    v.trddt.clear();
    const QString month = monthNumberOf(text(t.left(3)));
    if (!month.isEmpty())
        v.trddt = pastDateOf(month.toInt(), integerOf(after(trimZen(before(t, ",")), " ", 2)));
    v.trdtm = QStringLiteral("9999");
}

void usChange(const QByteArray &page, QuoteValues &v)
{
    const qsizetype p = find(page, "Change:");
    if (p < 0)
        return;
    const QByteArray w = span(page, p, 220);
    const qsizetype q = find(w, "alt=");
    if (q < 0)
        return;
    // The text starts at the quote mark after "alt=", hence the comparisons from position 1. The
    // arrow word gives only the sign; the number is cut further on.
    QByteArray a = span(w, q + 4, kWindow);
    int sign = 0; // an arrow word of neither kind gives no signed change
    if (upperAscii(a.mid(1, 2)) == "UP")
        sign = 1;
    else if (upperAscii(a.mid(1, 4)) == "DOWN")
        sign = -1;
    // Moves past the image tag, whose own end would otherwise match first. In "Up"><b
    // class="x">1.25 (2%)" the search then finds the end of the bold tag and reads 1.25; with
    // "Down" the change is -1.25.
    const qsizetype lt = find(a, "<");
    if (lt >= 0)
        a = span(a, lt + 1, kWindow);
    const qsizetype r = find(a, kQ);
    if (r < 0 || sign == 0)
        return;
    double size = 0;
    if (readNumber(before(span(a, r + 2, 20), "("), &size))
        v.chngp = size * sign;
}

} // namespace

QuoteValues freshQuoteValues()
{
    QuoteValues v;
    // Today is the default because a domestic page showing only a time gives no date.
    v.trddt = todayText();
    return v;
}

void readDomesticPage(const QByteArray &page, const QString &brandcd, QuoteValues &v)
{
    const QByteArray br = "<br>";
    const QByteArray td = "</td>";
    priceCut(page, true, sjis("取引値"), "<b>", "</b>", &v.lastp);
    priceCut(page, true, sjis("始値"), br, td, &v.openp);
    priceCut(page, true, sjis("高値"), br, td, &v.highp);
    priceCut(page, true, sjis("安値"), br, td, &v.lowp);
    priceCut(page, true, sjis("出来高"), br, td, &v.vol);
    priceCut(page, true, sjis("買気配"), br, td, &v.bidp);
    priceCut(page, true, sjis("売気配"), br, td, &v.askp);
    domesticTime(page, v);
    domesticChange(page, v);
    // The marker is the code in capitals, such as ":ABC)" for "abc". Without a name found, the one
    // already in the values stays.
    const QString name = nameBefore(page, ":" + upperAscii(Cp932::encode(brandcd)) + ")", true, "</b>");
    if (!name.isEmpty())
        v.name = name;
}

double readRatePage(const QByteArray &page)
{
    // Stays -1 when the marker is missing or its number cannot be read, so a failed read differs
    // from a rate of 0.
    double rate = -1;
    priceCut(page, true, sjis("取引値"), "<b>", "</b>", &rate);
    return rate;
}

void readUsPage(const QByteArray &page, const QString &brandcd, QuoteValues &v)
{
    priceCut(page, false, "Last Trade:", "<b>", "</b>", &v.lastp);
    priceCut(page, false, "Open:", kQ, "</td>", &v.openp);
    // One cell holds both ends of the range: in "10.5 - 12.0" the high follows the dash and the
    // low stands between the tag end and the dash.
    priceCut(page, false, "Day's Range:", " - ", "</td>", &v.highp);
    priceCut(page, false, "Day's Range:", kQ, " - ", &v.lowp);
    priceCut(page, false, "Volume:", kQ, "</td>", &v.vol);
    // Bid and ask stop at the first tag of any kind, so markup following the number inside the
    // cell is left out.
    priceCut(page, false, "Bid:", kQ, "<", &v.bidp);
    priceCut(page, false, "Ask:", kQ, "<", &v.askp);
    usTimeAndDate(page, v);
    usChange(page, v);
    const QString name = nameBefore(page, "(" + upperAscii(Cp932::encode(brandcd)) + ")", false, QByteArray());
    if (!name.isEmpty())
        v.name = name;
}

QString monthNumberOf(const QString &text)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The match is exact and case-sensitive: "May" gives "05", "MAY" gives nothing. Callers take
    // the empty result as no date.
    for (int i = 0; i < 12; ++i) {
        if (text == QLatin1String(months[i]))
            return zeroPad(i + 1, 2);
    }
    return QString();
}

QString currencyPairOf(const QString &crncynm)
{
    static const struct {
        const char *name;
        const char *pair;
    } pairs[] = {{"米ドル", "USDJPY"}, {"豪ドル", "AUDJPY"}, {"英ポンド", "GBPJPY"},
                 {"カナダドル", "CADJPY"}, {"スイス", "CHFJPY"}, {"ユーロ", "EURJPY"}};
    // The whole currency name must match; any other name gives an empty pair.
    for (const auto &p : pairs) {
        if (crncynm == QString::fromUtf8(p.name))
            return QLatin1String(p.pair);
    }
    return QString();
}

namespace {
QString queryValue(const QString &value)
{
    // Encoding keeps a code from breaking the query: "A&B" becomes "A%26B" and stays one value.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString missingHostText()
{
    return QStringLiteral("取得先ホストが設定されていません。\n"
                          "プログラムを終了してから、velmo.INI の [STOCKP] DOMHOST / USHOST に設定してください。");
}

QString domesticQuoteAddress(const QString &host, const QString &brandcd)
{
    return QStringLiteral("http://") + host + QStringLiteral("/quotes?SYMBOLS=") + queryValue(brandcd)
           + QStringLiteral("&detailed=t");
}

QString rateQuoteAddress(const QString &host, const QString &pair)
{
    // The "=X" is added after the encoding so that its equals sign stays literal: "USDJPY" gives
    // "s=USDJPY=X&d=t".
    return QStringLiteral("http://") + host + QStringLiteral("/q?s=") + queryValue(pair) + QStringLiteral("=X&d=t");
}

QString usQuoteAddress(const QString &host, const QString &brandcd)
{
    return QStringLiteral("http://") + host + QStringLiteral("/q?s=") + queryValue(brandcd);
}
