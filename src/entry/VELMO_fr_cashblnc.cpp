#include "entry/VELMO_fr_cashblnc.h"

#include "ui_VELMO_fr_cashblnc.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "widgets/numeric_edit.h"
#include "widgets/master_combos.h"

Tfr_cashblnc::Tfr_cashblnc(QWidget *parent)
    : RowFrame(parent), ui(std::make_unique<Ui::Tfr_cashblnc>()), overseas_(cfg_overtrdf != QLatin1String("0"))
{
    ui->setupUi(this);
    ui->cb_scrtycocd->setTable(QStringLiteral("SCRTYCO"));
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_crncycd->setEnabled(overseas_);
    ui->ne_cashblnc->SetComma(true);
    connect(ui->cb_crncycd, &MasterCombo::userChanged, this, &Tfr_cashblnc::setBalanceDecimals);
}

Tfr_cashblnc::~Tfr_cashblnc() = default;

QStringList Tfr_cashblnc::shownKey() const
{
    return {ui->cb_scrtycocd->code(), ui->cb_crncycd->code(), ui->e_trddt->text(), QStringLiteral("0")};
}

void Tfr_cashblnc::loadRecord(const Query &q)
{
    ui->cb_scrtycocd->setText(q.fieldByName(QStringLiteral("SCRTYCOCD")).asString());
    ui->cb_scrtycocd->complete();
    ui->cb_crncycd->setText(q.fieldByName(QStringLiteral("CRNCYCD")).asString());
    ui->cb_crncycd->complete();
    ui->e_trddt->setText(q.fieldByName(QStringLiteral("TRDDT")).asString());
    setBalanceDecimals();
    ui->ne_cashblnc->SetText(q.fieldByName(QStringLiteral("CASHBLNC")).asString());
}

void Tfr_cashblnc::clearFields()
{
    ui->cb_scrtycocd->setText(QString());
    ui->cb_crncycd->setText(QString());
    ui->e_trddt->clear();
    ui->ne_cashblnc->SetText(QString());
}

void Tfr_cashblnc::setBalanceDecimals()
{
    ui->ne_cashblnc->SetDecimalPlace(ui->cb_crncycd->code() == QLatin1String("1") ? 0 : 2);
}

bool Tfr_cashblnc::isTouched() const
{
    // A currency alone (filled in by default) does not make a row.
    return isFilled(ui->cb_scrtycocd) || isFilled(ui->e_trddt) || isFilled(ui->ne_cashblnc);
}

bool Tfr_cashblnc::hasRequired() const
{
    return hasKey() && isFilled(ui->ne_cashblnc);
}

bool Tfr_cashblnc::hasKey() const
{
    return isFilled(ui->cb_scrtycocd) && isFilled(ui->cb_crncycd) && isFilled(ui->e_trddt);
}

QWidget *Tfr_cashblnc::firstField() const
{
    return ui->cb_scrtycocd;
}

QWidget *Tfr_cashblnc::lastField() const
{
    return ui->ne_cashblnc;
}

QWidget *Tfr_cashblnc::enterTarget(QWidget *field) const
{
    if (!isFilled(field))
        return nullptr;
    if (field == ui->cb_scrtycocd)
        return overseas_ ? static_cast<QWidget *>(ui->cb_crncycd) : ui->e_trddt;
    if (field == ui->cb_crncycd)
        return ui->e_trddt;
    if (field == ui->e_trddt)
        return ui->ne_cashblnc;
    return nullptr;
}

bool Tfr_cashblnc::fieldExit(QWidget *field)
{
    if (field == ui->cb_scrtycocd) {
        if (!ui->cb_scrtycocd->complete()) {
            msgBox(QStringLiteral("証券会社の入力に誤りがあります。"));
            return false;
        }
        if (!overseas_ && !isFilled(ui->cb_crncycd)) {
            setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
            setBalanceDecimals();
        }
    } else if (field == ui->cb_crncycd) {
        if (!ui->cb_crncycd->complete()) {
            msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
            return false;
        }
        setBalanceDecimals();
    } else if (field == ui->e_trddt) {
        return ui->e_trddt->completeDate();
    }
    return true;
}

QVector<RowFrame::ColumnValue> Tfr_cashblnc::rowValues() const
{
    // The balance keeps every decimal typed, not only those shown.
    return {{QStringLiteral("CASHBLNC"), numText(ui->ne_cashblnc->Value())}};
}
