#include "prices/VELMO_fr_ptflo.h"

#include "ui_VELMO_fr_ptflo.h"

#include "core/VELMO_dm.h"
#include "core/files.h"
#include "core/msgbox.h"
#include "core/query.h"
#include "core/settings.h"
#include "prices/price_rows.h"
#include "prices/watch_list_rules.h"
#include "widgets/cp932_validator.h"
#include "widgets/numeric_edit.h"

namespace {
const QString kBlankDate = QStringLiteral("00000000");
} // namespace

Tfr_ptflo::Tfr_ptflo(std::function<QString()> filterCode, QWidget *parent)
    : RowFrame(parent), ui_(std::make_unique<Ui::Tfr_ptflo>()), filterCode_(std::move(filterCode))
{
    Ui::Tfr_ptflo &u = *ui_;
    u.setupUi(this);
    u.cb_brandcd->setCurrencySource([this] { return ui_->e_crncycd->text(); });
    u.cb_brandcd->setTypedLimit(10);
    u.cb_brandcd->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    QLineEdit *brand = u.cb_brandcd->lineEdit();
    connect(brand, &QLineEdit::textEdited, this, [brand](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = brand->cursorPosition();
            brand->setText(upper);
            brand->setCursorPosition(pos);
        }
    });
    limitBytes(u.e_sortord, 10);
    // Only the price has separators; the other quotes show the stored number
    // as it is until they are edited.
    u.ne_lastp->SetComma(true);
    u.btn_web->hide();
    connect(u.btn_web, &QPushButton::clicked, this, &Tfr_ptflo::btn_webClick);
    hidePatch();
    // The quote date and time stay those of the last update; a row typed by
    // hand has "00000000" until the next one.
    setColumns({
        {"TRDDT", u.e_trddt, Kind::Hidden, LeadingInsertOnly},
        {"CRNCYCD", u.e_crncycd, Kind::Hidden, Context},
        {"BRANDCD", u.cb_brandcd, Kind::BareCode, Key},
        {"LASTP", u.ne_lastp, Kind::Amount},
        {"OPENP", u.ne_openp, Kind::Amount},
        {"HIGHP", u.ne_highp, Kind::Amount},
        {"LOWP", u.ne_lowp, Kind::Amount},
        {"VOL", u.ne_vol, Kind::Amount},
        {"CHNGP", u.ne_chngp, Kind::Amount},
        {"BIDP", u.ne_bidp, Kind::Amount},
        {"ASKP", u.ne_askp, Kind::Amount},
        {"EXCHNGRATE", u.ne_exchngrate, Kind::Amount},
        {"SORTORD", u.e_sortord, Kind::Text},
    });
}

Tfr_ptflo::~Tfr_ptflo() = default;

void Tfr_ptflo::setBlankContext()
{
    ui_->e_crncycd->setText(filterCode_());
    ui_->e_trddt->setText(kBlankDate);
}

void Tfr_ptflo::setRowDecimals(int d)
{
    Ui::Tfr_ptflo &u = *ui_;
    for (TNumericEdit *e : {u.ne_lastp, u.ne_openp, u.ne_highp, u.ne_lowp, u.ne_chngp, u.ne_bidp, u.ne_askp})
        e->SetDecimalPlace(d);
}

void Tfr_ptflo::showPatch(double lastp, double chngp)
{
    const ChangePatch p = changePatch(lastp, chngp);
    ui_->l_chngp->setText(p.text);
    QPalette pal = ui_->s_chngp->palette();
    pal.setColor(QPalette::Window, p.colour);
    ui_->s_chngp->setPalette(pal);
}

void Tfr_ptflo::hidePatch()
{
    // A blank row's patch takes the frame's own colour: it vanishes.
    ui_->l_chngp->clear();
    ui_->s_chngp->setPalette(palette());
}

