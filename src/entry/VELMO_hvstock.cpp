/*
 * Shows the stored holdings as a row list and lets the user recalculate them from a toolbar
 * button. The config names the table, keys, order and list query, and the constructor adds header,
 * footer and button. The button's handler commits the focused row, takes the rewrite guard, runs
 * the update and reloads.
 */
#include "entry/VELMO_hvstock.h"

#include "ui_VELMO_hvstock.h"

#include "core/msgbox.h"
#include "entry/VELMO_fr_hvstock.h"
#include "widgets/list_window_parts.h"
#include "entry/recalc_commands.h"
#include "entry/trd_rewrite_guard.h"
#include "widgets/busy_refusal.h"

Tf_hvstock *f_hvstock = nullptr;

namespace {
RowListConfig holdingsConfig()
{
    RowListConfig c;
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_hvstock");
    c.table = QStringLiteral("HVSTOCK");
    c.keyColumns = {{QStringLiteral("CRNCYCD")}, {QStringLiteral("BRANDCD")}};
    c.orderBy = QStringLiteral("ORDER BY CRNCYCD,BRANDCD");
    c.listQuery = &Tdm::qry_hvstock;
    return c;
}
} // namespace

Tf_hvstock::Tf_hvstock(QWidget *parent)
    : RowListWindow(holdingsConfig(), parent), ui(std::make_unique<Ui::Tf_hvstock>())
{
    ui->setupUi(this);
    setHeader(ui->p_header);
    addFooter(this, ui->p_footer);
    addToolButton(this, QStringLiteral("tbtn_upd_hvstock"), QStringLiteral("持ち株更新"),
                  [this] { tbtn_upd_hvstockClick(); });
}

Tf_hvstock::~Tf_hvstock() = default;

RowFrame *Tf_hvstock::createFrame(QWidget *parent)
{
    return new Tfr_hvstock(parent);
}

void Tf_hvstock::tbtn_upd_hvstockClick()
{
    if (refusedWhileBusy())
        return;
    if (!CommitRow())
        return;
    // The guard is a local, so it is held through the update, the reload and the message. A
    // cancelled or failed update returns here without reloading.
    TrdRewriteGuard guard;
    if (!guard.ok() || !runHoldingsUpdate())
        return;
    DispData();
    msgBox(QString::fromUtf8(kHoldingsUpdatedText));
}
