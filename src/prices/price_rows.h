#pragma once

#include <QString>

class BrandCombo;
class Query;
class RowFrame;
class TNumericEdit;

// What the price rows and the watch-list rows share: a row whose brand code
// is its currency code holds that currency's rate to yen in its last price.

// The exchange rate a row writes: 1 for a yen row, the last price as shown on
// a rate row (every decimal it shows, so EXCHNGRATE equals LASTP), else none.
QString rateToWrite(const QString &crncycd, const QString &brandcd, const QString &lastpText);

// Puts the rate to write into the row's hidden rate field before a save:
// rateToWrite of the last price as the row writes it. A stored row passed
// over without a change keeps its stored rate (the quote update gives a US
// stock the dollar's rate of its day).
void setRateToWrite(const RowFrame &row, TNumericEdit &rate, const QString &crncycd, const BrandCombo &brand,
                    const TNumericEdit &lastp);

// Decimals of the prices of a row: none for the yen, two for other currencies.
int priceDecimals(const QString &crncycd);

// The brand field's text: "code:name" with the brand's name; for a code
// equal to `rateCurrency` without a brand, "code:currency name" (a rate row);
// empty when neither has a name.
struct BrandLabel {
    QString text;
    bool rateRow = false;
};
BrandLabel brandLabel(Query &query, const QString &crncycd, const QString &brandcd, const QString &rateCurrency);

// Leaving a filled brand field: "code:name" when the brand (or, for a rate
// row, the currency) has a name; a text whose code has none stays as typed
// ("XYZ:memo" too), for the quote update registers names.
void completeBrandField(BrandCombo &field, const QString &crncycd);
