#pragma once

#include "engine/tax_return.h"

#include <QString>

// The amount text of the forms: whole yen, thousands separators, "-" for a
// negative amount, no yen sign.
QString formAmount(double value);
// "<era><era year>年分" for 31 December of the tax year.
QString yearHeading(const QString &year);

// Fills qr_fitr1..3 from the tax-return computation and previews them.
class TaxFormFiller : public TaxReturnForms {
public:
    void fillForm1(const QString &year, const TaxFigures &figures, double lossBroughtForward) override;
    void fillForm2(const QString &year, const QVector<SaleLine> &sales) override;
    void fillForm3(const QString &year, const LossSchedule &schedule) override;
    void preview(int form) override;
};
