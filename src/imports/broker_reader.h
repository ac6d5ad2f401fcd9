#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One trade of the broker's trade-history file as the file gives it: the
// dates without their slashes, the brand name as the ledger keeps it (at most
// 50 bytes, without spaces or control characters at its ends), every other
// value as it stands. A column the file lacks is empty.
struct BrokerTrade {
    QString trddt;
    QString brandcd;
    QString brandnm;
    QString trdkindtxt;
    QString kpkindtxt;
    QString stocks;
    QString unitp;
    QString chrg;
    QString chrgt;
    QString dlvrydt;
    QString dlvrysum;
};

// The mark the broker puts on the second line of its trade-history file.
bool isBrokerMarkLine(const QString &line);

// The trades of the file's lines. The header, the first line that speaks of
// 約定, 銘柄 and 数, names the columns by the words its fields contain; each
// later line with a valid trade date is one trade, in file order. Lines
// before the header, blank lines, footers and totals give none; a file
// without a header gives no trade.
QVector<BrokerTrade> readBrokerTrades(const QStringList &lines);
