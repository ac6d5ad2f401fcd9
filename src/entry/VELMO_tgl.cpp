/*
 * Shows the yearly gains as a plain row list keyed and ordered by year. The config describes the
 * table to the base window, the constructor attaches header and footer, and createFrame supplies
 * the rows; no toolbar command is added.
 */
#include "entry/VELMO_tgl.h"

#include "ui_VELMO_tgl.h"

#include "entry/VELMO_fr_tgl.h"
#include "widgets/list_window_parts.h"

Tf_tgl *f_tgl = nullptr;

namespace {
RowListConfig gainsConfig()
{
    RowListConfig c;
    c.pitch = 24;
    c.framePrefix = QStringLiteral("fr_tgl");
    c.table = QStringLiteral("TGL");
    c.keyColumns = {{QStringLiteral("TGLYEAR")}};
    c.orderBy = QStringLiteral("ORDER BY TGLYEAR");
    c.listQuery = &Tdm::qry_tgl;
    return c;
}
} // namespace

Tf_tgl::Tf_tgl(QWidget *parent) : RowListWindow(gainsConfig(), parent), ui(std::make_unique<Ui::Tf_tgl>())
{
    ui->setupUi(this);
    setHeader(ui->p_header);
    addFooter(this, ui->p_footer);
}

Tf_tgl::~Tf_tgl() = default;

RowFrame *Tf_tgl::createFrame(QWidget *parent)
{
    return new Tfr_tgl(parent);
}
