/*
 * Edits one cash-balance row: company, currency, date and balance. The column table ties the
 * fields to TRD, and the overrides tell the list window when a row counts as touched or complete
 * and where Enter goes next. The currency decides how many decimals the balance shows, so each
 * path that sets it here also refreshes them.
 */
#include "entry/VELMO_fr_cashblnc.h"

#include "ui_VELMO_fr_cashblnc.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/trade_codes.h"
#include "widgets/numeric_edit.h"
#include "widgets/master_combos.h"

Tfr_cashblnc::Tfr_cashblnc(QWidget *parent)
    : RowFrame(parent), ui(std::make_unique<Ui::Tfr_cashblnc>()), overseas_(cfg_overtrdf != QLatin1String("0"))
{
    ui->setupUi(this);
    ui->cb_scrtycocd->setTable(QStringLiteral("SCRTYCO"));
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    // Without overseas trading the currency cannot be chosen by hand; fieldExit() fills it in
    // instead.
    ui->cb_crncycd->setEnabled(overseas_);
    ui->ne_cashblnc->SetComma(true);
    // Covers a change made by the user; loading a record and filling in the default call
    // setBalanceDecimals() themselves.
    connect(ui->cb_crncycd, &MasterCombo::userChanged, this, &Tfr_cashblnc::setBalanceDecimals);
    // The balance row of a day is its trade number 0. The balance keeps every
    // decimal typed, not only those shown.
    setColumns({
        {"SCRTYCOCD", ui->cb_scrtycocd, Kind::Code, Key},
        {"CRNCYCD", ui->cb_crncycd, Kind::Code, Key},
        {"TRDDT", ui->e_trddt, Kind::Date, Key},
        {"TRDCNT", Kind::Amount, Key, QString::number(kCashBalanceTradeNumber)},
        {"CASHBLNC", ui->ne_cashblnc, Kind::TypedAmount},
    });
}

Tfr_cashblnc::~Tfr_cashblnc() = default;

void Tfr_cashblnc::loadRecord(const Query &q)
{
    RowFrame::loadRecord(q);
    // Has to follow the base class call, which loads the currency that the decimals are taken
    // from.
    setBalanceDecimals();
}

void Tfr_cashblnc::setBalanceDecimals()
{
    ui->ne_cashblnc->SetDecimalPlace(currencyDecimals(ui->cb_crncycd->code()));
}

bool Tfr_cashblnc::isTouched() const
{
    // A currency alone (filled in by default) does not make a row.
    return isFilled(ui->cb_scrtycocd) || isFilled(ui->e_trddt) || isFilled(ui->ne_cashblnc);
}

bool Tfr_cashblnc::hasRequired() const
{
    // Stricter than isTouched(): a row with only a date is touched but not yet complete.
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
    // An empty field gives no target, so Enter does not move on past a missing value.
    if (!isFilled(field))
        return nullptr;
    // The currency combo is disabled without overseas trading, so Enter skips it and goes straight
    // to the date.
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
        // Leaving the company fills an empty currency with the first CRNCY entry, since hasKey()
        // would otherwise stay false with the combo disabled. A currency already present is kept.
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