void Tfr_ptflo::loadRecord(const Query &q)
{
    // The decimals first: set afterwards they would format the quotes of a
    // new frame and not those of a frame loaded before.
    setRowDecimals(priceDecimals(filterCode_()));
    RowFrame::loadRecord(q);
    Ui::Tfr_ptflo &u = *ui_;
    const QString brandcd = u.cb_brandcd->currentText();
    const BrandLabel label = brandLabel(dm->qry_ptflo_wk, u.e_crncycd->text(), brandcd, filterCode_());
    if (!label.text.isEmpty())
        u.cb_brandcd->setText(label.text);
    rateRow_ = label.rateRow;
    showPatch(q.fieldByName(QStringLiteral("LASTP")).asFloat(), q.fieldByName(QStringLiteral("CHNGP")).asFloat());
    u.btn_web->show();
    stamp_ = u.e_trddt->text() + q.fieldByName(QStringLiteral("TRDTM")).asString();
}

void Tfr_ptflo::clearFields()
{
    RowFrame::clearFields();
    Ui::Tfr_ptflo &u = *ui_;
    // A cleared row is a blank row of the filter's currency again, so that a
    // row typed into it afterwards can be saved.
    setBlankContext();
    hidePatch();
    u.btn_web->hide();
    stamp_.clear();
    rateRow_ = false;
}

bool Tfr_ptflo::isTouched() const
{
    return isFilled(ui_->cb_brandcd);
}

bool Tfr_ptflo::hasRequired() const
{
    return isFilled(ui_->e_trddt) && hasKey();
}

bool Tfr_ptflo::hasKey() const
{
    return isFilled(ui_->e_crncycd) && isFilled(ui_->cb_brandcd);
}

QWidget *Tfr_ptflo::firstField() const
{
    return ui_->cb_brandcd;
}

QWidget *Tfr_ptflo::entryField() const
{
    return isFilled(ui_->cb_brandcd) ? static_cast<QWidget *>(ui_->ne_lastp) : ui_->cb_brandcd;
}

QWidget *Tfr_ptflo::lastField() const
{
    return ui_->ne_vol;
}

QWidget *Tfr_ptflo::enterTarget(QWidget *field) const
{
    Ui::Tfr_ptflo &u = *ui_;
    // The quote fields up to the open price need a value to move on.
    const QVector<QPair<QWidget *, QWidget *>> filledChain = {
        {u.cb_brandcd, u.ne_lastp}, {u.ne_lastp, u.ne_chngp}, {u.ne_chngp, u.ne_bidp},
        {u.ne_bidp, u.ne_askp},     {u.ne_askp, u.ne_openp}};
    for (const auto &step : filledChain)
        if (field == step.first)
            return isFilled(field) ? step.second : nullptr;
    if (field == u.ne_openp)
        return u.ne_highp;
    if (field == u.ne_highp)
        return u.ne_lowp;
    if (field == u.ne_lowp)
        return u.ne_vol;
    return nullptr;
}

bool Tfr_ptflo::fieldExit(QWidget *field)
{
    Ui::Tfr_ptflo &u = *ui_;
    if (field == u.cb_brandcd && isFilled(field))
        completeBrandField(*u.cb_brandcd, u.e_crncycd->text());
    return true;
}

void Tfr_ptflo::beforeSave()
{
    Ui::Tfr_ptflo &u = *ui_;
    setRateToWrite(*this, *u.ne_exchngrate, u.e_crncycd->text(), *u.cb_brandcd, *u.ne_lastp);
}

void Tfr_ptflo::btn_webClick()
{
    const QString code = ui_->cb_brandcd->code();
    if (code.isEmpty())
        return;
    const QuotePage page = quotePage(ui_->e_crncycd->text(), code, QuoteHosts{ini_stockp_domhost, ini_stockp_ushost});
    if (!page.exists)
        return;
    if (page.address.isEmpty()) {
        msgBox(QStringLiteral("取得先ホストが設定されていません。"));
        return;
    }
    openBrowser(page.address);
}
