/*
 * Edits one trade row for the company and currency given by setContext. Leaving a field runs its
 * handler, and the amounts flow one way: shares and unit price give the contract amount,
 * commission and tax give the charge total, and both meet in ne_cntrctsumExit, which writes the
 * settlement amount. Choosing a charge kind looks up commission and tax and then joins the same
 * path. A row still as loaded keeps its stored amounts. Saving fills a default rate and, after an
 * insert, records the brand.
 */
#include "entry/VELMO_fr_trd.h"

#include "core/VELMO_dm.h"
#include "widgets/cp932_validator.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/trade_codes.h"
#include "widgets/row_list_window.h"
#include "engine/trade_charges.h"
#include "engine/trade_rules.h"

#include "ui_VELMO_fr_trd.h"

namespace {
const QString kDateError = QStringLiteral("日付の入力に誤りがあります。");

void setNumber(TNumericEdit *e, double v)
{
    e->SetText(numText(v));
}

// Field colours through palettes: a style sheet on every row would cost
// more than the rest of a page load.
void tint(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    // Works on a copy of the widget's palette, so its other colours stay as they are.
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}
} // namespace

// The window is kept as a plain pointer and not owned. It must not be null, because cb_brandcdExit
// uses it without a check.
Tfr_trd::Tfr_trd(RowListWindow *window, QWidget *parent)
    : RowFrame(parent), ui_(std::make_unique<Ui::Tfr_trd>()), window_(window)
{
    ui_->setupUi(this);
    Ui::Tfr_trd &u = *ui_;
    u.e_brandnm->setAttribute(Qt::WA_InputMethodEnabled, true);
    u.e_memo->setAttribute(Qt::WA_InputMethodEnabled, true);
    limitBytes(u.e_brandnm, 50);
    limitBytes(u.e_memo, 100);
    for (TNumericEdit *e : {u.ne_cntrctsum, u.ne_chrgttl, u.ne_dlvrysum})
        tint(e, QPalette::Base, QColor(0xd4, 0xd0, 0xc8)); // computed: grey
    for (TNumericEdit *e : {u.ne_chngstocks, u.ne_rststocks, u.ne_getcost, u.ne_cashblnc})
        tint(e, QPalette::Base, QColor(0xcc, 0xff, 0xcc)); // written by the recalculations: green
    // Without this, Qt would not paint the Window colour set on the next line for a child widget.
    u.s_line->setAutoFillBackground(true);
    tint(u.s_line, QPalette::Window, QColor(0x00, 0x00, 0xff));
    // The currency comes from the hidden context field, read each time the combo asks, so
    // setContext may be called later.
    u.cb_brandcd->setCurrencySource([this] { return crncycd(); });
    u.cb_trdkindcd->setTable(QStringLiteral("TRDKIND"));
    u.cb_kpkindcd->setFixedItems({QStringLiteral("1:一般"), QStringLiteral("5:特定")});
    u.cb_kpkindcd->setTypedLimit(1);
    u.cb_chrgkindcd->setFixedItems({QStringLiteral("1:注文"), QStringLiteral("2:１日"), QStringLiteral("3:株数")});
    connect(u.cb_chrgkindcd, &MasterCombo::userChanged, this, &Tfr_trd::cb_chrgkindcdChange);

    // In the order of the INSERT. The custody kind shows its list item; a
    // code outside the list stays visible as it is, so that leaving the row
    // does not erase it.
    auto custody = [](const QString &kp) {
        // Code 1 or 5 becomes its list item, while a code such as 3 is shown as plain 3.
        return kp == QLatin1String("1")   ? QStringLiteral("1:一般")
               : kp == QLatin1String("5") ? QStringLiteral("5:特定")
                                          : kp;
    };
    // The two context columns come first, then trade date and number. cb_chrgkindcdChange picks
    // the saved key values by these positions, so moving them means changing it too.
    setColumns({
        {"SCRTYCOCD", u.e_scrtycocd, Kind::Hidden, Context},
        {"CRNCYCD", u.e_crncycd, Kind::Hidden, Context},
        {"TRDDT", u.e_trddt, Kind::Date, Key},
        {"TRDCNT", u.ne_trdcnt, Kind::Amount, Key},
        {"TRDKINDCD", u.cb_trdkindcd, Kind::Code},
        {"BRANDCD", u.cb_brandcd, Kind::BareCode},
        {"BRANDNM", u.e_brandnm, Kind::Text},
        {"STOCKS", u.ne_stocks, Kind::Amount},
        {"UNITP", u.ne_unitp, Kind::Amount},
        {"CNTRCTSUM", u.ne_cntrctsum, Kind::Amount},
        {"CHRG", u.ne_chrg, Kind::Amount},
        {"CHRGT", u.ne_chrgt, Kind::Amount},
        {"DLVRYSUM", u.ne_dlvrysum, Kind::Amount},
        {"DLVRYDT", u.e_dlvrydt, Kind::Date},
        {"KPKINDCD", u.cb_kpkindcd, Kind::BareCode, Plain, custody},
        {"MEMO", u.e_memo, Kind::Text},
        {"CASHBLNC", u.ne_cashblnc, Kind::Amount},
        {"EXCHNGRATE", u.ne_exchngrate, Kind::Amount},
        {"CHNGSTOCKS", u.ne_chngstocks, Kind::Amount},
        {"RSTSTOCKS", u.ne_rststocks, Kind::Amount},
        {"GETCOST", u.ne_getcost, Kind::Amount},
        // Not yet processed by the holdings recalculation.
        {"STATCD", Kind::Text, InsertOnly, kStatePending},
    });
}

