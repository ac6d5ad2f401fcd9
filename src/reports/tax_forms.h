#pragma once

#include "engine/tax_return.h"

#include <QString>
#include <QStringList>

class QObject;

// The amount text of the forms: whole yen, thousands separators, "-" for a
// negative amount, no yen sign.
QString formAmount(double value);
// "<era><era year>年分" for 31 December of the tax year.
QString yearHeading(const QString &year);
// The value fields that the filling of form 1, 2 or 3 writes, as the filling
// names them: a layout of that form must hold each of them. Empty for any
// other number.
QStringList taxFormFields(int form);
// Creates qr_fitr1..3 from the layouts compiled into the program, each
// checked for the fields of its filling.
void createTaxForms(QObject *parent);

// Fills qr_fitr1..3 from the tax-return computation and previews them.
class TaxFormFiller : public TaxReturnForms {
public:
    void fillForm1(const QString &year, const TaxFigures &figures, double lossBroughtForward) override;
    void fillForm2(const QString &year, const QVector<SaleLine> &sales) override;
    void fillForm3(const QString &year, const LossSchedule &schedule) override;
    void preview(int form) override;
};
