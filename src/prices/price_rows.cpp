/*
 * Decides which exchange rate a price row stores and which label its brand field shows. Both rest
 * on comparing the brand code with the currency code, since equal codes mark a rate row.
 */
#include "prices/price_rows.h"

#include "core/query.h"
#include "core/sql.h"
#include "core/VELMO_dm.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_frame.h"

QString rateToWrite(const QString &crncycd, const QString &brandcd, const QString &lastpText)
{
    // Tested before the rate row, so a yen row gets 1 even when its brand code is "1" too.
    if (crncycd == QLatin1String("1"))
        return QStringLiteral("1");
    if (brandcd == crncycd)
        return lastpText;
    return QString();
}

void setRateToWrite(const RowFrame &row, TNumericEdit &rate, const QString &crncycd, const BrandCombo &brand,
                    const TNumericEdit &lastp)
{
    if (row.isAsLoaded())
        return;
    rate.SetText(rateToWrite(crncycd, brand.code(), row.writtenText(&lastp)));
}

int priceDecimals(const QString &crncycd)
{
    return crncycd == QLatin1String("1") ? 0 : 2;
}

BrandLabel brandLabel(Query &query, const QString &crncycd, const QString &brandcd, const QString &rateCurrency)
{
    BrandLabel label;
    // A brand's own name wins: the label then leaves rateRow false even when the code equals the
    // currency.
    if (openSql(query, QStringLiteral("SELECT BRANDNM FROM BRAND WHERE CRNCYCD=") + sqlStr(crncycd)
                           + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd))
        && !query.eof()) {
        label.text = brandcd + QLatin1Char(':') + query.fieldByName(QStringLiteral("BRANDNM")).asString();
        return label;
    }
    if (brandcd.isEmpty() || brandcd != rateCurrency)
        return label;
    if (openSql(query, QStringLiteral("SELECT CRNCYNM FROM CRNCY WHERE CRNCYCD=") + sqlStr(brandcd)) && !query.eof()) {
        label.text = brandcd + QLatin1Char(':') + query.fieldByName(QStringLiteral("CRNCYNM")).asString();
        label.rateRow = true;
    }
    return label;
}

void completeBrandField(BrandCombo &field, const QString &crncycd)
{
    // Uses the work query of dm, so a caller must not be reading a result from it. The currency is
    // passed twice, so its own code can be completed with the currency's name.
    const BrandLabel label = brandLabel(dm->qry_wk, crncycd, field.code(), crncycd);
    if (!label.text.isEmpty())
        field.setText(label.text);
}
