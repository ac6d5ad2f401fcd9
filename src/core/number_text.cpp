#include "core/number_text.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

QString numText(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded, then written out without exponent.
    const QString e = QString::number(value, 'e', 14); // [-]d.dddddddddddddde[+-]XX
    const bool negative = e.startsWith(QLatin1Char('-'));
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();

    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa == QLatin1String("0"))
        return QStringLiteral("0");

    QString out;
    // The exponent places the point within the bare digits. 1234.5 gives "12345" with exponent 3,
    // so four digits precede the point; 0.05 gives "5" with exponent -2, so pointAfter is -1 and
    // one zero follows "0."; 1e20 gives "1" padded with 20 zeros.
    const int pointAfter = exponent + 1; // digits before the decimal point
    if (pointAfter <= 0) {
        out = QStringLiteral("0.") + QString(-pointAfter, QLatin1Char('0')) + mantissa;
    } else if (pointAfter >= mantissa.size()) {
        out = mantissa + QString(pointAfter - mantissa.size(), QLatin1Char('0'));
    } else {
        out = mantissa.left(pointAfter) + QLatin1Char('.') + mantissa.mid(pointAfter);
    }
    return negative ? QLatin1Char('-') + out : out;
}

namespace {
// Counts what decimalOf would give, in one pass over the text and with no
// string built: the significant digits and the exponent, or false when the
// text is not a plain decimal.
template <typename Char>
bool measureDecimal(const Char *p, qsizetype n, int *significant, int *exponent)
{
    qsizetype i = 0;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        ++i;
    int digits = 0;       // every digit
    bool point = false;
    int before = 0;       // as decimalOf counts it
    int first = -1;       // index among the digits of the first and last nonzero
    int last = -1;
    for (; i < n; ++i) {
        const char16_t c = char16_t(p[i]);
        if (c == u'.') {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        if (c != u'0') {
            if (first < 0)
                first = digits;
            last = digits;
        }
        if (first >= 0) {
            if (!point)
                ++before;
        } else if (point) {
            --before;
        }
        ++digits;
    }
    if (digits == 0)
        return false;
    *significant = first < 0 ? 0 : last - first + 1;
    *exponent = before;
    return true;
}
} // namespace

bool isPlainDecimal(const QString &text)
{
    int significant = 0;
    int exponent = 0;
    return measureDecimal(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), &significant, &exponent);
}

namespace {
// A decimal as its significant digits and the power of ten of the digit
// before them: value = 0.digits * 10^exponent. Zero has no digits.
struct Decimal {
    QString digits;
    int exponent = 0;
    bool negative = false;
};

// From a plain decimal text, or the mantissa of an exponent text plus `shift`.
Decimal decimalOf(const QString &text, int shift = 0)
{
    Decimal d;
    int i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        d.negative = text.at(i++) == QLatin1Char('-');
    int before = 0; // digits before the point
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            point = true;
            continue;
        }
        if (d.digits.isEmpty() && c == QLatin1Char('0')) {
            if (!point)
                continue; // a leading zero of the whole part
            --before;     // a zero right after the point
            continue;
        }
        d.digits += c;
        if (!point)
            ++before;
    }
    while (d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    d.exponent = before + shift;
    return d;
}
} // namespace

namespace {
// Up to 15 significant digits, well inside the range of a double, always
// read back as written: no conversion needed for the common case.
bool readsBackUnconverted(int significant, int exponent)
{
    return significant <= 15 && exponent > -300 && exponent < 300;
}
} // namespace

bool isExactDecimal(QByteArrayView text)
{
    int significant = 0;
    int exponent = 0;
    if (!measureDecimal(text.data(), text.size(), &significant, &exponent))
        return false;
    // A plain decimal is ASCII.
    return readsBackUnconverted(significant, exponent) || isExactDecimal(QString::fromLatin1(text));
}

bool isExactDecimal(const QString &text)
{
    int significant = 0;
    int exponent = 0;
    if (!measureDecimal(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), &significant, &exponent))
        return false;
    if (readsBackUnconverted(significant, exponent))
        return true;
    const Decimal written = decimalOf(text);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    const QString shortest = QString::number(value, 'e', QLocale::FloatingPointShortest); // d.ddde[+-]XX
    const int e = shortest.indexOf(QLatin1Char('e'));
    const Decimal back = decimalOf(shortest.left(e), shortest.mid(e + 1).toInt());
    if (back.digits.isEmpty() || written.digits.isEmpty())
        return back.digits.isEmpty() && written.digits.isEmpty();
    return back.digits == written.digits && back.exponent == written.exponent && back.negative == written.negative;
}

