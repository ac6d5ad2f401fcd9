/*
 * Runs the trade journal: five filter combos in the header select the trades that the row list
 * shows. A change in any combo goes to the base window's filterChanged; filterComplete says
 * whether year, company and currency suffice for a list, and whereClause turns the combos into the
 * SQL condition. Rows receive their context from the same filters, in prepareBlank when blank and
 * in afterLoad once loaded. Closing stores the window geometry and recalculates the ledger, so it
 * is put off while the application is busy.
 */
#include "entry/VELMO_trd.h"

#include "core/VELMO_dm.h"
#include "core/busy.h"
#include "core/clock.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/sql.h"
#include "core/trade_codes.h"
#include "engine/ledger_recalc.h"
#include "entry/VELMO_fr_trd.h"
#include "widgets/busy_refusal.h"
#include "widgets/list_window_parts.h"
#include "widgets/mdi_geometry.h"

#include "ui_VELMO_fr_trd.h"
#include "ui_VELMO_trd.h"
#include "widgets/master_combos.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

// A QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<Tf_trd> f_trd;

namespace {
RowListConfig trdConfig()
{
    RowListConfig c;
    c.pitch = 84;
    c.framePrefix = QStringLiteral("fr_trd");
    c.table = QStringLiteral("TRD");
    c.keyColumns = {{QStringLiteral("SCRTYCOCD"), false},
                    {QStringLiteral("CRNCYCD"), false},
                    {QStringLiteral("TRDDT"), false},
                    {QStringLiteral("TRDCNT"), true}};
    c.orderBy = QStringLiteral("ORDER BY TRDDT,TRDCNT");
    c.listQuery = &Tdm::qry_trd;
    c.setsLargeChange = true;
    c.startAtEnd = true;
    c.mdiChild = true;
    return c;
}

// Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts, such
// as full-width ones.
bool isFourDigits(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

Tf_trd::Tf_trd(QWidget *parent) : RowListWindow(trdConfig(), parent), ui_(std::make_unique<Ui::Tf_trd>())
{
    setObjectName(QStringLiteral("f_trd"));
    setWindowTitle(QStringLiteral("株式売買"));
    auto *header = new QWidget(this);
    ui_->setupUi(header);
    setHeader(header);
    // A compact font, so that four lines of Japanese text fit an 82-pixel row.
    QFont compact = body()->font();
    compact.setPixelSize(12);
    body()->setFont(compact);

    addToolButton(this, QStringLiteral("tbtn_cancel"), QStringLiteral("キャンセル"), [this] { tbtn_cancelClick(); });

    Ui::Tf_trd &u = *ui_;
    u.cb_trdyear->setFiller([this](QComboBox *combo) { fillYears(combo); });
    u.cb_scrtycocd->setTable(QStringLiteral("SCRTYCO"));
    u.cb_crncycd->setTable(QStringLiteral("CRNCY"));
    // The currency is read each time the combo asks for it, so the brand list can follow a later
    // change of the currency filter.
    u.cb_brandcd->setCurrencySource([this] { return currency(); });
    u.cb_trdkindcd->setTable(QStringLiteral("TRDKIND"));
    // The cast gives all elements of the braced list one type; without it the loop's element type
    // could not be deduced.
    for (MasterCombo *c : {u.cb_trdyear, u.cb_scrtycocd, u.cb_crncycd, static_cast<MasterCombo *>(u.cb_brandcd),
                           u.cb_trdkindcd})
        connect(c, &MasterCombo::userChanged, this, &RowListWindow::filterChanged); // cb_trdyearChange
    resize(640, 480);
}

Tf_trd::~Tf_trd() = default;

// The static cast is valid because createFrame makes nothing but Tfr_trd rows. Keep the two in
// step.
Tfr_trd *Tf_trd::frame(int slot) const
{
    return static_cast<Tfr_trd *>(frameAt(slot));
}

RowFrame *Tf_trd::createFrame(QWidget *parent)
{
    return new Tfr_trd(this, parent);
}

// --- Filters ---------------------------------------------------------------------

QString Tf_trd::year() const
{
    return ui_->cb_trdyear->currentText();
}

QString Tf_trd::company() const
{
    return ui_->cb_scrtycocd->code();
}

QString Tf_trd::currency() const
{
    return ui_->cb_crncycd->code();
}

// Gives 0 when the year text is not a number, so callers need no separate error path.
int Tf_trd::filterYear() const
{
    bool ok = false;
    const int y = year().toInt(&ok);
    return ok ? y : 0;
}

// Offers each year from the earliest trade to the current one: with a first trade on 20210405 and
// today in 2024, the list is 2021, 2022, 2023, 2024. It stays empty when the query fails, when
// there are no trades, or when the earliest trade lies in a future year.
void Tf_trd::fillYears(QComboBox *combo)
{
    combo->clear();
    Query &wk = dm->qry_wk;
    if (!openSql(wk, QStringLiteral("SELECT MIN(TRDDT) MIN_TRDDT FROM TRD")) || wk.eof())
        return;
    const QString min = wk.fieldByName(QStringLiteral("MIN_TRDDT")).asString();
    // MIN over an empty table still returns one row, holding NULL, so the eof test alone does not
    // catch a journal without trades.
    if (min.isEmpty())
        return;
    bool ok = false;
    int first = min.left(4).toInt(&ok);
    // A stored date that does not begin with a number makes the list start at 2000 instead of
    // leaving it empty.
    if (!ok)
        first = 2000;
    const int last = currentDateTime().date().year();
    QStringList years;
    for (int y = first; y <= last; ++y)
        years << QString::number(y);
    combo->addItems(years);
}

bool Tf_trd::filterComplete() const
{
    // Only four digits: "%" or "_" in the year would widen the LIKE.
    return isFourDigits(year()) && !company().isEmpty() && !currency().isEmpty();
}

// Year, company and currency always enter the condition; for 2024 the date part matches 2024%,
// which works because TRDDT begins with the year. Rows numbered kCashBalanceTradeNumber or lower
// are kept out of the list. Kind and brand narrow it only when their combos hold a code.
QString Tf_trd::whereClause() const
{
    QString w = QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(company()) + QStringLiteral(" AND CRNCYCD=")
                + sqlStr(currency()) + QStringLiteral(" AND TRDDT LIKE ") + sqlStr(year() + QLatin1Char('%'))
                + QStringLiteral(" AND TRDCNT>") + QString::number(kCashBalanceTradeNumber);
    const QString kind = ui_->cb_trdkindcd->code();
    if (!kind.isEmpty())
        w += QStringLiteral(" AND TRDKINDCD=") + sqlStr(kind);
    const QString brand = ui_->cb_brandcd->code();
    if (!brand.isEmpty())
        w += QStringLiteral(" AND BRANDCD=") + sqlStr(brand);
    return w;
}

// A new row takes the company and currency from the filters, which puts it in the list it is
// entered in as far as these two go.
void Tf_trd::prepareBlank(RowFrame *f)
{
    static_cast<Tfr_trd *>(f)->setContext(company(), currency());
}

// The default year is the filter's, so a date typed as month and day falls in the listed year.
void Tf_trd::afterLoad(RowFrame *f)
{
    auto *t = static_cast<Tfr_trd *>(f);
    t->setDefaultYear(filterYear());
    SetRowDecimals(t);
}

void Tf_trd::SetRowDecimals(Tfr_trd *f)
{
    f->setRowDecimals(currency());
}

void Tf_trd::setFilterDefaults()
{
    Ui::Tf_trd &u = *ui_;
    u.cb_trdyear->setText(QString::number(currentDateTime().date().year()));
    setComboFirst(dm->qry_wk, QStringLiteral("SCRTYCO"), u.cb_scrtycocd);
    setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), u.cb_crncycd);
    // With the setting at "0" the currency filter is disabled but keeps the value just set, which
    // filterComplete and whereClause still need.
    const bool foreign = cfg_overtrdf != QLatin1String("0");
    u.l_exchngrate->setVisible(foreign);
    u.cb_crncycd->setEnabled(foreign);
    u.cb_brandcd->setText(QString());
    u.cb_trdkindcd->setText(QString());
}

