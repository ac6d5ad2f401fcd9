/*
 * Binds the editors of one row to the columns of a dated price and steers typing through them. The
 * window's context function supplies the filter date and currency, which a blank row keeps in two
 * hidden editors. Loading fills the editors through the base class and then replaces the bare
 * brand code with a label. Before a save the exchange rate is put into its own bound editor, so it
 * is written like the other columns.
 */
#include "prices/VELMO_fr_stockp.h"

#include "ui_VELMO_fr_stockp.h"

#include "core/VELMO_dm.h"
#include "core/query.h"
#include "prices/price_rows.h"
#include "widgets/numeric_edit.h"

Tfr_stockp::Tfr_stockp(std::function<QStringList()> context, QWidget *parent)
    : RowFrame(parent), ui_(std::make_unique<Ui::Tfr_stockp>()), context_(std::move(context))
{
    Ui::Tfr_stockp &u = *ui_;
    u.setupUi(this);
    // A function rather than a value: the currency editor is filled later, by setBlankContext() or
    // by a load.
    u.cb_brandcd->setCurrencySource([this] { return ui_->e_crncycd->text(); });
    u.cb_brandcd->setTypedLimit(10);
    u.cb_brandcd->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    for (TNumericEdit *e : {u.ne_lastp, u.ne_openp, u.ne_highp, u.ne_lowp, u.ne_vol})
        e->SetComma(true);
    setColumns({
        {"TRDDT", u.e_trddt, Kind::Hidden, Context},
        {"CRNCYCD", u.e_crncycd, Kind::Hidden, Context},
        {"BRANDCD", u.cb_brandcd, Kind::BareCode, Key},
        {"LASTP", u.ne_lastp, Kind::Amount},
        {"OPENP", u.ne_openp, Kind::Amount},
        {"HIGHP", u.ne_highp, Kind::Amount},
        {"LOWP", u.ne_lowp, Kind::Amount},
        {"VOL", u.ne_vol, Kind::Amount},
        {"EXCHNGRATE", u.ne_exchngrate, Kind::Amount},
    });
}

Tfr_stockp::~Tfr_stockp() = default;

void Tfr_stockp::setBlankContext()
{
    // The order is date, then currency, as Tf_stockp::createFrame() builds the list. value()
    // yields an empty string past the end, so a short list clears the editors.
    const QStringList c = context_();
    ui_->e_trddt->setText(c.value(0));
    ui_->e_crncycd->setText(c.value(1));
}

void Tfr_stockp::setRowDecimals(int d)
{
    Ui::Tfr_stockp &u = *ui_;
    // Volume and exchange rate are left out: their decimals do not follow the currency's price
    // decimals.
    for (TNumericEdit *e : {u.ne_lastp, u.ne_openp, u.ne_highp, u.ne_lowp})
        e->SetDecimalPlace(d);
}

void Tfr_stockp::loadRecord(const Query &q)
{
    // Must come first: the label lookup below reads the brand and currency that the base class
    // puts into the editors.
    RowFrame::loadRecord(q);
    Ui::Tfr_stockp &u = *ui_;
    const QString brandcd = u.cb_brandcd->currentText();
    const BrandLabel label = brandLabel(dm->qry_wk, u.e_crncycd->text(), brandcd, context_().value(1));
    if (!label.text.isEmpty())
        u.cb_brandcd->setText(label.text);
}

bool Tfr_stockp::isTouched() const
{
    // Date and currency do not count, because setBlankContext() fills them on a row nobody has
    // typed in.
    return isFilled(ui_->cb_brandcd) || isFilled(ui_->ne_lastp);
}

bool Tfr_stockp::hasRequired() const
{
    return hasKey() && isFilled(ui_->ne_lastp);
}

bool Tfr_stockp::hasKey() const
{
    return isFilled(ui_->e_trddt) && isFilled(ui_->e_crncycd) && isFilled(ui_->cb_brandcd);
}

QWidget *Tfr_stockp::firstField() const
{
    return ui_->cb_brandcd;
}

QWidget *Tfr_stockp::entryField() const
{
    // The cast gives both branches one pointer type; without it the conditional does not compile.
    return isFilled(ui_->cb_brandcd) ? static_cast<QWidget *>(ui_->ne_lastp) : ui_->cb_brandcd;
}

QWidget *Tfr_stockp::lastField() const
{
    return ui_->ne_vol;
}

QWidget *Tfr_stockp::enterTarget(QWidget *field) const
{
    Ui::Tfr_stockp &u = *ui_;
    // Brand and last price must be filled before Enter moves on; open, high and low may be skipped
    // empty.
    if (field == u.cb_brandcd)
        return isFilled(field) ? u.ne_lastp : nullptr;
    if (field == u.ne_lastp)
        return isFilled(field) ? u.ne_openp : nullptr;
    if (field == u.ne_openp)
        return u.ne_highp;
    if (field == u.ne_highp)
        return u.ne_lowp;
    if (field == u.ne_lowp)
        return u.ne_vol;
    return nullptr;
}

bool Tfr_stockp::fieldExit(QWidget *field)
{
    Ui::Tfr_stockp &u = *ui_;
    if (field == u.cb_brandcd && isFilled(field))
        completeBrandField(*u.cb_brandcd, u.e_crncycd->text());
    return true;
}

void Tfr_stockp::beforeSave()
{
    Ui::Tfr_stockp &u = *ui_;
    setRateToWrite(*this, *u.ne_exchngrate, u.e_crncycd->text(), *u.cb_brandcd, *u.ne_lastp);
}

