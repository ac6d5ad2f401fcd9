/*
 * Sets up the row-list window over the DVD table: the configuration names the key and order, and
 * createFrame() supplies the editor for each row.
 */
#include "entry/VELMO_dvd.h"

#include "ui_VELMO_dvd.h"

#include "entry/VELMO_fr_dvd.h"
#include "widgets/list_window_parts.h"

Tf_dvd *f_dvd = nullptr;

namespace {
RowListConfig dividendConfig()
{
    RowListConfig c;
    c.pitch = 44;
    c.framePrefix = QStringLiteral("fr_dvd");
    c.table = QStringLiteral("DVD");
    c.keyColumns = {{QStringLiteral("DLVRYDT")}, {QStringLiteral("CRNCYCD")}, {QStringLiteral("BRANDCD")}};
    c.orderBy = QStringLiteral("ORDER BY DLVRYDT,CRNCYCD,BRANDCD");
    c.listQuery = &Tdm::qry_dvd;
    c.setsLargeChange = true;
    // Rows are sorted by ascending DLVRYDT, so the end of the list holds the latest dates.
    c.startAtEnd = true;
    return c;
}
} // namespace

Tf_dvd::Tf_dvd(QWidget *parent) : RowListWindow(dividendConfig(), parent), ui(std::make_unique<Ui::Tf_dvd>())
{
    // setupUi() creates the header and footer handed over below, so it has to run first.
    ui->setupUi(this);
    setHeader(ui->p_header);
    addFooter(this, ui->p_footer);
}

Tf_dvd::~Tf_dvd() = default;

RowFrame *Tf_dvd::createFrame(QWidget *parent)
{
    return new Tfr_dvd(parent);
}
