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
    for (const char *item : kChangeKindItems)
        kinds << QString::fromUtf8(item);
    ui->cb_chngkindcd->setFixedItems(kinds);
    ui->cb_chngkindcd->setTypedLimit(1);
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_crncycd->setTypedLimit(3);
    ui->cb_crncycd->setEnabled(overseas_);
    for (BrandCombo *brand : {ui->cb_brandcd, ui->cb_abrandcd}) {
        brand->setTypedLimit(10);
        brand->setCurrencySource([this] { return ui->cb_crncycd->code(); });
    }
    limitBytes(ui->e_bbrandnm, 50);
    limitBytes(ui->e_abrandnm, 50);
    for (TNumericEdit *ne : {ui->ne_bstocks, ui->ne_astocks}) {
        ne->SetComma(true);
        ne->SetDecimalPlace(2);
    }
}

Tfr_stockchng::~Tfr_stockchng() = default;

QStringList Tfr_stockchng::shownKey() const
{
    return {ui->e_basedt->text(), ui->e_chngdt->text(), ui->cb_chngkindcd->code(), ui->cb_crncycd->code(),
            ui->cb_brandcd->code()};
}

void Tfr_stockchng::loadRecord(const Query &q)
{
    ui->e_basedt->setText(q.fieldByName(QStringLiteral("BASEDT")).asString());
    ui->e_chngdt->setText(q.fieldByName(QStringLiteral("CHNGDT")).asString());
    ui->cb_crncycd->setText(q.fieldByName(QStringLiteral("CRNCYCD")).asString());
    ui->cb_crncycd->complete();
    // An unknown kind stays visible as its code, so the row can be corrected or deleted.
    ui->cb_chngkindcd->setText(changeKindText(q.fieldByName(QStringLiteral("CHNGKINDCD")).asString()));
    ui->cb_brandcd->setText(q.fieldByName(QStringLiteral("BRANDCD")).asString());
    ui->e_bbrandnm->setText(q.fieldByName(QStringLiteral("BBRANDNM")).asString());
    ui->cb_abrandcd->setText(q.fieldByName(QStringLiteral("ABRANDCD")).asString());
    ui->e_abrandnm->setText(q.fieldByName(QStringLiteral("ABRANDNM")).asString());
    ui->ne_bstocks->SetText(q.fieldByName(QStringLiteral("BSTOCKS")).asString());
    ui->ne_astocks->SetText(q.fieldByName(QStringLiteral("ASTOCKS")).asString());
    ui->chk_chngupdf->setChecked(q.fieldByName(QStringLiteral("CHNGUPDF")).asString() == QLatin1String("1"));
}

void Tfr_stockchng::clearFields()
{
    for (MasterCombo *combo : {static_cast<MasterCombo *>(ui->cb_chngkindcd), ui->cb_crncycd,
                               static_cast<MasterCombo *>(ui->cb_brandcd), static_cast<MasterCombo *>(ui->cb_abrandcd)})
        combo->setText(QString());
    for (QLineEdit *e : {static_cast<QLineEdit *>(ui->e_basedt), static_cast<QLineEdit *>(ui->e_chngdt),
                         ui->e_bbrandnm, ui->e_abrandnm})
        e->clear();
    ui->ne_bstocks->SetText(QString());
    ui->ne_astocks->SetText(QString());
    ui->chk_chngupdf->setChecked(false);
}

bool Tfr_stockchng::isTouched() const
{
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
    if (!isFilled(field))
        return nullptr;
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
        if (!isValidChangeKind(ui->cb_chngkindcd->currentText())) {
            msgBox(QStringLiteral("変更種別の入力に誤りがあります。"));
            return false;
        }
        if (!overseas_ && !isFilled(ui->cb_crncycd))
            setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
    } else if (field == ui->cb_crncycd) {
        if (!ui->cb_crncycd->complete()) {
            msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
            return false;
        }
    } else if (field == ui->e_basedt || field == ui->e_chngdt) {
        return static_cast<DateEdit *>(field)->completeDate();
    } else if (field == ui->cb_brandcd) {
        // A filled-in name needs no typing: go on to the share count.
        auto *w = qobject_cast<RowListWindow *>(window());
        if (ui->cb_brandcd->fillName(ui->e_bbrandnm) && w)
            w->redirectFocus(ui->ne_bstocks);
    } else if (field == ui->cb_abrandcd) {
        ui->cb_abrandcd->cutToCode();
    } else if (field == ui->ne_bstocks || field == ui->ne_astocks) {
        // A ratio with zero or fewer shares would rescale the trades to nothing.
        const auto *ne = static_cast<TNumericEdit *>(field);
        if (!isValidChangeShares(isFilled(ne), ne->Value())) {
            msgBox(QStringLiteral("株数の入力に誤りがあります。"));
            return false;
        }
    }
    return true;
}

QVector<RowFrame::ColumnValue> Tfr_stockchng::rowValues() const
{
    return {{QStringLiteral("BBRANDNM"), sqlStr(ui->e_bbrandnm->text())},
            {QStringLiteral("BSTOCKS"), sqlNumText(ui->ne_bstocks->GetText())},
            {QStringLiteral("ABRANDCD"), sqlStr(ui->cb_abrandcd->code())},
            {QStringLiteral("ABRANDNM"), sqlStr(ui->e_abrandnm->text())},
            {QStringLiteral("ASTOCKS"), sqlNumText(ui->ne_astocks->GetText())},
            {QStringLiteral("CHNGUPDF"), sqlBool(ui->chk_chngupdf->isChecked())}};
}
