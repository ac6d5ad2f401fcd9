/*
 * Edits one dividend row, with the column list in the constructor tying each input widget to its
 * database column. Leaving a field runs fieldExit, which checks or completes the entry and sends
 * changes down one path: shares and dividend per share give the dividend amount, and that amount
 * with the withholding tax gives the amount received. The currency decides how many decimals the
 * three amounts show, so setAmountDecimals follows a load, a user change and a currency filled in
 * by code.
 */
#include "entry/VELMO_fr_dvd.h"

#include "ui_VELMO_fr_dvd.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "widgets/cp932_validator.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_list_window.h"
#include "entry/row_values.h"
#include "widgets/master_combos.h"

// The setting is read once, when the frame is made. Any value other than "0" turns foreign
// currencies on.
Tfr_dvd::Tfr_dvd(QWidget *parent)
    : RowFrame(parent), ui(std::make_unique<Ui::Tfr_dvd>()), overseas_(cfg_overtrdf != QLatin1String("0"))
{
    ui->setupUi(this);
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_crncycd->setTypedLimit(3);
    ui->cb_crncycd->setEnabled(overseas_);
    ui->ne_exchngrate->setVisible(overseas_);
    ui->cb_brandcd->setTypedLimit(10);
    // The callback reads the currency at the moment the brand combo asks, so a later change of
    // currency needs no new setup.
    ui->cb_brandcd->setCurrencySource([this] { return ui->cb_crncycd->code(); });
    limitBytes(ui->e_brandnm, 50);
    for (TNumericEdit *ne :
         {ui->ne_exchngrate, ui->ne_stocks, ui->ne_unitp, ui->ne_wht, ui->ne_dvdsum, ui->ne_dlvrysum})
        ne->SetComma(true);
    ui->ne_exchngrate->SetDecimalPlace(2);
    ui->ne_unitp->SetDecimalPlace(kDividendUnitDecimals);
    connect(ui->cb_crncycd, &MasterCombo::userChanged, this, &Tfr_dvd::setAmountDecimals);
    // Amounts are stored as shown (rounded to the decimals of their field).
    setColumns({
        {"DLVRYDT", ui->e_dlvrydt, Kind::Date, Key},
        {"CRNCYCD", ui->cb_crncycd, Kind::Code, Key},
        {"BRANDCD", ui->cb_brandcd, Kind::BareCode, Key},
        {"BRANDNM", ui->e_brandnm, Kind::Text},
        {"STOCKS", ui->ne_stocks, Kind::Amount},
        {"UNITP", ui->ne_unitp, Kind::Amount},
        {"DVDSUM", ui->ne_dvdsum, Kind::Amount},
        {"WHT", ui->ne_wht, Kind::Amount},
        {"DLVRYSUM", ui->ne_dlvrysum, Kind::Amount},
        {"EXCHNGRATE", ui->ne_exchngrate, Kind::Amount},
    });
}

Tfr_dvd::~Tfr_dvd() = default;

void Tfr_dvd::loadRecord(const Query &q)
{
    RowFrame::loadRecord(q);
    // Must come after the base load, because the decimals are derived from the currency code of
    // the row just loaded.
    setAmountDecimals();
}

void Tfr_dvd::setAmountDecimals()
{
    const int decimals = dividendAmountDecimals(ui->cb_crncycd->code());
    for (TNumericEdit *ne : {ui->ne_wht, ui->ne_dvdsum, ui->ne_dlvrysum})
        ne->SetDecimalPlace(decimals);
}

bool Tfr_dvd::isTouched() const
{
    // The currency does not count: it can be filled in without typing, and alone it does not make
    // a row touched.
    return isFilled(ui->e_dlvrydt) || isFilled(ui->cb_brandcd);
}

bool Tfr_dvd::hasRequired() const
{
    return isFilled(ui->e_dlvrydt) && isFilled(ui->cb_crncycd) && isFilled(ui->cb_brandcd);
}

