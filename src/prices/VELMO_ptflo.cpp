/*
 * Shows the watched brands of one currency and refreshes their quotes by button or timer. The base
 * class drives paging and calls the overrides here for the filter, blank rows and loaded rows.
 * Button and timer meet in one update routine, which borrows the fetching code of the price window
 * f_stockp. That fetch keeps the event loop running, so updating_ marks the time in which ticks,
 * timer restarts and closing must hold back. The timer is stopped before work starts and is
 * started again through restartTimer().
 */
#include "prices/VELMO_ptflo.h"

#include "ui_VELMO_fr_ptflo.h"
#include "ui_VELMO_ptflo.h"

#include "core/VELMO_dm.h"
#include "core/busy.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "core/sql.h"
#include "core/timer_interval.h"
#include "prices/VELMO_fr_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "prices/list_update.h"
#include "prices/price_rows.h"
#include "prices/watch_list_rules.h"
#include "widgets/list_window_parts.h"
#include "widgets/master_combos.h"
#include "widgets/mdi_geometry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

QPointer<Tf_ptflo> f_ptflo;

namespace {
RowListConfig ptfloConfig()
{
    RowListConfig c;
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_ptflo");
    c.table = QStringLiteral("PTFLO");
    c.keyColumns = {{QStringLiteral("CRNCYCD")}, {QStringLiteral("BRANDCD")}};
    // The brand code settles the order of rows whose list position is equal.
    c.orderBy = QStringLiteral("ORDER BY SORTORD,BRANDCD");
    c.listQuery = &Tdm::qry_ptflo;
    c.setsLargeChange = true;
    c.mdiChild = true;
    return c;
}
} // namespace

Tf_ptflo::Tf_ptflo(QWidget *parent) : RowListWindow(ptfloConfig(), parent), ui_(std::make_unique<Ui::Tf_ptflo>())
{
    setObjectName(QStringLiteral("f_ptflo"));
    ui_->setupUi(this);
    setHeader(ui_->p_header);
    addFooter(this, ui_->p_footer);

    addToolButton(this, QStringLiteral("tbtn_ptflo_inetupd"), QStringLiteral("株価／為替レートインターネット更新"),
                  [this] { tbtn_ptflo_inetupdClick(); });
    QToolBar *bar = toolBar();
    bar->addSeparator();
    chk_ptfloautoupdf = new QCheckBox(QStringLiteral("自動更新"), bar);
    chk_ptfloautoupdf->setObjectName(QStringLiteral("chk_ptfloautoupdf"));
    bar->addWidget(chk_ptfloautoupdf);
    e_ptfloautoupdtm = new QLineEdit(bar);
    e_ptfloautoupdtm->setObjectName(QStringLiteral("e_ptfloautoupdtm"));
    e_ptfloautoupdtm->setFixedWidth(32);
    e_ptfloautoupdtm->setAlignment(Qt::AlignRight);
    bar->addWidget(e_ptfloautoupdtm);
    bar->addWidget(new QLabel(QStringLiteral(" 分単位"), bar));
    // clicked and textEdited come from the user only, so afterShow() can set both controls without
    // running these handlers and rewriting the settings.
    connect(chk_ptfloautoupdf, &QCheckBox::clicked, this, &Tf_ptflo::chk_ptfloautoupdfClick);
    connect(e_ptfloautoupdtm, &QLineEdit::textEdited, this, &Tf_ptflo::e_ptfloautoupdtmChange);

    tm_ptflo = new QTimer(this);
    tm_ptflo->setObjectName(QStringLiteral("tm_ptflo"));
    tm_ptflo->setSingleShot(false);
    connect(tm_ptflo, &QTimer::timeout, this, &Tf_ptflo::tm_ptfloTimer);

    ui_->cb_crncycd->setFiller([](QComboBox *combo) { fillCombo(dm->qry_ptflo_wk, QStringLiteral("CRNCY"), combo); });
    connect(ui_->cb_crncycd, &MasterCombo::userChanged, this, &RowListWindow::filterChanged); // cb_crncycdChange
    resize(800, 480);
}

Tf_ptflo::~Tf_ptflo()
{
    // The test leaves the pointer alone when it already refers to another window.
    if (f_ptflo == this)
        f_ptflo = nullptr;
}

Tfr_ptflo *Tf_ptflo::frame(int slot) const
{
    // The cast holds because createFrame() makes no other row type. A slot without a row stays
    // null, which afterPage() checks for.
    return static_cast<Tfr_ptflo *>(frameAt(slot));
}

RowFrame *Tf_ptflo::createFrame(QWidget *parent)
{
    // The row gets a function, so it asks for the currency when it needs it and follows a later
    // change of the filter.
    return new Tfr_ptflo([this] { return currency(); }, parent);
}

QString Tf_ptflo::currency() const
{
    return ui_->cb_crncycd->code();
}

// --- Page --------------------------------------------------------------------

bool Tf_ptflo::filterComplete() const
{
    return !currency().isEmpty();
}

QString Tf_ptflo::whereClause() const
{
    return QStringLiteral(" WHERE CRNCYCD=") + sqlStr(currency());
}

void Tf_ptflo::prepareBlank(RowFrame *f)
{
    static_cast<Tfr_ptflo *>(f)->setBlankContext();
}

void Tf_ptflo::afterLoad(RowFrame *f)
{
    SetRowDecimals(static_cast<Tfr_ptflo *>(f));
}

void Tf_ptflo::SetRowDecimals(Tfr_ptflo *f)
{
    // One currency decides for the whole page, since whereClause() lists rows of that currency
    // only.
    f->setRowDecimals(priceDecimals(currency()));
}

