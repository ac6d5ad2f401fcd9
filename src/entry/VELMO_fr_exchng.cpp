/*
 * Takes the inputs of one currency exchange, works out the dependent amounts as fields are left,
 * and hands the finished entry to writeExchangeLegs. Rate and foreign amount give the contract
 * amount, the two charges give the charge total, and both paths end in computeSettlement, which
 * also looks at the source currency. The amounts travel through the widgets themselves: each step
 * writes its field before the next one reads it. SaveExchange checks the form in stages and
 * reports whether the dialog may close.
 */
#include "entry/VELMO_fr_exchng.h"

#include "ui_VELMO_fr_exchng.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/trade_codes.h"
#include "widgets/cp932_validator.h"
#include "widgets/numeric_edit.h"
#include "engine/exchange_legs.h"
#include "widgets/master_combos.h"

namespace {
// The test is for empty text only, so a typed 0 counts as filled.
bool filled(const QLineEdit *edit)
{
    return !edit->text().isEmpty();
}
bool filled(const QComboBox *combo)
{
    return !combo->currentText().isEmpty();
}
} // namespace

Tfr_exchng::Tfr_exchng(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::Tfr_exchng>())
{
    ui->setupUi(this);
    ui->cb_scrtycocd->setTable(QStringLiteral("SCRTYCO"));
    ui->cb_fcrncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_tcrncycd->setTable(QStringLiteral("CRNCY"));
    for (TNumericEdit *ne : {ui->ne_exchngrate, ui->ne_unitp, ui->ne_chrg, ui->ne_chrgt, ui->ne_cntrctsum,
                             ui->ne_chrgttl, ui->ne_dlvrysum})
        ne->SetComma(true);
    ui->ne_exchngrate->SetDecimalPlace(2);
    ui->ne_unitp->SetDecimalPlace(2);
    // Tab still reaches the computed amounts, but a mouse click does not give them the focus.
    for (TNumericEdit *ne : {ui->ne_cntrctsum, ui->ne_chrgttl, ui->ne_dlvrysum})
        ne->setFocusPolicy(Qt::TabFocus);
    limitBytes(ui->e_memo, 100);
}

Tfr_exchng::~Tfr_exchng() = default;

QWidget *Tfr_exchng::firstField() const
{
    return ui->cb_scrtycocd;
}

void Tfr_exchng::clearFrame()
{
    ui->cb_scrtycocd->setText(QString());
    ui->e_trddt->clear();
    ui->cb_fcrncycd->setText(QString());
    ui->cb_tcrncycd->setText(QString());
    for (TNumericEdit *ne : {ui->ne_trdcnt, ui->ne_exchngrate, ui->ne_unitp, ui->ne_chrg, ui->ne_chrgt})
        ne->SetText(QString());
    ui->e_memo->clear();
    ui->e_dlvrydt->clear();
    // The computed amounts need clearing too: they are worked out again only when a field is left,
    // so old results would stay on the empty form.
    for (TNumericEdit *ne : {ui->ne_cntrctsum, ui->ne_chrgttl, ui->ne_dlvrysum})
        ne->SetText(QString());
}

QWidget *Tfr_exchng::fieldOf(QWidget *w) const
{
    // Climbs the parents until it meets a direct child of the frame. From the edit inside a combo
    // the first step up is the combo, whose parent is the frame, so the combo is returned. Null,
    // the frame itself and widgets outside it give null.
    for (QWidget *p = w; p && p != this; p = p->parentWidget()) {
        if (p->parentWidget() == this)
            return p;
    }
    return nullptr;
}

QWidget *Tfr_exchng::enterTarget(QWidget *field) const
{
    struct Step {
        QWidget *from;
        QWidget *to;
        bool needsValue;
    };
    const Step chain[] = {
        {ui->cb_scrtycocd, ui->e_trddt, true},       {ui->e_trddt, ui->cb_fcrncycd, true},
        {ui->cb_fcrncycd, ui->cb_tcrncycd, true},    {ui->cb_tcrncycd, ui->ne_exchngrate, true},
        {ui->ne_exchngrate, ui->ne_unitp, true},     {ui->ne_unitp, ui->ne_chrg, true},
        {ui->ne_chrg, ui->ne_chrgt, false},          {ui->ne_chrgt, ui->e_memo, false},
        {ui->e_memo, ui->e_dlvrydt, false},          {ui->e_dlvrydt, ui->ne_cntrctsum, false},
        {ui->ne_cntrctsum, ui->ne_chrgttl, false},   {ui->ne_chrgttl, ui->ne_dlvrysum, false},
    };
    // Each field starts at most one step, so the first match decides. The trade number and the
    // settlement amount start none and give null.
    for (const Step &s : chain) {
        if (s.from != field)
            continue;
        if (s.needsValue) {
            const auto *combo = qobject_cast<const QComboBox *>(field);
            const auto *edit = qobject_cast<const QLineEdit *>(field);
            // Only one of the two casts can succeed for a field, so the null checks pick the test
            // that fits its type.
            if ((combo && !filled(combo)) || (edit && !filled(edit)))
                return nullptr;
        }
        return s.to;
    }
    return nullptr;
}

