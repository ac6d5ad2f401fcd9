#pragma once

#include <QString>

// The codes the ledger gives meaning to: the trade kinds (TRDKIND.TRDKINDCD),
// the processing states of a trade row (TRD.STATCD) and the consumption-tax
// rate of a commission. Every rule that reads or writes one of them goes
// through this header, so each is spelled once.

// Trade kinds. The first character says the side: "1" buys add a parcel,
// "2" sales consume parcels; every other kind is neither and moves only cash.
inline bool isBuyKind(const QString &trdkindcd)
{
    return trdkindcd.startsWith(QLatin1Char('1'));
}
inline bool isSellKind(const QString &trdkindcd)
{
    return trdkindcd.startsWith(QLatin1Char('2'));
}
// A share trade: one the holdings recalculation processes.
inline bool isShareTradeKind(const QString &trdkindcd)
{
    return isBuyKind(trdkindcd) || isSellKind(trdkindcd);
}
// The LIKE patterns of the two sides, for SQL that selects by side.
inline const QString kBuyKindPattern = QStringLiteral("1%");
inline const QString kSellKindPattern = QStringLiteral("2%");

// The two legs of a currency exchange: the paid-out and the received currency.
inline const QString kExchangePaidOutKind = QStringLiteral("41");
inline const QString kExchangeReceivedKind = QStringLiteral("31");

// What the broker import assigns when no TRDKIND name matches the broker's text.
inline const QString kBrokerBuyKind = QStringLiteral("19");
inline const QString kBrokerSellKind = QStringLiteral("29");

// Processing states of a trade row for the holdings recalculation. Every
// insert and every reset writes "pending"; the recalculation moves a buy to
// "bought" and its parcel on to "partly sold" and "sold out", a sale to "sold".
inline const QString kStatePending = QStringLiteral("00");
inline const QString kStateBought = QStringLiteral("19");
inline const QString kStatePartlySold = QStringLiteral("21");
inline const QString kStateSoldOut = QStringLiteral("22");
inline const QString kStateSold = QStringLiteral("29");

// Consumption tax on a commission, when the tax is not given.
constexpr double kConsumptionTaxRate = 0.05;
