/*
 * Computes and checks single row values without touching widgets or the database, so every result
 * depends on the arguments alone.
 */
#include "entry/row_values.h"

#include "core/formats.h"
#include "core/trade_codes.h"

// The order of the parts matters: the first is the amount the other three are taken from. 1000000,
// 900000, 5000 and 500 give 94500. A part holding 0 counts as filled.
std::optional<double> netGain(const std::array<std::optional<double>, 4> &parts)
{
    for (const auto &part : parts) {
        if (!part)
            return std::nullopt;
    }
    return *parts[0] - *parts[1] - *parts[2] - *parts[3];
}

bool isValidYearText(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text.size() != 4 || text == QLatin1String("0000"))
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

double dividendAmount(double stocks, double unitp)
{
    return stocks * unitp;
}

double receivedAmount(double dvdsum, double wht)
{
    return dvdsum - wht;
}

int dividendAmountDecimals(const QString &crncycd)
{
    return currencyDecimals(crncycd);
}

// Kinds count from 1 and the array from 0, so "2" shows kChangeKindItems[1]. "9" or text that is
// no number comes back unchanged.
QString changeKindText(const QString &stored)
{
    bool ok = false;
    const int kind = stored.toInt(&ok);
    if (ok && kind >= 1 && kind <= 3)
        return QString::fromUtf8(kChangeKindItems[kind - 1]);
    return stored;
}

bool isValidChangeKind(const QString &text)
{
    const QString code = textBefore(text, QStringLiteral(":"));
    return code.isEmpty() || code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("3");
}

// The value is ignored while the field is empty; a typed 0 is refused.
bool isValidChangeShares(bool filled, double value)
{
    return !filled || value > 0;
}
