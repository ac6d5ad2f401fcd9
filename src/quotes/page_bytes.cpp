#include "quotes/page_bytes.h"

#include "core/formats.h"
#include "platform/cp932.h"

#include <QRegularExpression>

namespace PageBytes {

namespace {
bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool isTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The bytes of the CP932 character at i: two only for a lead byte with a
// trail byte after it. A byte that begins no character (a Latin-1 "é" before
// a blank) stands alone and never takes the next byte with it.
qsizetype widthAt(const QByteArray &text, qsizetype i)
{
    return (isLeadByte(uchar(text[i])) && i + 1 < text.size() && isTrailByte(uchar(text[i + 1]))) ? 2 : 1;
}
} // namespace

qsizetype find(const QByteArray &text, const QByteArray &what, bool cp932)
{
    if (what.isEmpty())
        return -1;
    if (!cp932)
        return text.indexOf(what);
    // Candidates come from a plain search; a candidate counts only when it
    // starts a character, which one forward walk over the text decides.
    qsizetype walked = 0; // a character boundary at or before every candidate
    qsizetype at = text.indexOf(what);
    while (at >= 0) {
        while (walked < at)
            walked += widthAt(text, walked);
        if (walked == at)
            return at;
        at = text.indexOf(what, at + 1);
    }
    return -1;
}

QByteArray span(const QByteArray &text, qsizetype i, qsizetype n)
{
    if (n < 1)
        return QByteArray();
    if (i < 0)
        i = 0;
    if (i >= text.size())
        return QByteArray();
    return text.mid(i, n);
}

QByteArray restAfter(const QByteArray &text, const QByteArray &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QByteArray() : text.mid(at + separator.size());
}

QByteArray before(const QByteArray &text, const QByteArray &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QByteArray after(const QByteArray &text, const QByteArray &separator, qsizetype n)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0 || n < 1)
        return QByteArray();
    return text.mid(at + separator.size(), n);
}

QByteArray trimZen(const QByteArray &text)
{
    // Walk by characters, so the full-width space is never taken from the
    // trail byte of another character.
    qsizetype first = -1;
    qsizetype end = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const unsigned char c = uchar(text[i]);
        const qsizetype width = widthAt(text, i);
        const bool space = c == ' ' || (width == 2 && c == 0x81 && uchar(text[i + 1]) == 0x40);
        if (!space) {
            if (first < 0)
                first = i;
            end = i + width;
        }
        i += width;
    }
    return first < 0 ? QByteArray() : text.mid(first, end - first);
}

QByteArray upperAscii(QByteArray text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

bool readNumber(const QByteArray &cut, double *value)
{
    // Digits before the point, and digits after it when there is one: ".5"
    // and "5." are no numbers.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?\\s*$"));
    *value = 0;
    const QString text = stripNumber(::trimZen(Cp932::decode(cut)));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(v))
        return false;
    *value = v;
    return true;
}

long long integerOf(const QByteArray &text)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace PageBytes