Tfr_trd::~Tfr_trd() = default;

// Needed before the row can be saved: hasRequired is false while company or currency is empty, and
// e_trddtExit gives no trade number without them.
void Tfr_trd::setContext(const QString &scrtycocd, const QString &crncycd)
{
    ui_->e_scrtycocd->setText(scrtycocd);
    ui_->e_crncycd->setText(crncycd);
}

QString Tfr_trd::scrtycocd() const
{
    return ui_->e_scrtycocd->text();
}

QString Tfr_trd::crncycd() const
{
    return ui_->e_crncycd->text();
}

void Tfr_trd::setDefaultYear(int year)
{
    ui_->e_trddt->setDefaultYear(year);
    ui_->e_dlvrydt->setDefaultYear(year);
}

void Tfr_trd::setRowDecimals(bool yen)
{
    Ui::Tfr_trd &u = *ui_;
    // The rate is hidden for yen, and enterTarget then passes it over.
    u.ne_exchngrate->setVisible(!yen);
    // Yen amounts show whole numbers, other currencies two decimals. The share count is not in the
    // list below and keeps its own setting.
    const int d = yen ? 0 : 2;
    for (TNumericEdit *e : {u.ne_unitp, u.ne_chrg, u.ne_chrgt, u.ne_cntrctsum, u.ne_chrgttl, u.ne_dlvrysum,
                            u.ne_chngstocks, u.ne_rststocks, u.ne_getcost, u.ne_cashblnc})
        e->SetDecimalPlace(d);
}

// --- Row ---------------------------------------------------------------------

void Tfr_trd::loadRecord(const Query &q)
{
    RowFrame::loadRecord(q);
    // The charge kind is a question, not a column; the total is computed.
    ui_->cb_chrgkindcd->setText(QString());
    // Taken from the record: a commission of 500 and a tax of 50 show a total of 550.
    setNumber(ui_->ne_chrgttl,
              q.fieldByName(QStringLiteral("CHRG")).asFloat() + q.fieldByName(QStringLiteral("CHRGT")).asFloat());
}

void Tfr_trd::clearFields()
{
    RowFrame::clearFields();
    // These two fields are not in the column list, so they are emptied here. Otherwise the charge
    // total of the previous row would remain.
    ui_->cb_chrgkindcd->setText(QString());
    ui_->ne_chrgttl->SetText(QString());
}

bool Tfr_trd::isTouched() const
{
    return isFilled(ui_->e_trddt) || isFilled(ui_->ne_trdcnt);
}

bool Tfr_trd::hasRequired() const
{
    return !scrtycocd().isEmpty() && !crncycd().isEmpty() && isFilled(ui_->e_trddt) && isFilled(ui_->ne_trdcnt);
}

QWidget *Tfr_trd::firstField() const
{
    return ui_->e_trddt;
}

QWidget *Tfr_trd::lastField() const
{
    return ui_->ne_cashblnc;
}

