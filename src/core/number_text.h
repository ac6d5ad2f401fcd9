#pragma once

#include <QByteArrayView>
#include <QString>

// The general number text: how a double is written into SQL, a log line, a
// message or a file. At most 15 significant digits, "." as decimal point, no
// exponent, no trailing zeros, "-0" as "0"; inf and nan, which no ledger
// value can be, as "0".
QString numText(double value);

// Whether the whole text is a plain decimal number: an optional sign, digits
// and at most one point, at least one digit. No exponent, inf, nan or hex.
bool isPlainDecimal(const QString &text);

// A plain decimal number that a double holds as written: its value is finite
// and reads back as the same number (the shortest text of the double is the
// same decimal). 400 digits, or more digits than a double keeps, are not.
bool isExactDecimal(const QString &text);
// The same for a text in UTF-8 (or any ASCII-compatible encoding).
bool isExactDecimal(QByteArrayView text);

// Reads a plain decimal number; false (and 0) for anything else.
bool readNumber(const QString &text, double *value);

// Reads a number the way the ledger reads stored values: 0 for an empty or
// non-numeric text.
double numberOrZero(const QString &text);

// The value a number reads back as once written with the general number
// text: numberOrZero(numText(value)), without building the text. A stored
// REAL is read through it too (Field::asFloat), as its text reads.
double storedNumber(double value);

// The value with exactly `decimals` decimals, its decimal text rounded half
// away from zero (so 0.235 gives "0.24"); "-0" as "0".
QString fixedText(double value, int decimals);

// An amount with `decimals` decimals (halves away from zero), thousands
// separators, and the yen sign in front when `yen` is set.
QString fmtAmount(double value, int decimals, bool yen = false);

// Thousands separators inserted into a plain number text ("-1234.5" -> "-1,234.5").
QString insertThousands(const QString &plain);
