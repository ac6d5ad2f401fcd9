#pragma once

#include <QByteArray>
#include <QString>

// Small quote pages in the layout the readers expect, as text: each value
// sits where its marker and cuts find it. Encode them for the wire with
// `encodedAs`.

struct DomesticCells {
    QString name = QStringLiteral("トヨタ自動車");
    QString time = QStringLiteral("15:00"); // the cell before the last price
    QString last = QStringLiteral("2,500");
    QString change = QStringLiteral("+12");
    QString open = QStringLiteral("2,490");
    QString high = QStringLiteral("2,510");
    QString low = QStringLiteral("2,480");
    QString vol = QStringLiteral("1,234,500");
    QString bid = QStringLiteral("2,499");
    QString ask = QStringLiteral("2,501");
};
QString domesticPage(const QString &brandcd, const DomesticCells &cells = DomesticCells());

QString ratePage(const QString &pair, const QString &rate);

struct UsCells {
    QString header = QStringLiteral("Friday, May 16, 2025, 4:00PM ET - U.S. Markets closed");
    QString name = QStringLiteral("Apple Inc.");
    QString time = QStringLiteral("4:00PM");
    QString last = QStringLiteral("189.84");
    QString arrow = QStringLiteral("Down");
    QString change = QStringLiteral("0.27");
    QString open = QStringLiteral("187.50");
    QString range = QStringLiteral("186.90 - 190.10");
    QString vol = QStringLiteral("52,345,678");
    QString bid = QStringLiteral("189.80");
    QString ask = QStringLiteral("189.90");
};
QString usPage(const QString &brandcd, const UsCells &cells = UsCells());

// A page without any marker.
QString pageWithoutQuotes();

// The text in an encoding named as iconv names it ("CP932", "EUC-JP",
// "UTF-8", "ISO-2022-JP").
QByteArray encodedAs(const QString &text, const char *encoding);