QWidget *Tfr_trd::enterTarget(QWidget *f) const
{
    Ui::Tfr_trd &u = *ui_;
    // Fields that need a value move on only when filled.
    struct Step {
        QWidget *from;
        QWidget *to;
        bool needsValue;
    };
    // isHidden tells whether the field itself was hidden, and so gives the right answer even while
    // the window is not on screen.
    QWidget *afterKp = u.ne_exchngrate->isHidden() ? static_cast<QWidget *>(u.ne_stocks) : u.ne_exchngrate;
    // Trade date and number both lead to the brand. Leaving the date normally fills the number, so
    // Enter does not stop there.
    const Step chain[] = {
        {u.e_trddt, u.cb_brandcd, true},       {u.ne_trdcnt, u.cb_brandcd, true},
        {u.cb_brandcd, u.e_brandnm, true},     {u.e_brandnm, u.cb_trdkindcd, true},
        {u.cb_trdkindcd, u.cb_kpkindcd, true}, {u.cb_kpkindcd, afterKp, true},
        {u.ne_exchngrate, u.ne_stocks, false}, {u.ne_stocks, u.ne_unitp, true},
        {u.ne_unitp, u.cb_chrgkindcd, true},   {u.cb_chrgkindcd, u.ne_chrg, false},
        {u.ne_chrg, u.ne_chrgt, true},         {u.ne_chrgt, u.e_memo, true},
        {u.e_memo, u.e_dlvrydt, false},        {u.e_dlvrydt, u.ne_chngstocks, true},
        {u.ne_chngstocks, u.ne_rststocks, false}, {u.ne_rststocks, u.ne_getcost, false},
        {u.ne_getcost, u.ne_cashblnc, false},
    };
    for (const Step &s : chain) {
        // An empty field that needs a value gives null, and so does a field without a step, such
        // as the last one.
        if (s.from == f)
            return s.needsValue && !isFilled(f) ? nullptr : s.to;
    }
    return nullptr;
}

bool Tfr_trd::fieldExit(QWidget *f)
{
    Ui::Tfr_trd &u = *ui_;
    // Handlers that can refuse an entry return their result. The others only complete or compute,
    // and fall through to true.
    if (f == u.e_trddt)
        return e_trddtExit();
    if (f == u.ne_trdcnt)
        return ne_trdcntExit();
    if (f == u.cb_brandcd)
        cb_brandcdExit();
    else if (f == u.cb_trdkindcd)
        return cb_trdkindcdExit();
    else if (f == u.cb_kpkindcd)
        u.cb_kpkindcd->complete();
    else if (f == u.cb_chrgkindcd)
        u.cb_chrgkindcd->complete();
    else if (f == u.ne_stocks || f == u.ne_unitp)
        ne_stocksExit();
    else if (f == u.ne_chrg || f == u.ne_chrgt)
        ne_chrgExit();
    else if (f == u.ne_cntrctsum)
        ne_cntrctsumExit();
    else if (f == u.e_dlvrydt)
        return e_dlvrydtExit();
    return true;
}

// --- Field handlers ------------------------------------------------------------

bool Tfr_trd::e_trddtExit()
{
    Ui::Tfr_trd &u = *ui_;
    // The date is completed first, because the number below is looked up for the date as it then
    // stands.
    if (!u.e_trddt->completeDate())
        return false;
    // A number is given only when the field is empty, so a typed or stored one is never replaced.
    if (!u.e_trddt->text().isEmpty() && u.ne_trdcnt->GetText().isEmpty() && !scrtycocd().isEmpty()
        && !crncycd().isEmpty()) {
        const int next = nextTradeNumber(dm->qry_wk, scrtycocd(), crncycd(), u.e_trddt->text());
        // A positive result is the next number and a negative one means the day is full. 0 leaves
        // the field empty without a message. In all three cases the date itself is accepted.
        if (next > 0)
            u.ne_trdcnt->SetText(QString::number(next));
        else if (next < 0)
            msgBox(QStringLiteral("この日の取引Noが上限(9998)に達しているため、Noを付けることができません。"));
    }
    return true;
}

bool Tfr_trd::ne_trdcntExit()
{
    // 0 is the cash-balance row of the day: a trade must not merge into it.
    const QString text = ui_->ne_trdcnt->GetText();
    // An empty number may be left for now, since hasRequired still asks for it. Formatting is
    // stripped before the range check.
    if (text.isEmpty() || isValidTradeNumber(stripNumber(text)))
        return true;
    msgBox(QStringLiteral("Noの入力に誤りがあります。\n1から9999までの整数を入力してください。"));
    return false;
}

void Tfr_trd::cb_brandcdExit()
{
    // With the name filled in, the focus skips the name field. Otherwise it goes its usual way, so
    // the name can be typed.
    if (ui_->cb_brandcd->fillName(ui_->e_brandnm))
        window_->redirectFocus(ui_->cb_trdkindcd);
}

