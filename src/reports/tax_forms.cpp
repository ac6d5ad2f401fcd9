/*
 * Writes the figures of a tax return into three printed forms and previews them. Each form has one
 * filling function that hands its texts to a SetText callback, so the same code can either write
 * to a form or merely record which fields it writes. createTaxForms gives that recorded list to
 * the form it creates, and has to run before TaxFormFiller is of use: the filler passes over a
 * form whose global pointer is still null.
 */
#include "reports/tax_forms.h"

#include "core/formats.h"
#include "core/number_text.h"
#include "platform/japanese_calendar.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/form_printer.h"

#include <QDate>

#include <functional>

namespace {
QString amount(long long value)
{
    // The cast is exact for whole amounts up to 2^53, about nine quadrillion.
    return formAmount(static_cast<double>(value));
}

QString row(const char *field, int k)
{
    return QString::fromLatin1(field) + QString::number(k);
}
} // namespace

QString formAmount(double value)
{
    return fmtAmount(value, 0);
}

QString yearHeading(const QString &year)
{
    // The last day of the year decides, so a year in which the era changes gets the newer one:
    // 2019 counts as Reiwa 1. A text that is no number becomes year 0, for which QDate has no
    // valid date.
    const JapaneseEra era = japaneseEraOf(QDate(year.toInt(), 12, 31));
    if (!era.valid)
        return QString();
    return era.name + QString::number(era.year) + QStringLiteral("年分");
}

namespace {
// Where a filling writes its texts: the form, or the list of the fields written.
using SetText = std::function<void(const QString &field, const QString &text)>;

SetText textsOf(Tqr_fitr &form)
{
    // The form is captured by reference, so the callback must not outlive it; the callers use it
    // within a single filling.
    return [&form](const QString &field, const QString &text) { form.setText(field, text); };
}

void fillForm1Texts(const SetText &setText, const QString &year, const TaxFigures &f, double loss)
{
    const long long t = f.netGain;
    const double income = static_cast<double>(t);
    setText(QStringLiteral("l_year"), yearHeading(year));
    setText(QStringLiteral("l_sellsum"), amount(f.proceeds));
    setText(QStringLiteral("l_othersum"), QString());
    setText(QStringLiteral("l_insum"), amount(f.proceeds));
    setText(QStringLiteral("l_getcost"), amount(f.acquisitionCost));
    setText(QStringLiteral("l_chrg_sell"), amount(f.saleCommission + f.saleCommissionTax));
    setText(QStringLiteral("l_chrg_buy"), amount(f.acquisitionCommission + f.acquisitionCommissionTax));
    setText(QStringLiteral("l_chrg_other"), amount(f.otherCommission + f.otherCommissionTax));
    setText(QStringLiteral("l_costsum"), amount(f.acquisitionCost + f.totalCharges));
    // A loss is shown as a positive amount behind the mark: -1500 gives △ and the text of 1500,
    // while l_income becomes "0".
    setText(QStringLiteral("l_insum_costsum"), t >= 0 ? amount(t) : QStringLiteral("△") + amount(-t));
    setText(QStringLiteral("l_10"), QString());
    setText(QStringLiteral("l_income"), t > 0 ? amount(t) : QStringLiteral("0"));
    QString lossText;
    QString rest = QStringLiteral("0");
    // The loss deducted cannot exceed the gain. A gain of 500,000 with a loss of 200,000 gives
    // 200,000 and a rest of 300,000; with a loss of 800,000 it gives 500,000 and "0". Without a
    // gain the deduction stays blank and the rest is "0".
    if (t > 0 && income - loss >= 0) {
        lossText = formAmount(loss);
        rest = formAmount(income - loss);
    } else if (t > 0) {
        lossText = amount(t);
    }
    setText(QStringLiteral("l_loss"), lossText);
    setText(QStringLiteral("l_income_loss"), rest);
}

void fillForm2Texts(const SetText &setText, const QString &year, const QVector<SaleLine> &sales)
{
    setText(QStringLiteral("l_year"), yearHeading(year));
    for (int k = 1; k <= 5; ++k) {
        // The form has five rows. Rows past the last sale take their texts from a default
        // SaleLine, but the amount needs this flag, since formatting its number would print a
        // figure in an empty row.
        const bool filled = k <= sales.size();
        const SaleLine line = filled ? sales[k - 1] : SaleLine();
        setText(row("l_selldt", k), fmtEraDate(line.trddt));
        setText(row("l_brandnm", k), line.brandnm);
        setText(row("l_stocks", k), line.stocks);
        setText(row("l_scrtyconm", k), line.companyName);
        setText(row("l_cntrctsum", k), filled ? formAmount(line.amount) : QString());
        setText(row("l_getdt", k), fmtEraDate(line.fgetdt));
        setText(row("l_getdtk", k), fmtEraDate(line.tgetdt));
    }
}

void fillForm3Texts(const SetText &setText, const QString &year, const LossSchedule &s)
{
    setText(QStringLiteral("l_year"), yearHeading(year));
    // The sign is dropped: a net gain of -1500 prints as 1500, and a gain or zero leaves the three
    // fields blank.
    const QString loss = s.netGain < 0 ? amount(-s.netGain) : QString();
    for (const char *field : {"l_tglsum1", "l_tglsum2", "l_tglsum3"})
        setText(QString::fromLatin1(field), loss);
    // The blanks have to come before the loop over the rows, which overwrites those years that the
    // schedule holds.
    for (const char *field : {"l_tglrst", "l_tglsumy1", "l_tglsuby1", "l_tglrsty1", "l_tglsumy2", "l_tglsuby2",
                              "l_tglrsty2", "l_tglsumy3", "l_tglsuby3"})
        setText(QString::fromLatin1(field), QString());
    for (const LossRow &r : s.rows) {
        // yearsBack becomes the digit at the end of the field name, so it has to stay within 1 to
        // 3.
        if (r.yearsBack < 1 || r.yearsBack > 3)
            continue;
        setText(row("l_tglsumy", r.yearsBack), formAmount(r.open));
        setText(row("l_tglsuby", r.yearsBack), formAmount(r.used));
        // The third year has no field for a rest: l_tglrsty3 is not among the names blanked above.
        if (r.yearsBack < 3)
            setText(row("l_tglrsty", r.yearsBack), formAmount(r.rest));
    }
    setText(QStringLiteral("l_tglrst"), formAmount(s.carried));
}
} // namespace