void Tfr_exchng::fieldEnter(QWidget *field)
{
    // The first SCRTYCO entry is offered only in an empty combo, so coming back to the field keeps
    // the choice made.
    if (field == ui->cb_scrtycocd && !filled(ui->cb_scrtycocd))
        setComboFirst(dm->qry_wk, QStringLiteral("SCRTYCO"), ui->cb_scrtycocd);
}

bool Tfr_exchng::fieldExit(QWidget *field)
{
    if (field == ui->e_trddt) {
        if (!ui->e_trddt->completeDate())
            return false;
        // Runs after completeDate, so the completed date is copied. A delivery date already
        // present is kept, even if the trade date changes later.
        if (filled(ui->e_trddt) && !filled(ui->e_dlvrydt))
            ui->e_dlvrydt->setText(ui->e_trddt->text());
    } else if (field == ui->e_dlvrydt) {
        return ui->e_dlvrydt->completeDate();
    } else if (field == ui->cb_scrtycocd) {
        if (!ui->cb_scrtycocd->complete()) {
            msgBox(QStringLiteral("証券会社の入力に誤りがあります。"));
            return false;
        }
    } else if (field == ui->cb_fcrncycd || field == ui->cb_tcrncycd) {
        if (!static_cast<MasterCombo *>(field)->complete()) {
            msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
            return false;
        }
        // The settlement follows the direction of the exchange.
        computeSettlement();
    } else if (field == ui->ne_exchngrate || field == ui->ne_unitp) {
        computeYenAmount();
    } else if (field == ui->ne_chrg || field == ui->ne_chrgt) {
        computeCharges();
    } else if (field == ui->ne_cntrctsum) {
        // A contract amount typed over by hand is taken as it stands. Leaving the rate or the
        // foreign amount works it out again and replaces it.
        computeSettlement();
    }
    return true;
}

void Tfr_exchng::computeYenAmount()
{
    // A rate of 150.25 and a foreign amount of 200 give 30050.
    ui->ne_cntrctsum->SetText(numText(ui->ne_exchngrate->Value() * ui->ne_unitp->Value()));
    computeSettlement();
}

void Tfr_exchng::computeCharges()
{
    ui->ne_chrgttl->SetText(numText(ui->ne_chrg->Value() + ui->ne_chrgt->Value()));
    computeSettlement();
}

void Tfr_exchng::computeSettlement()
{
    // Only the source currency decides the direction. Any other code than the yen, an empty one
    // included, counts as yen not paid out.
    const bool yenPaidOut = ui->cb_fcrncycd->code() == kYenCurrency;
    ui->ne_dlvrysum->SetText(
        numText(exchangeSettlement(ui->ne_cntrctsum->Value(), ui->ne_chrgttl->Value(), yenPaidOut)));
}

Tfr_exchng::SaveResult Tfr_exchng::SaveExchange()
{
    const bool inputs[] = {filled(ui->cb_scrtycocd), filled(ui->cb_fcrncycd), filled(ui->cb_tcrncycd),
                           filled(ui->e_trddt),      filled(ui->ne_exchngrate), filled(ui->ne_unitp)};
    // Counts the filled inputs among the six required ones: 0 ends with a message, 1 to 5 asks
    // whether to drop the entry, 6 goes on. Charges, memo, delivery date and trade number are not
    // counted. The 6 in the test below must match the length of the array.
    const int count = std::count(std::begin(inputs), std::end(inputs), true);
    if (count == 0) {
        msgBox(QStringLiteral("必要なデータが全て入力されていないため、データを登録することができません。"));
        return SaveResult::Discarded;
    }
    if (count < 6) {
        if (msgBox(QStringLiteral("必要なデータが全て入力されていないため、データを登録することができません。\n"
                                  "このデータを破棄しますか？"))
            == 1) {
            clearFrame();
            return SaveResult::Discarded;
        }
        ui->e_trddt->setFocus();
        return SaveResult::KeepEditing;
    }
    ExchangeEntry e;
    e.scrtycocd = ui->cb_scrtycocd->code();
    e.fcrncycd = ui->cb_fcrncycd->code();
    e.tcrncycd = ui->cb_tcrncycd->code();
    const QString refusal = exchangeRefusal(e.fcrncycd, e.tcrncycd);
    // The pair of currencies is checked before anything is written, and the form keeps its
    // contents.
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return SaveResult::KeepEditing;
    }
    // The default goes into the field first because the entry reads the number from there. A
    // number already present is kept.
    if (!filled(ui->ne_trdcnt))
        ui->ne_trdcnt->SetText(QString::number(kExchangeTradeNumber));
    e.trddt = ui->e_trddt->text();
    e.trdcnt = stripNumber(ui->ne_trdcnt->GetText());
    e.rate = ui->ne_exchngrate->Value();
    e.foreign = ui->ne_unitp->Value();
    e.chrg = ui->ne_chrg->Value();
    e.chrgt = ui->ne_chrgt->Value();
    e.memo = ui->e_memo->text();
    e.dlvrydt = ui->e_dlvrydt->text();
    // After a failed write the fields are still filled, so the user can try again.
    return writeExchangeLegs(dm->qry_wk, e) ? SaveResult::Written : SaveResult::KeepEditing;
}
