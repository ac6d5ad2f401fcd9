#include "reports/tax_forms.h"

#include "core/formats.h"
#include "core/number_text.h"
#include "platform/japanese_calendar.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/form_printer.h"

#include <QDate>

namespace {
QString amount(long long value)
{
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
    const JapaneseEra era = japaneseEraOf(QDate(year.toInt(), 12, 31));
    if (!era.valid)
        return QString();
    return era.name + QString::number(era.year) + QStringLiteral("年分");
}

void TaxFormFiller::fillForm1(const QString &year, const TaxFigures &f, double loss)
{
    if (!qr_fitr1)
        return;
    Tqr_fitr &form = *qr_fitr1;
    const long long t = f.netGain;
    const double income = static_cast<double>(t);
    form.setText(QStringLiteral("l_year"), yearHeading(year));
    form.setText(QStringLiteral("l_sellsum"), amount(f.proceeds));
    form.setText(QStringLiteral("l_othersum"), QString());
    form.setText(QStringLiteral("l_insum"), amount(f.proceeds));
    form.setText(QStringLiteral("l_getcost"), amount(f.acquisitionCost));
    form.setText(QStringLiteral("l_chrg_sell"), amount(f.saleCommission + f.saleCommissionTax));
    form.setText(QStringLiteral("l_chrg_buy"), amount(f.acquisitionCommission + f.acquisitionCommissionTax));
    form.setText(QStringLiteral("l_chrg_other"), amount(f.otherCommission + f.otherCommissionTax));
    form.setText(QStringLiteral("l_costsum"), amount(f.acquisitionCost + f.totalCharges));
    form.setText(QStringLiteral("l_insum_costsum"), t >= 0 ? amount(t) : QStringLiteral("△") + amount(-t));
    form.setText(QStringLiteral("l_10"), QString());
    form.setText(QStringLiteral("l_income"), t > 0 ? amount(t) : QStringLiteral("0"));
    QString lossText;
    QString rest = QStringLiteral("0");
    if (t > 0 && income - loss >= 0) {
        lossText = formAmount(loss);
        rest = formAmount(income - loss);
    } else if (t > 0) {
        lossText = amount(t);
    }
    form.setText(QStringLiteral("l_loss"), lossText);
    form.setText(QStringLiteral("l_income_loss"), rest);
}

void TaxFormFiller::fillForm2(const QString &year, const QVector<SaleLine> &sales)
{
    if (!qr_fitr2)
        return;
    Tqr_fitr &form = *qr_fitr2;
    form.setText(QStringLiteral("l_year"), yearHeading(year));
    for (int k = 1; k <= 5; ++k) {
        const bool filled = k <= sales.size();
        const SaleLine line = filled ? sales[k - 1] : SaleLine();
        form.setText(row("l_selldt", k), fmtEraDate(line.trddt));
        form.setText(row("l_brandnm", k), line.brandnm);
        form.setText(row("l_stocks", k), line.stocks);
        form.setText(row("l_scrtyconm", k), line.companyName);
        form.setText(row("l_cntrctsum", k), filled ? formAmount(line.amount) : QString());
        form.setText(row("l_getdt", k), fmtEraDate(line.fgetdt));
        form.setText(row("l_getdtk", k), fmtEraDate(line.tgetdt));
    }
}

void TaxFormFiller::fillForm3(const QString &year, const LossSchedule &s)
{
    if (!qr_fitr3)
        return;
    Tqr_fitr &form = *qr_fitr3;
    form.setText(QStringLiteral("l_year"), yearHeading(year));
    const QString loss = s.netGain < 0 ? amount(-s.netGain) : QString();
    for (const char *field : {"l_tglsum1", "l_tglsum2", "l_tglsum3"})
        form.setText(QString::fromLatin1(field), loss);
    for (const char *field : {"l_tglrst", "l_tglsumy1", "l_tglsuby1", "l_tglrsty1", "l_tglsumy2", "l_tglsuby2",
                              "l_tglrsty2", "l_tglsumy3", "l_tglsuby3"})
        form.setText(QString::fromLatin1(field), QString());
    for (const LossRow &r : s.rows) {
        if (r.yearsBack < 1 || r.yearsBack > 3)
            continue;
        form.setText(row("l_tglsumy", r.yearsBack), formAmount(r.open));
        form.setText(row("l_tglsuby", r.yearsBack), formAmount(r.used));
        if (r.yearsBack < 3)
            form.setText(row("l_tglrsty", r.yearsBack), formAmount(r.rest));
    }
    form.setText(QStringLiteral("l_tglrst"), formAmount(s.carried));
}

void TaxFormFiller::preview(int form)
{
    Tqr_fitr *forms[] = {qr_fitr1, qr_fitr2, qr_fitr3};
    if (form >= 1 && form <= 3 && forms[form - 1])
        previewForm(*forms[form - 1]);
}
