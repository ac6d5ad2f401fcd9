#pragma once

#include <QString>
#include <QVector>

class Query;

// What the exchange dialog holds, codes without their names.
struct ExchangeEntry {
    QString scrtycocd;
    QString fcrncycd; // paid out
    QString tcrncycd; // received
    QString trddt;
    QString trdcnt;   // empty: 9999
    double rate = 0;
    double foreign = 0; // amount in the foreign currency
    double chrg = 0;    // commission, yen
    double chrgt = 0;   // tax on the commission, yen
    QString memo;
    QString dlvrydt;
};

// One TRD record of an exchange.
struct ExchangeLeg {
    QString crncycd;
    QString trdkindcd; // kExchangePaidOutKind or kExchangeReceivedKind
    double unitp = 0;
    double cntrctsum = 0;
    double chrg = 0;
    double chrgt = 0;
    double dlvrysum = 0;
    double exchngrate = 1;
};

// The message that refuses a pair of currencies, or an empty text.
QString exchangeRefusal(const QString &fcrncycd, const QString &tcrncycd);

// The yen leg settles its charges the way a trade row does: paid on top when
// yen goes out, taken off when yen comes in.
double exchangeSettlement(double yenAmount, double charges, bool yenPaidOut);

// The paid-out leg, then the received leg.
QVector<ExchangeLeg> exchangeLegs(const ExchangeEntry &entry);

// Writes both legs, insert or update by key, as one unit: false (nothing
// written) when a statement fails; the failing statement has shown its message.
bool writeExchangeLegs(Query &query, const ExchangeEntry &entry);
