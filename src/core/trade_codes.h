#pragma once

#include <QString>

// The codes the ledger gives meaning to: the currencies (CRNCY.CRNCYCD), the
// trade kinds (TRDKIND.TRDKINDCD), the trade numbers (TRD.TRDCNT), the custody
// account kinds (TRD.KPKINDCD), the processing states of a trade row
// (TRD.STATCD) and the consumption-tax rate of a commission. Every rule that
// reads or writes one of them goes through this header, so each is spelled once.

// Currencies. The yen is the home currency: its rate is 1 and its amounts
// have no decimals. The dollar's rate prices the US quotes.
inline const QString kYenCurrency = QStringLiteral("1");
inline const QString kDollarCurrency = QStringLiteral("2");
// Decimals of an amount or a price in a currency: none for the yen, two for
// any other.
inline int currencyDecimals(const QString &crncycd)
{
    return crncycd == kYenCurrency ? 0 : 2;
}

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

// Trade numbers within a company, currency and date: 0 is the day's
// cash-balance setting row, 1 to 9998 are trades, 9999 marks the two legs of
// a currency exchange.
constexpr int kCashBalanceTradeNumber = 0;
constexpr int kFirstTradeNumber = 1;
constexpr int kMaxTradeNumber = 9998;
constexpr int kExchangeTradeNumber = 9999;

// Custody account kinds. The tax return takes the buys and sales of the
// general account only, after giving it the year's ones without a kind.
inline const QString kGeneralAccount = QStringLiteral("1");
inline const QString kSpecifiedAccount = QStringLiteral("5");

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