void Tf_trd::afterShow()
{
    ui_->cb_trdyear->setFocus(Qt::OtherFocusReason);
}

// Only company and currency are checked on leaving. A wrong year is not reported here;
// filterComplete turns it down instead.
bool Tf_trd::filterExit(QWidget *filter)
{
    Ui::Tf_trd &u = *ui_;
    if (filter == u.cb_scrtycocd && !u.cb_scrtycocd->complete()) {
        msgBox(QStringLiteral("証券会社の入力に誤りがあります。"));
        return false;
    }
    if (filter == u.cb_crncycd && !u.cb_crncycd->complete()) {
        msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
        return false;
    }
    return true;
}

// Enter moves in a ring: year, company, currency, brand, kind and back to year. The first three
// must be filled to move on, while brand and kind may stay empty because they are optional
// conditions. A null result means there is no target.
QWidget *Tf_trd::filterEnterTarget(QWidget *filter) const
{
    Ui::Tf_trd &u = *ui_;
    auto filled = [](QWidget *w) { return isFilled(w); };
    if (filter == u.cb_trdyear)
        return filled(filter) ? u.cb_scrtycocd : nullptr;
    if (filter == u.cb_scrtycocd) {
        if (!filled(filter))
            return nullptr;
        // A disabled currency filter (no foreign trades) is passed over.
        return u.cb_crncycd->isEnabled() ? static_cast<QWidget *>(u.cb_crncycd) : u.cb_brandcd;
    }
    if (filter == u.cb_crncycd)
        return filled(filter) ? u.cb_brandcd : nullptr;
    if (filter == u.cb_brandcd)
        return u.cb_trdkindcd;
    if (filter == u.cb_trdkindcd)
        return u.cb_trdyear;
    return nullptr;
}

// --- Buttons ---------------------------------------------------------------------

void Tf_trd::tbtn_cancelClick()
{
    if (refusedWhileBusy())
        return;
    // The reload puts back what the table holds.
    askAndClearRow(QStringLiteral("現在カーソルがある行のデータの変更をキャンセルします。\nよろしいですか？"), {});
}

// --- Closing -----------------------------------------------------------------------

void Tf_trd::closeEvent(QCloseEvent *event)
{
    // Closing recalculates the ledger (and may ask about a balance): in the
    // middle of a quote update that waits for a page it waits for the update.
    if (isOpen() && appBusy()) {
        // Ignoring the event keeps the window open for now; closeLater takes over the request, so
        // the user's wish to close is not lost.
        event->ignore();
        closeLater(true);
        return;
    }
    RowListWindow::closeEvent(event);
}

void Tf_trd::formClose()
{
    // Written to the shared ini_ variables while the window still has its geometry.
    storeMdiGeometry(this, &ini_trd_left, &ini_trd_top, &ini_trd_width, &ini_trd_height);
    // Every close, also when nothing changed.
    recalculateLedger();
}
