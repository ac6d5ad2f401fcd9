/*
 * Lists the TRD rows numbered 0 in a row-list window and adds a button that recalculates the
 * running balances. The configuration gives the base class its table, key and order, while
 * createFrame() and whereClause() supply the row editor and the filter.
 */
#include "entry/VELMO_cashblnc.h"

#include "ui_VELMO_cashblnc.h"

#include "core/msgbox.h"
#include "entry/VELMO_fr_cashblnc.h"
#include "widgets/list_window_parts.h"
#include "entry/recalc_commands.h"
#include "entry/trd_rewrite_guard.h"
#include "widgets/busy_refusal.h"

Tf_cashblnc *f_cashblnc = nullptr;

namespace {
RowListConfig cashBalanceConfig()
{
    RowListConfig c;
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_cashblnc");
    c.table = QStringLiteral("TRD");
    c.keyColumns = {{QStringLiteral("SCRTYCOCD")}, {QStringLiteral("CRNCYCD")}, {QStringLiteral("TRDDT")},
                    {QStringLiteral("TRDCNT"), true}};
    c.orderBy = QStringLiteral("ORDER BY SCRTYCOCD,TRDDT,CRNCYCD,TRDCNT");
    c.listQuery = &Tdm::qry_cashblnc;
    return c;
}
} // namespace

Tf_cashblnc::Tf_cashblnc(QWidget *parent)
    : RowListWindow(cashBalanceConfig(), parent), ui(std::make_unique<Ui::Tf_cashblnc>())
{
    ui->setupUi(this);
    setHeader(ui->p_header);
    addFooter(this, ui->p_footer);
    addToolButton(this, QStringLiteral("tbtn_upd_cashblnc"), QStringLiteral("残高更新"),
                  [this] { tbtn_upd_cashblncClick(); });
}

Tf_cashblnc::~Tf_cashblnc() = default;

RowFrame *Tf_cashblnc::createFrame(QWidget *parent)
{
    return new Tfr_cashblnc(parent);
}

QString Tf_cashblnc::whereClause() const
{
    // The row frame writes kCashBalanceTradeNumber into TRDCNT; this literal must match it, or
    // saved rows would drop out of the list.
    return QStringLiteral(" WHERE TRDCNT=0");
}

void Tf_cashblnc::tbtn_upd_cashblncClick()
{
    if (refusedWhileBusy())
        return;
    // The row being edited is committed before the recalculation starts; if that is refused,
    // nothing is recalculated.
    if (!CommitRow())
        return;
    // The guard stays in scope until the function returns, so it also spans the reload and the
    // message.
    TrdRewriteGuard guard;
    if (!guard.ok() || !runCashBalanceUpdate())
        return;
    DispData();
    msgBox(QString::fromUtf8(kCashBalanceUpdatedText));
}
