#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Shift-JIS as Windows writes it (code page 932), the encoding of every file
// the program reads or writes. Widths the ledger counts in bytes are counted here.
namespace Cp932 {

// Encodes the text; a character CP932 cannot hold becomes `substitute` and,
// when `ok` is given, sets it to false.
QByteArray encode(const QString &text, bool *ok = nullptr, char substitute = '?');

// The same for valid UTF-8 text, into `out` (whose storage is used again):
// the bytes encode() gives for the same characters.
void encodeUtf8(QByteArrayView utf8, QByteArray *out, char substitute = '?');

// Decodes bytes; an invalid byte becomes U+FFFD.
QString decode(QByteArrayView bytes);

// Decodes bytes into UTF-8 text, the same text as decode() gives, in `out`
// (whose storage is used again).
void decodeToUtf8(QByteArrayView bytes, QByteArray *out);

// Whether every character of the text has a CP932 code.
bool canEncode(const QString &text);

// Bytes of one character in CP932: 1 for ASCII, the yen sign and half-width
// katakana, 2 for the rest.
int charWidth(QChar c);

// Bytes of the text in CP932.
int byteWidth(const QString &text);

// The longest leading part of the text that fits in `bytes` bytes, never
// ending in half a character.
QString cutToBytes(const QString &text, int bytes);

} // namespace Cp932
