#pragma once

#include <QDateTime>
#include <QString>

// Texts, numbers and dates as the ledger stores and shows them. Widths count
// CP932 bytes; searches go by characters, so a separator never matches half
// of a double-byte character.

QString textBefore(const QString &text, const QString &separator);
QString textAfter(const QString &text, const QString &separator, int count);
QString fixWidth(const QString &text, int width);
QString zeroPad(long long value, int width);
QString stripNumber(const QString &text);
QString trimLeftZen(const QString &text);
QString trimRightZen(const QString &text);
QString trimZen(const QString &text);

QString fmtDate(const QString &date);         // "YYYYMMDD" -> "YYYY/MM/DD"
QString fmtEraDate(const QString &date);      // "YYYYMMDD" -> era year "." MM "." DD
QString fmtDateTime(const QString &dateTime); // "YYYYMMDDHHNN" -> "YYYY/MM/DD HH:NN"
// The date-time of a stored text; an invalid QDateTime when it does not read.
QDateTime parseDateTime(const QString &dateTime);
// "" or exactly eight ASCII digits forming a real Gregorian date.
bool isValidDate(const QString &date);
QString todayText();
QString exeDateText();
