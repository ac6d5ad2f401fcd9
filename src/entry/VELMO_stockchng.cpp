/*
 * Lists the registered stock changes, one per row, and applies the due ones from a toolbar button.
 * The constructor builds the list from the config and adds header, footer and button. The handler
 * passes through the busy check, the row commit and the rewrite guard in that order; each can end
 * it before a trade is touched.
 */
#include "entry/VELMO_stockchng.h"

#include "ui_VELMO_stockchng.h"

#include "core/msgbox.h"
#include "entry/VELMO_fr_stockchng.h"
#include "widgets/list_window_parts.h"
#include "entry/recalc_commands.h"
#include "entry/trd_rewrite_guard.h"
#include "widgets/busy_refusal.h"

#include <QToolBar>

Tf_stockchng *f_stockchng = nullptr;

namespace {
RowListConfig stockChangeConfig()
{
    RowListConfig c;
    c.pitch = 64;
    c.framePrefix = QStringLiteral("fr_stockchng");
    c.table = QStringLiteral("STOCKCHNG");
    // All five columns identify a row, so one brand can have two changes on the same day if their
    // kinds differ.
    c.keyColumns = {{QStringLiteral("BASEDT")}, {QStringLiteral("CHNGDT")}, {QStringLiteral("CHNGKINDCD")},
                    {QStringLiteral("CRNCYCD")}, {QStringLiteral("BRANDCD")}};
    c.orderBy = QStringLiteral("ORDER BY BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD");
    c.listQuery = &Tdm::qry_stockchng;
    c.startAtEnd = true;
    return c;
}
} // namespace

Tf_stockchng::Tf_stockchng(QWidget *parent)
    : RowListWindow(stockChangeConfig(), parent), ui(std::make_unique<Ui::Tf_stockchng>())
{
    ui->setupUi(this);
    setHeader(ui->p_header);
    addFooter(this, ui->p_footer);
    addToolButton(this, QStringLiteral("tbtn_upd_stockchng"), QStringLiteral("株式変更更新"),
                  [this] { tbtn_upd_stockchngClick(); });
    // The button is looked up by object name, and the null test lets the window open without it.
    if (auto *del = toolBar()->findChild<QWidget *>(QStringLiteral("tbtn_del")))
        del->setCursor(Qt::PointingHandCursor);
}

Tf_stockchng::~Tf_stockchng() = default;

RowFrame *Tf_stockchng::createFrame(QWidget *parent)
{
    return new Tfr_stockchng(parent);
}

void Tf_stockchng::tbtn_upd_stockchngClick()
{
    if (refusedWhileBusy())
        return;
    // The focused row is stored first, so the application sees it and the
    // reload afterwards discards no edit.
    if (!CommitRow())
        return;
    TrdRewriteGuard guard;
    if (!guard.ok())
        return;
    // Filled by the application and used only for the closing message, after the reload.
    int count = 0;
    if (!runStockChangeApplication(&count))
        return;
    DispData();
    msgBox(stockChangeResultText(count));
}