void Tf_ptflo::afterPage()
{
    // The stamps cover the rows shown.
    QString stock = noStamp();
    // Stock rows and the rate row are tracked apart, as each kind has its own label. A kind
    // without a stored row on the page keeps noStamp() for its label.
    QString rate = noStamp();
    for (int i = 0; i < kMaxFrames; ++i) {
        Tfr_ptflo *f = frame(i);
        if (!f || !f->isStored())
            continue;
        raiseStamp(f->isRateRow() ? rate : stock, f->quoteStamp());
    }
    ui_->l_trddttm_stock->setText(stampLabel(stock));
    ui_->l_trddttm_exchng->setText(stampLabel(rate));
}

// --- Filters and opening -----------------------------------------------------

void Tf_ptflo::setFilterDefaults()
{
    setComboFirst(dm->qry_ptflo_wk, QStringLiteral("CRNCY"), ui_->cb_crncycd);
}

void Tf_ptflo::afterShow()
{
    // Box and interval are both set before restartTimer(), which reads them to decide whether the
    // timer runs.
    chk_ptfloautoupdf->setChecked(ini_ptflo_autoupdf == QLatin1String("1"));
    e_ptfloautoupdtm->setText(QString::number(ini_ptflo_autoupdtm));
    tm_ptflo->stop();
    // The setting counts minutes and 60000 is the milliseconds in one: a stored 5 stands for
    // 300000 ms.
    tm_ptflo->setInterval(timerIntervalMs(ini_ptflo_autoupdtm, 60000));
    restartTimer();
    ui_->cb_crncycd->setFocus(Qt::OtherFocusReason);
}

bool Tf_ptflo::filterExit(QWidget *filter)
{
    // A filter other than the currency passes unchecked. For the currency, completion runs first
    // and the message appears only if it fails.
    if (filter == ui_->cb_crncycd
        && !completeComboText(dm->qry_ptflo_wk, QStringLiteral("CRNCY"), ui_->cb_crncycd)) {
        msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
        return false;
    }
    return true;
}

// --- Update and auto-update ----------------------------------------------------

void Tf_ptflo::restartTimer()
{
    // A timer of interval 0 would fire at once and for ever: it stays off.
    if (chk_ptfloautoupdf->isChecked() && tm_ptflo->interval() > 0 && !updating_ && !closePending())
        tm_ptflo->start();
    else
        tm_ptflo->stop();
}

void Tf_ptflo::tbtn_ptflo_inetupdClick()
{
    // Refused with a beep while busy, also while this window's own update runs.
    runQuoteUpdateFrom(this, [this] {
        // The price window owns the HTTP client. Without it the callback ends here, but
        // restartTimer() below still runs.
        if (!f_stockp)
            return;
        // Set before the fetch, because events handled during it reach closeEvent(),
        // tm_ptfloTimer() and restartTimer(), which all read this flag.
        updating_ = true;
        tm_ptflo->stop();
        // The update keeps the event loop running while it waits for a page;
        // closing this window meanwhile waits for it (closeEvent).
        f_stockp->UpdatePricesFromInternet(QuoteTable::PTFLO, currency());
        // Must be cleared before restartTimer(), which otherwise leaves the timer stopped.
        updating_ = false;
    });
    // Outside the callback on purpose: after a refusal the callback has not run, yet a tick has
    // already stopped the timer. A click refused during this window's own update finds updating_
    // still set and leaves it stopped.
    restartTimer();
}

void Tf_ptflo::chk_ptfloautoupdfClick()
{
    ini_ptflo_autoupdf = chk_ptfloautoupdf->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    restartTimer();
}

void Tf_ptflo::e_ptfloautoupdtmChange()
{
    bool ok = false;
    // Text that is no number, also an empty field, is stored as 0, while "-3" is stored as -3.
    // Either way the method returns early and the timer keeps its former interval.
    const int minutes = e_ptfloautoupdtm->text().toInt(&ok);
    ini_ptflo_autoupdtm = ok ? minutes : 0;
    // Only a positive interval is applied; the setting keeps what was typed.
    if (ini_ptflo_autoupdtm <= 0)
        return;
    // This runs on each edit, so typing "15" applies 1 minute and then 15, with the countdown
    // starting afresh both times.
    tm_ptflo->stop();
    tm_ptflo->setInterval(timerIntervalMs(ini_ptflo_autoupdtm, 60000));
    restartTimer();
}

void Tf_ptflo::tm_ptfloTimer()
{
    // Stopped first so that no further tick arrives while this one waits for a box or updates.
    tm_ptflo->stop();
    // Under a message box or question the code that showed it still holds its
    // rows: the tick waits for it to close and then runs once.
    if (msgBoxShowing()) {
        // The window may be deleted before the box closes, hence the guarded pointer; a window
        // that is no longer open drops the tick.
        whenBoxesClosed([self = QPointer<Tf_ptflo>(this)] {
            if (self && self->isOpen())
                self->tm_ptfloTimer();
        });
        return;
    }
    // Busy with an update or an import: this interval is skipped.
    if (appBusy() || updating_) {
        restartTimer();
        return;
    }
    tbtn_ptflo_inetupdClick();
}

// --- Closing -----------------------------------------------------------------

void Tf_ptflo::closeEvent(QCloseEvent *event)
{
    // The update returns into this window: it closes once the update is over.
    if (updating_) {
        // Refuses this close event and leaves a later one pending; destroying the window now would
        // let the running update return into a deleted object.
        event->ignore();
        closeLater(true);
        return;
    }
    RowListWindow::closeEvent(event);
}

void Tf_ptflo::formClose()
{
    // The timer lives as long as the window object, so a closed window would otherwise go on
    // fetching.
    tm_ptflo->stop();
    storeMdiGeometry(this, &ini_ptflo_left, &ini_ptflo_top, &ini_ptflo_width, &ini_ptflo_height);
}
