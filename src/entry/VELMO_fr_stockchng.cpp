/*
 * Edits one stock change row: its kind, two dates, the brand before and after, and the two share
 * counts that form the ratio. The constructor ties the widgets to their columns, enterTarget sets
 * the typing order, and fieldExit checks each entry before the focus may leave it. Both brand
 * combos work with the row's single currency, which is filled in by code when foreign currencies
 * are off.
 */
#include "entry/VELMO_fr_stockchng.h"

#include "ui_VELMO_fr_stockchng.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "widgets/cp932_validator.h"
#include "widgets/numeric_edit.h"
#include "widgets/row_list_window.h"
#include "entry/row_values.h"
#include "widgets/master_combos.h"

Tfr_stockchng::Tfr_stockchng(QWidget *parent)
    : RowFrame(parent), ui(std::make_unique<Ui::Tfr_stockchng>()), overseas_(cfg_overtrdf != QLatin1String("0"))
{
    ui->setupUi(this);
    QStringList kinds;
    // The list items are stored as UTF-8 bytes and need converting before the combo can show them.
    for (const char *item : kChangeKindItems)
        kinds << QString::fromUtf8(item);
    ui->cb_chngkindcd->setFixedItems(kinds);
    ui->cb_chngkindcd->setTypedLimit(1);
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_crncycd->setTypedLimit(3);
    ui->cb_crncycd->setEnabled(overseas_);
    // Old and new brand share one currency, so both combos read the same field, at the moment they
    // ask.
    for (BrandCombo *brand : {ui->cb_brandcd, ui->cb_abrandcd}) {
        brand->setTypedLimit(10);
        brand->setCurrencySource([this] { return ui->cb_crncycd->code(); });
    }
    limitBytes(ui->e_bbrandnm, 50);
    limitBytes(ui->e_abrandnm, 50);
    for (TNumericEdit *ne : {ui->ne_bstocks, ui->ne_astocks}) {
        ne->SetComma(true);
        // Decimals allow a ratio such as 1 share becoming 1.05.
        ne->SetDecimalPlace(2);
    }
    // An unknown kind stays visible as its code, so the row can be corrected or deleted.
    setColumns({
        {"BASEDT", ui->e_basedt, Kind::Date, Key},
        {"CHNGDT", ui->e_chngdt, Kind::Date, Key},
        {"CHNGKINDCD", ui->cb_chngkindcd, Kind::BareCode, Key, changeKindText},
        {"CRNCYCD", ui->cb_crncycd, Kind::Code, Key},
        {"BRANDCD", ui->cb_brandcd, Kind::BareCode, Key},
        {"BBRANDNM", ui->e_bbrandnm, Kind::Text},
        {"BSTOCKS", ui->ne_bstocks, Kind::Amount},
        {"ABRANDCD", ui->cb_abrandcd, Kind::BareCode},
        {"ABRANDNM", ui->e_abrandnm, Kind::Text},
        {"ASTOCKS", ui->ne_astocks, Kind::Amount},
        {"CHNGUPDF", ui->chk_chngupdf, Kind::Flag},
    });
}

Tfr_stockchng::~Tfr_stockchng() = default;

bool Tfr_stockchng::isTouched() const
{
    // A currency alone does not count as touched, since it can be filled in without typing.
    return isFilled(ui->e_basedt) || isFilled(ui->e_chngdt) || isFilled(ui->cb_chngkindcd)
           || isFilled(ui->cb_brandcd);
}

bool Tfr_stockchng::hasRequired() const
{
    return isFilled(ui->e_basedt) && isFilled(ui->e_chngdt) && isFilled(ui->cb_chngkindcd)
           && isFilled(ui->cb_brandcd) && isFilled(ui->cb_crncycd);
}

QWidget *Tfr_stockchng::firstField() const
{
    return ui->cb_chngkindcd;
}

QWidget *Tfr_stockchng::lastField() const
{
    return ui->ne_astocks;
}

QWidget *Tfr_stockchng::newRowTestField() const
{
    // The row starts at the change kind, but the brand is the field named for the new-row test.
    return ui->cb_brandcd;
}

QWidget *Tfr_stockchng::enterTarget(QWidget *field) const
{
    // Names, share counts and the new code are optional.
    if (field == ui->e_bbrandnm)
        return ui->ne_bstocks;
    if (field == ui->ne_bstocks)
        return ui->cb_abrandcd;
    if (field == ui->cb_abrandcd)
        return ui->e_abrandnm;
    if (field == ui->e_abrandnm)
        return ui->ne_astocks;
    // From here on an empty field gives null. The optional fields had to be answered above this
    // check.
    if (!isFilled(field))
        return nullptr;
    // A disabled currency combo is passed over, straight to the base date.
    if (field == ui->cb_chngkindcd)
        return ui->cb_crncycd->isEnabled() ? static_cast<QWidget *>(ui->cb_crncycd) : ui->e_basedt;
    if (field == ui->cb_crncycd)
        return ui->e_basedt;
    if (field == ui->e_basedt)
        return ui->e_chngdt;
    if (field == ui->e_chngdt)
        return ui->cb_brandcd;
    if (field == ui->cb_brandcd)
        return ui->e_bbrandnm;
    return nullptr;
}

bool Tfr_stockchng::fieldExit(QWidget *field)
{
    if (field == ui->cb_chngkindcd) {
        // The kind is checked on the text as shown. A refused kind returns before the currency
        // default is applied.
        if (!isValidChangeKind(ui->cb_chngkindcd->currentText())) {
            msgBox(QStringLiteral("変更種別の入力に誤りがあります。"));
            return false;
        }
        // The currency is required and part of the key, yet the user cannot reach the disabled
        // combo, so the first CRNCY entry is used. An existing currency is kept.
        if (!overseas_ && !isFilled(ui->cb_crncycd))
            setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
    } else if (field == ui->cb_crncycd) {
        if (!ui->cb_crncycd->complete()) {
            msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
            return false;
        }
    } else if (field == ui->e_basedt || field == ui->e_chngdt) {
        // The cast holds because both fields in this branch are date edits.
        return static_cast<DateEdit *>(field)->completeDate();
    } else if (field == ui->cb_brandcd) {
        // A filled-in name needs no typing: go on to the share count.
        auto *w = qobject_cast<RowListWindow *>(window());
        // fillName is called first, so the name is filled even when w is null and the focus cannot
        // be redirected.
        if (ui->cb_brandcd->fillName(ui->e_bbrandnm) && w)
            w->redirectFocus(ui->ne_bstocks);
    } else if (field == ui->cb_abrandcd) {
        // Only the code is kept in the combo. The new name is not filled here, unlike that of the
        // old brand.
        ui->cb_abrandcd->cutToCode();
    } else if (field == ui->ne_bstocks || field == ui->ne_astocks) {
        // A ratio with zero or fewer shares would rescale the trades to nothing.
        const auto *ne = static_cast<TNumericEdit *>(field);
        // Whether the field is filled is passed beside its value, so that an empty count can be
        // told from a typed 0.
        if (!isValidChangeShares(isFilled(ne), ne->Value())) {
            msgBox(QStringLiteral("株数の入力に誤りがあります。"));
            return false;
        }
    }
    return true;
}
