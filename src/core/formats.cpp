/*
 * Converts between the digit texts the ledger stores and the forms it shows, and cuts, pads and
 * trims text. The functions keep no state, and the formatters give an empty text for an empty one.
 * Only parseDateTime, fmtEraDate and isValidDate check their input; fmtDate and fmtDateTime just
 * slice by position, so a malformed text comes out malformed.
 */
#include "core/formats.h"

#include "core/clock.h"
#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/japanese_calendar.h"

namespace {
const QChar kZenSpace(0x3000);

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == kZenSpace;
}

bool isAsciiDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

QString textBefore(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return text;
    const int p = text.indexOf(separator);
    return p < 0 ? text : text.left(p);
}

// A missing separator, an empty one or a count of zero or less gives a null text, whereas
// textBefore returns the whole text when it finds no separator.
QString textAfter(const QString &text, const QString &separator, int count)
{
    if (separator.isEmpty())
        return QString();
    const int p = text.indexOf(separator);
    if (p < 0 || count <= 0)
        return QString();
    return Cp932::cutToBytes(text.mid(p + separator.size()), count);
}

QString fixWidth(const QString &text, int width)
{
    if (width <= 0)
        return QString();
    QString cut = Cp932::cutToBytes(text, width);
    // The width is measured again after the cut, so the spaces fill whatever bytes the cut left
    // unused.
    const int used = Cp932::byteWidth(cut);
    return cut + QString(width - used, QLatin1Char(' '));
}

// A number already wider than the field is kept whole: 7 in width 2 gives "07", 123 stays "123".
QString zeroPad(long long value, int width)
{
    QString s = QString::number(value);
    if (s.size() < width)
        s.prepend(QString(width - s.size(), QLatin1Char('0')));
    return s;
}

// Drops both forms of the yen sign, since CP932 text shows the backslash as one: "\1,234" becomes
// "1234".
QString stripNumber(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char('\\') && c != QLatin1Char(',') && c != QChar(0x00A5))
            out.append(c);
    return out;
}

QString trimLeftZen(const QString &text)
{
    int i = 0;
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    return text.mid(i);
}

QString trimRightZen(const QString &text)
{
    int n = text.size();
    while (n > 0 && isSpace(text.at(n - 1)))
        --n;
    return text.left(n);
}

QString trimZen(const QString &text)
{
    return trimRightZen(trimLeftZen(text));
}

QString fmtDate(const QString &date)
{
    if (date.isEmpty())
        return QString();
    return date.mid(0, 4) + QLatin1Char('/') + date.mid(4, 2) + QLatin1Char('/') + date.mid(6, 2);
}

QString fmtDateTime(const QString &dateTime)
{
    if (dateTime.isEmpty())
        return QString();
    return dateTime.mid(0, 4) + QLatin1Char('/') + dateTime.mid(4, 2) + QLatin1Char('/') + dateTime.mid(6, 2)
        + QLatin1Char(' ') + dateTime.mid(8, 2) + QLatin1Char(':') + dateTime.mid(10, 2);
}

QDateTime parseDateTime(const QString &dateTime)
{
    // The digits are checked first because toInt would also accept a sign or blanks. Characters
    // after the twelfth are ignored.
    if (dateTime.size() < 12 || !isAsciiDigits(dateTime.left(12)))
        return QDateTime();
    const QDate d(dateTime.mid(0, 4).toInt(), dateTime.mid(4, 2).toInt(), dateTime.mid(6, 2).toInt());
    const QTime t(dateTime.mid(8, 2).toInt(), dateTime.mid(10, 2).toInt());
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

QString fmtEraDate(const QString &date)
{
    if (date.isEmpty())
        return QString();
    // Midnight is appended because parseDateTime wants twelve digits.
    const QDateTime dt = parseDateTime(date + QStringLiteral("0000"));
    if (!dt.isValid())
        return QString();
    const JapaneseEra era = japaneseEraOf(dt.date());
    if (!era.valid)
        return QString();
    // An era year of 6 on 1 May gives "06.05.01".
    return zeroPad(era.year, 2) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') + date.mid(6, 2);
}

bool isValidDate(const QString &date)
{
    if (date.isEmpty())
        return true;
    // The length is tested before the slices below, which rely on fixed positions.
    if (date.size() != 8 || !isAsciiDigits(date))
        return false;
    const int y = date.mid(0, 4).toInt();
    const int m = date.mid(4, 2).toInt();
    const int d = date.mid(6, 2).toInt();
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[m - 1];
    // Leap years follow the Gregorian rule: 2000 and 2024 have a 29 February, 1900 does not.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        last = 29;
    return d <= last;
}

QString todayText()
{
    return currentDateTime().date().toString(QStringLiteral("yyyyMMdd"));
}

QString exeDateText()
{
    return FileSystem::programFileDate().date().toString(QStringLiteral("yyyy.MM.dd"));
}
