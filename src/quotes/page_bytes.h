#pragma once

#include <QByteArray>
#include <QString>

// Cuts of a page by byte positions, the way the quote readers find values:
// no HTML parsing, only marker texts and byte counts. Positions count from 0;
// -1 is "not found".
namespace PageBytes {

// The first occurrence of `what` in `text`. `cp932` walks the text by CP932
// characters, so a double-byte marker never matches from the second byte of
// a character; otherwise every byte position counts.
qsizetype find(const QByteArray &text, const QByteArray &what, bool cp932 = false);

// The n bytes from position i (fewer when the text ends first); a start below
// 0 starts at the first byte and still takes at most n bytes; a start past
// the end or n below 1 gives nothing.
QByteArray span(const QByteArray &text, qsizetype i, qsizetype n);

// The bytes after the first occurrence of `separator` (empty without one).
QByteArray restAfter(const QByteArray &text, const QByteArray &separator);

// The part before the first occurrence of `separator`, all of it without one.
QByteArray before(const QByteArray &text, const QByteArray &separator);

// At most n bytes after the first occurrence of `separator`, empty without one.
QByteArray after(const QByteArray &text, const QByteArray &separator, qsizetype n);

// Without leading and trailing half-width and full-width (CP932) spaces.
QByteArray trimZen(const QByteArray &text);

// ASCII letters in upper case, every other byte as it is.
QByteArray upperAscii(QByteArray text);

// A cut read as a decimal number after dropping spaces, yen signs and
// thousands separators: an optional sign, digits, an optional fraction and
// exponent. False when it does not read as one.
bool readNumber(const QByteArray &cut, double *value);

// A text read as a decimal integer; 0 when it does not read as one.
long long integerOf(const QByteArray &text);

} // namespace PageBytes