QStringList taxFormFields(int form)
{
    // Each filling writes every one of its fields, whatever it is given (a
    // field would keep the last filling's text otherwise), so a filling of
    // nothing names them all.
    QStringList fields;
    // The text is ignored. A name is kept once, at its first writing, though form 3 writes
    // l_tglrst twice.
    const SetText record = [&fields](const QString &field, const QString &) {
        if (!fields.contains(field))
            fields << field;
    };
    switch (form) {
    case 1:
        fillForm1Texts(record, QString(), TaxFigures(), 0);
        break;
    case 2:
        fillForm2Texts(record, QString(), {});
        break;
    case 3:
        fillForm3Texts(record, QString(), LossSchedule());
        break;
    }
    return fields;
}

void createTaxForms(QObject *parent)
{
    // The addresses of the globals are listed, so that the loop can assign the new forms to them;
    // n = 1 reads :/reports/qr_fitr1.json into qr_fitr1.
    Tqr_fitr **forms[] = {&qr_fitr1, &qr_fitr2, &qr_fitr3};
    for (int n = 1; n <= 3; ++n)
        *forms[n - 1] = new Tqr_fitr(QStringLiteral(":/reports/qr_fitr%1.json").arg(n), taxFormFields(n), parent);
}

void TaxFormFiller::fillForm1(const QString &year, const TaxFigures &figures, double lossBroughtForward)
{
    if (qr_fitr1)
        fillForm1Texts(textsOf(*qr_fitr1), year, figures, lossBroughtForward);
}

void TaxFormFiller::fillForm2(const QString &year, const QVector<SaleLine> &sales)
{
    if (qr_fitr2)
        fillForm2Texts(textsOf(*qr_fitr2), year, sales);
}

void TaxFormFiller::fillForm3(const QString &year, const LossSchedule &schedule)
{
    if (qr_fitr3)
        fillForm3Texts(textsOf(*qr_fitr3), year, schedule);
}

void TaxFormFiller::preview(int form)
{
    // The pointers are read at each call, as the forms are created at run time. The range test
    // stands before the index, so form 0 or 4 does nothing.
    Tqr_fitr *forms[] = {qr_fitr1, qr_fitr2, qr_fitr3};
    if (form >= 1 && form <= 3 && forms[form - 1])
        previewForm(*forms[form - 1]);
}
