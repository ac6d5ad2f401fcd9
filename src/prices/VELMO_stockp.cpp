/*
 * Lists the prices of one date and currency for editing and starts the quote update into the
 * STOCKP table. The two filters feed the where clause, the context of blank rows and the decimals
 * of loaded rows. A change of either goes through e_trddtChange(), which asks the base class to
 * reload only when the date has its full length. The global f_stockp lets other windows use this
 * one's update.
 */
#include "prices/VELMO_stockp.h"

#include "ui_VELMO_stockp.h"

#include "core/VELMO_dm.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/sql.h"
#include "prices/VELMO_fr_stockp.h"
#include "prices/list_update.h"
#include "prices/price_rows.h"
#include "widgets/list_window_parts.h"
#include "widgets/master_combos.h"

Tf_stockp *f_stockp = nullptr;

namespace {
RowListConfig stockpConfig()
{
    RowListConfig c;
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_stockp");
    c.table = QStringLiteral("STOCKP");
    c.keyColumns = {{QStringLiteral("TRDDT")}, {QStringLiteral("CRNCYCD")}, {QStringLiteral("BRANDCD")}};
    // Date and currency are fixed by the filter, so the brand code alone orders the page without
    // ties.
    c.orderBy = QStringLiteral("ORDER BY BRANDCD");
    c.listQuery = &Tdm::qry_stockp;
    c.setsLargeChange = true;
    return c;
}
} // namespace

Tf_stockp::Tf_stockp(QWidget *parent) : RowListWindow(stockpConfig(), parent), ui_(std::make_unique<Ui::Tf_stockp>())
{
    setObjectName(QStringLiteral("f_stockp"));
    ui_->setupUi(this);
    setHeader(ui_->p_header);
    addFooter(this, ui_->p_footer);
    addToolButton(this, QStringLiteral("tbtn_stockp_inetupd"), QStringLiteral("株価／為替レートインターネット更新"),
                  [this] { tbtn_stockp_inetupdClick(); });
    ui_->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    // Either filter changed (also a date completed on leaving it).
    connect(ui_->e_trddt, &QLineEdit::textChanged, this, &Tf_stockp::e_trddtChange);
    connect(ui_->cb_crncycd, &MasterCombo::userChanged, this, &Tf_stockp::e_trddtChange);
    resize(640, 480);
}

Tf_stockp::~Tf_stockp()
{
    // A plain pointer does not clear itself, and Tf_ptflo tests it for null before starting an
    // update.
    if (f_stockp == this)
        f_stockp = nullptr;
}

Tfr_stockp *Tf_stockp::frame(int slot) const
{
    return static_cast<Tfr_stockp *>(frameAt(slot));
}

RowFrame *Tf_stockp::createFrame(QWidget *parent)
{
    // Tfr_stockp reads this list by position: 0 is the date, 1 the currency. The lambda takes both
    // from the filters at each call.
    return new Tfr_stockp([this] { return QStringList{date(), currency()}; }, parent);
}

QString Tf_stockp::date() const
{
    return ui_->e_trddt->text();
}

QString Tf_stockp::currency() const
{
    return ui_->cb_crncycd->code();
}

// --- Page --------------------------------------------------------------------

QString Tf_stockp::whereClause() const
{
    // An incomplete filter lists nothing: TRDDT=NULL matches no row.
    return QStringLiteral(" WHERE TRDDT=") + sqlStr(date()) + QStringLiteral(" AND CRNCYCD=") + sqlStr(currency());
}

void Tf_stockp::prepareBlank(RowFrame *f)
{
    static_cast<Tfr_stockp *>(f)->setBlankContext();
}

void Tf_stockp::afterLoad(RowFrame *f)
{
    // The filter currency applies to all loaded rows, because whereClause() admits no other.
    static_cast<Tfr_stockp *>(f)->setRowDecimals(priceDecimals(currency()));
}

// --- Filters -----------------------------------------------------------------

void Tf_stockp::setFilterDefaults()
{
    // setText() emits textChanged when the text differs, so e_trddtChange() can already run here,
    // before the currency is set.
    ui_->e_trddt->setText(todayText());
    setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui_->cb_crncycd);
}

void Tf_stockp::afterShow()
{
    ui_->e_trddt->setFocus(Qt::OtherFocusReason);
}

// Only the length is tested: at seven characters nothing happens, and the eighth triggers the
// reload. Whether the text is a date is left to filterExit().
void Tf_stockp::e_trddtChange()
{
    // A date still being typed reloads nothing, also not on a currency change.
    if (date().size() == 8)
        filterChanged();
}

bool Tf_stockp::filterExit(QWidget *filter)
{
    // Completing the date may change its text, which reloads the page through textChanged.
    if (filter == ui_->e_trddt)
        return ui_->e_trddt->completeDate();
    if (filter == ui_->cb_crncycd && !ui_->cb_crncycd->complete()) {
        msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
        return false;
    }
    return true;
}

QWidget *Tf_stockp::filterEnterTarget(QWidget *filter) const
{
    // Enter swaps between the two filters as long as the one being left is filled; an empty one
    // names no target.
    if (filter == ui_->e_trddt)
        return isFilled(filter) ? ui_->cb_crncycd : nullptr;
    if (filter == ui_->cb_crncycd)
        return isFilled(filter) ? ui_->e_trddt : nullptr;
    return nullptr;
}

// --- Update ------------------------------------------------------------------

void Tf_stockp::tbtn_stockp_inetupdClick()
{
    // The empty currency code asks for all quotes, whatever the filter shows, whereas the watch
    // list passes its own currency.
    runQuoteUpdateFrom(this, [this] { UpdatePricesFromInternet(QuoteTable::STOCKP, QString()); });
}