QWidget *Tfr_dvd::firstField() const
{
    return ui->e_dlvrydt;
}

QWidget *Tfr_dvd::lastField() const
{
    return ui->ne_dlvrysum;
}

QWidget *Tfr_dvd::enterTarget(QWidget *field) const
{
    // The withholding tax and the two amounts move on even when empty.
    if (field == ui->ne_wht)
        return ui->ne_dvdsum;
    if (field == ui->ne_dvdsum)
        return ui->ne_dlvrysum;
    if (!isFilled(field))
        return nullptr;
    // A disabled currency combo is passed over, straight to the brand.
    if (field == ui->e_dlvrydt)
        return ui->cb_crncycd->isEnabled() ? static_cast<QWidget *>(ui->cb_crncycd) : ui->cb_brandcd;
    // The rate is visited only when it is shown and the currency code is not 1. For code 1
    // beforeSave supplies the rate.
    if (field == ui->cb_crncycd)
        return ui->ne_exchngrate->isVisibleTo(this) && ui->cb_crncycd->code() != QLatin1String("1")
                   ? static_cast<QWidget *>(ui->ne_exchngrate)
                   : ui->cb_brandcd;
    if (field == ui->ne_exchngrate)
        return ui->cb_brandcd;
    if (field == ui->cb_brandcd)
        return ui->e_brandnm;
    if (field == ui->e_brandnm)
        return ui->ne_stocks;
    if (field == ui->ne_stocks)
        return ui->ne_unitp;
    if (field == ui->ne_unitp)
        return ui->ne_wht;
    return nullptr;
}

bool Tfr_dvd::fieldExit(QWidget *field)
{
    if (field == ui->e_dlvrydt) {
        if (!ui->e_dlvrydt->completeDate())
            return false;
        // With foreign currencies off the combo is disabled, so the user could not fill this
        // required key column. The first CRNCY entry is taken instead, and an existing currency is
        // kept.
        if (!overseas_ && !isFilled(ui->cb_crncycd)) {
            setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
            setAmountDecimals();
        }
    } else if (field == ui->cb_crncycd) {
        if (!ui->cb_crncycd->complete()) {
            msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
            return false;
        }
        setAmountDecimals();
    } else if (field == ui->cb_brandcd) {
        // A filled-in name needs no typing: go on to the shares.
        auto *w = qobject_cast<RowListWindow *>(window());
        // fillName stands first so that the name is filled even when the frame is not inside a
        // RowListWindow and w is null.
        if (ui->cb_brandcd->fillName(ui->e_brandnm) && w)
            w->redirectFocus(ui->ne_stocks);
    } else if (field == ui->ne_stocks || field == ui->ne_unitp) {
        computeDividend();
    } else if (field == ui->ne_wht) {
        computeReceived();
    }
    return true;
}

// A stored row keeps its amounts until it changes: they may have been typed
// over, and passing over the row must not work them out again.
void Tfr_dvd::computeDividend()
{
    if (isAsLoaded())
        return;
    ui->ne_dvdsum->SetText(numText(dividendAmount(ui->ne_stocks->Value(), ui->ne_unitp->Value())));
    // Reads the dividend back from its field, so it must follow the line that writes it.
    computeReceived();
}

void Tfr_dvd::computeReceived()
{
    // Needed here as well, since leaving the tax field calls this method without going through
    // computeDividend.
    if (isAsLoaded())
        return;
    ui->ne_dlvrysum->SetText(numText(receivedAmount(ui->ne_dvdsum->Value(), ui->ne_wht->Value())));
}

void Tfr_dvd::beforeSave()
{
    // Only an empty rate is filled. A typed rate stays, and for other currencies an empty one
    // stays empty.
    if (!isFilled(ui->ne_exchngrate) && ui->cb_crncycd->code() == QLatin1String("1"))
        ui->ne_exchngrate->SetText(QStringLiteral("1"));
}
