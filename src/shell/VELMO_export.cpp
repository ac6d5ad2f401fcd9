/*
 * Exports the ticked tables, one CSV file per table, into a folder the user names. Each showing
 * puts the folder from the settings into the field, while the list and its ticks are built once in
 * the constructor. OK runs its checks in order, refusing while another operation is busy, asking
 * for consent and making the folder, before it writes a file. The dialog closes and remembers the
 * folder after a full success; otherwise it stays open for another try.
 */
#include "shell/VELMO_export.h"

#include "core/VELMO_dm.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "imports/table_csv.h"
#include "platform/file_system.h"
#include "ui_VELMO_export.h"
#include "widgets/busy_refusal.h"

#include <QDir>
#include <QFontDatabase>
#include <QShowEvent>

Tf_export *f_export = nullptr;

namespace {
// The table name, ":", and the label after blanks that align the labels.
const char *const kItems[] = {
    "TRD:       取引",     "HVSTOCK:   持ち株", "PRPTY:     資産",   "DVD:       配当",
    "STOCKCHNG: 株式変更", "TGL:       譲渡損益", "STOCKP:    株価",   "CFG:       環境設定",
    "SCRTYCO:   証券会社", "CRNCY:     通貨",   "TRDKIND:   取引種別", "TRDCHRG:   取引手数料",
    "BRAND:     銘柄",
};
} // namespace

Tf_export::Tf_export(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_export)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_export"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The blanks align the labels only in a fixed-pitch font.
    ui->clb_exporttbl->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const char *text : kItems) {
        auto *item = new QListWidgetItem(QString::fromUtf8(text), ui->clb_exporttbl);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item without a check state is drawn without a box, so the state is set even though it
        // is off.
        item->setCheckState(Qt::Unchecked);
    }
    connect(ui->bbtn_ok, &QPushButton::clicked, this, &Tf_export::bbtn_okClick);
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tf_export::~Tf_export() = default;

void Tf_export::showEvent(QShowEvent *event)
{
    // A window restored by the window system must not lose the folder typed so far.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void Tf_export::FormShow()
{
    ui->e_exportdir->setText(ini_dir_export);
}

void Tf_export::bbtn_okClick()
{
    if (refusedWhileBusy())
        return;
    QString folder = ui->e_exportdir->text();
    // File names are appended directly: "/data" has to become "/data/" to give "/data/TRD.CSV".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ui->e_exportdir->setText(folder);
    if (msgBox(QStringLiteral("選択されたデータのエクスポートを開始します。\nよろしいですか？")) != 1)
        return;

    QStringList tables;
    for (int i = 0; i < ui->clb_exporttbl->count(); ++i) {
        const QListWidgetItem *item = ui->clb_exporttbl->item(i);
        // The part before the colon is used as table name and file name alike, so "TRD:       取引"
        // gives TRD; an entry of kItems must begin with the exact table name.
        if (item->checkState() == Qt::Checked)
            tables << textBefore(item->text(), QStringLiteral(":"));
    }
    if (tables.isEmpty()) {
        msgBox(QStringLiteral("エクスポートするデータを選択してください。"));
        return;
    }
    // A new folder is made with its parents, as the backup does.
    if (!FileSystem::folderExists(folder) && !FileSystem::makeFolderPath(folder)) {
        msgBox(QStringLiteral("フォルダを作成できません！\n") + QDir::toNativeSeparators(folder));
        return;
    }

    // Adds up the results of the exports, where 0 stands for success.
    int sum = 0;
    {
        // The block ends the wait cursor before the closing message appears.
        const WaitCursorScope wait;
        for (const QString &table : tables) {
            // One failing table does not stop the others; its message has been shown.
            sum += exportTableCsv(dm->qry_tbl, dm->qry_wk, folder + table + QStringLiteral(".CSV"), table);
        }
    }

    if (sum != 0) {
        msgBox(QStringLiteral("エクスポートに失敗しました。"));
        return;
    }
    msgBox(QStringLiteral("エクスポートは終了しました。"));
    ini_dir_export = folder;
    accept();
}