// The value pointer may be null when only the check is wanted.
bool readNumber(const QString &text, double *value)
{
    if (!isPlainDecimal(text)) {
        if (value)
            *value = 0;
        return false;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (value)
        *value = ok ? v : 0;
    return ok;
}

double numberOrZero(const QString &text)
{
    double v = 0;
    if (readNumber(text.trimmed(), &v))
        return v;
    // Stored REALs can come back in exponent form ("1e+20"); they are numbers too.
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    return (ok && std::isfinite(v)) ? v : 0;
}

QString insertThousands(const QString &plain)
{
    int start = 0;
    if (plain.startsWith(QLatin1Char('-')) || plain.startsWith(QLatin1Char('+')))
        start = 1;
    int end = plain.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = plain.size();
    QString out = plain;
    // Working from right to left keeps the remaining positions valid after each insertion.
    // Stopping at start avoids a comma right after a sign: "-123" stays as it is, while "1234567"
    // gets commas at 4 and then 1.
    for (int pos = end - 3; pos > start; pos -= 3)
        out.insert(pos, QLatin1Char(','));
    return out;
}

QString fixedText(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Round the decimal the user sees, not the binary fraction behind it:
    // 0.235 is stored as 0.23499999..., yet it must show as 0.24.
    QString digits = numText(value);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const int point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);

    if (fraction.size() > decimals) {
        // The first dropped digit alone decides the rounding. For 0.235 with two decimals it is 5,
        // so the kept digits "023" become "024", which splits into "0" and "24".
        const bool up = fraction.at(decimals) >= QLatin1Char('5');
        QString kept = whole + fraction.left(decimals);
        if (up) {
            int i = kept.size() - 1;
            for (; i >= 0; --i) {
                if (kept.at(i) == QLatin1Char('9')) {
                    kept[i] = QLatin1Char('0');
                } else {
                    kept[i] = QChar(kept.at(i).unicode() + 1);
                    break;
                }
            }
            // A carry out of the first digit means all were nines: 9.995 with two decimals keeps
            // "999", which turns into "000" and then "1000", giving "10.00".
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
        }
        // Counted from the right, because the carry may have made the whole part one digit longer.
        whole = kept.left(kept.size() - decimals);
        fraction = kept.right(decimals);
    } else {
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    }

    QString out = whole;
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    // The sign is dropped when rounding leaves only zeros: -0.001 with two decimals gives "0.00".
    bool zero = true;
    for (QChar c : out)
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    return (negative && !zero) ? QLatin1Char('-') + out : out;
}

QString fmtAmount(double value, int decimals, bool yen)
{
    const QString text = insertThousands(fixedText(value, decimals));
    // The yen sign goes before a minus sign, as in "¥-1,234".
    return yen ? QString(QChar(0x00A5)) + text : text;
}

double storedNumber(double value)
{
    // A whole number of up to 15 digits is its own text; the ledger is full of them.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value == 0 ? 0.0 : value;
    if (!std::isfinite(value))
        return 0.0;
    // A double whose shortest text has at most 15 digits is its own rounding
    // to 15: every stored value read back, in one conversion.
    char digits[40];
    const auto shortest = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    if (shortest.ec == std::errc()
        && std::count_if(digits, std::find(digits, shortest.ptr, 'e'), [](char c) { return c >= '0' && c <= '9'; })
            <= 15)
        return value;
    // The general number text is the value rounded to 15 significant digits,
    // an exact half rounded away from zero. Read back from that rounding in
    // scientific form, the same double comes without building the text; a
    // 16th digit of 5 may be such a half, which the text rounds its own way.
    const auto sixteen = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 15);
    const char *exponent = std::find(digits, sixteen.ptr, 'e');
    if (sixteen.ec != std::errc() || exponent == sixteen.ptr || exponent[-1] == '5')
        return numberOrZero(numText(value));
    const auto fifteen = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    double back = 0;
    if (fifteen.ec != std::errc() || std::from_chars(digits, fifteen.ptr, back).ec != std::errc())
        return numberOrZero(numText(value));
    return back;
}
