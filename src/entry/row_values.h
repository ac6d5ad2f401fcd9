#pragma once

#include <QString>

#include <array>
#include <optional>

// The computed and checked values of the gains, dividend and stock-change
// rows, apart from their widgets.

// Sale proceeds minus acquisition cost, commissions and their tax; nothing
// (the net gain stays as it is) while one of the four is empty.
std::optional<double> netGain(const std::array<std::optional<double>, 4> &parts);

// A year field: empty, or exactly four ASCII digits other than "0000".
bool isValidYearText(const QString &text);

// Dividend amount = shares x dividend per share; amount paid out = dividend
// amount - withholding tax.
double dividendAmount(double stocks, double unitp);
double receivedAmount(double dvdsum, double wht);
// Decimals of the dividend row's yen-or-foreign amounts; the dividend per
// share always keeps two.
int dividendAmountDecimals(const QString &crncycd);
inline constexpr int kDividendUnitDecimals = 2;

// The stock-change kinds, as the kind combo lists them.
inline const char *const kChangeKindItems[] = {"1:分割", "2:併合", "3:合併"};
// What the kind combo shows for a stored code: its list item, or the bare
// code when it is not a known kind (so the row can still be corrected).
QString changeKindText(const QString &stored);
// A kind typed or chosen: empty, or one of the three codes (before ":").
bool isValidChangeKind(const QString &text);
// A share count of a stock change: empty (no rescaling) or above zero.
bool isValidChangeShares(bool filled, double value);