bool Tfr_trd::cb_trdkindcdExit()
{
    Ui::Tfr_trd &u = *ui_;
    if (!u.cb_trdkindcd->complete()) {
        msgBox(QStringLiteral("取引種別の入力に誤りがあります。"));
        return false;
    }
    // Read after complete, which may have changed the text of the combo.
    const QString kind = u.cb_trdkindcd->code();
    // The settlement date is suggested only for share trades with a trade date, and never over a
    // date already entered.
    if (!u.e_trddt->text().isEmpty() && u.e_dlvrydt->text().isEmpty()
        && isShareTradeKind(kind))
        u.e_dlvrydt->setText(settlementDateFor(u.e_trddt->text()));
    return true;
}

// The contract, the total charges and the settlement amount of a stored row
// stay as stored until the row changes: a broker's figures need not be those
// their parts give, and passing over a row must not rewrite them.
void Tfr_trd::ne_stocksExit()
{
    if (isAsLoaded())
        return;
    // 100 shares at 1234 give 123400. The result is written first because the settlement reads it
    // from the field.
    setNumber(ui_->ne_cntrctsum, ui_->ne_stocks->currentValue() * ui_->ne_unitp->currentValue());
    ne_cntrctsumExit();
}

void Tfr_trd::ne_chrgExit()
{
    Ui::Tfr_trd &u = *ui_;
    // Only an empty tax is derived from the commission, and a typed 0 stays. This comes before the
    // as-loaded check, so it also applies to a stored row without a tax.
    if (u.ne_chrgt->GetText().isEmpty())
        setNumber(u.ne_chrgt, u.ne_chrg->currentValue() * kConsumptionTaxRate);
    if (isAsLoaded())
        return;
    setNumber(u.ne_chrgttl, u.ne_chrg->currentValue() + u.ne_chrgt->currentValue());
    ne_cntrctsumExit();
}

void Tfr_trd::ne_cntrctsumExit()
{
    Ui::Tfr_trd &u = *ui_;
    // Checked here again, because leaving the contract amount calls this method directly.
    if (isAsLoaded())
        return;
    // The trade kind is passed along with the amounts, so the settlement depends on the kind
    // chosen at this moment.
    setNumber(u.ne_dlvrysum,
              settlementAmount(u.cb_trdkindcd->code(), u.ne_cntrctsum->currentValue(), u.ne_chrgttl->currentValue()));
}

bool Tfr_trd::e_dlvrydtExit()
{
    return ui_->e_dlvrydt->completeDate();
}

void Tfr_trd::cb_chrgkindcdChange()
{
    Ui::Tfr_trd &u = *ui_;
    ChargeRequest r;
    r.scrtycocd = scrtycocd();
    r.crncycd = crncycd();
    // The text is passed instead of the code, and the other inputs go in as they stand on screen,
    // saved or not.
    r.kindText = u.cb_chrgkindcd->currentText();
    r.trddt = u.e_trddt->text();
    r.stocks = u.ne_stocks->GetText();
    r.cntrctsum = u.ne_cntrctsum->GetText();
    // A stored row also passes the date and number it was saved under, which can differ from the
    // fields once these are edited. For a new row they stay empty.
    if (isStored()) {
        r.savedTrddt = savedKey().value(2);
        r.savedTrdcnt = savedKey().value(3);
    }
    Charges c;
    // When the lookup gives no charges, the figures in the row are left alone.
    if (!lookupCharges(dm->qry_wk, r, &c))
        return;
    // Found charges replace the commission and tax already there, typed ones included.
    setNumber(u.ne_chrg, c.commission);
    setNumber(u.ne_chrgt, c.tax);
    // Adds what the two fields now hold, so the total agrees with them.
    setNumber(u.ne_chrgttl, u.ne_chrg->currentValue() + u.ne_chrgt->currentValue());
    ne_cntrctsumExit();
}

// --- Saving ----------------------------------------------------------------------

void Tfr_trd::beforeSave()
{
    // The rate becomes 1 only when it is empty and the currency code is 1. For other currencies an
    // empty rate stays empty.
    if (ui_->ne_exchngrate->GetText().isEmpty() && crncycd() == QLatin1String("1"))
        ui_->ne_exchngrate->SetText(QStringLiteral("1"));
}

void Tfr_trd::afterInsert()
{
    const QString code = ui_->cb_brandcd->code();
    // Passes the brand's code and name to the brand master under the row's currency. A trade
    // without a brand code leaves it untouched.
    if (!code.isEmpty())
        upsertBrand(dm->qry_wk, crncycd(), code, ui_->e_brandnm->text());
}
