/*
 * Shows the settings globals in a dialog and takes them back on OK. Each showing reloads the
 * fields from the globals, so what was typed before a cancel is dropped the next time. OK copies
 * the fields to the globals first and then calls storeCfgRow, which builds its SQL from the
 * globals and not from the dialog. It can therefore also be called without the dialog, but needs
 * the data module to be there.
 */
#include "shell/VELMO_cfg.h"

#include "core/VELMO_dm.h"
#include "widgets/cp932_validator.h"
#include "core/formats.h"
#include "core/number_text.h"
#include "widgets/numeric_edit.h"
#include "core/settings.h"
#include "core/sql.h"
#include "ui_VELMO_cfg.h"

#include <QLineEdit>
#include <QShowEvent>

#include <cmath>

Tf_cfg *f_cfg = nullptr;

namespace {

void loadNumber(TNumericEdit *edit, double value)
{
    edit->SetText(numText(value));
}

double numberIn(const TNumericEdit *edit)
{
    return edit->Value();
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Tf_cfg::Tf_cfg(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_cfg)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_cfg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Thousands separators, no decimals shown; the value keeps its decimals.
    for (TNumericEdit *edit : {ui->ne_capital, ui->ne_cttitrate, ui->ne_cttptrate, ui->ne_cttitrateo,
                               ui->ne_cttptrateo, ui->ne_dvditrate, ui->ne_dvdptrate, ui->ne_dvditrateo,
                               ui->ne_dvdptrateo, ui->ne_bkupnum}) {
        edit->SetComma(true);
        edit->SetDecimalPlace(0);
        limitBytes(edit, edit == ui->ne_capital ? 15 : 2);
    }
    // A path is typed directly, without the composition of an input method.
    ui->e_bkupdir->setAttribute(Qt::WA_InputMethodEnabled, false);

    // The first tab only once: later showings open where the user left off.
    ui->pc_cfg->setCurrentWidget(ui->ts_trd);

    connect(ui->bbtn_ok, &QPushButton::clicked, this, &Tf_cfg::bbtn_okClick);
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tf_cfg::~Tf_cfg() = default;

void Tf_cfg::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reloading then would throw away what the user has typed.
    if (!event->spontaneous()) {
        FormShow();
        focusFirstField();
    }
    QDialog::showEvent(event);
}

void Tf_cfg::focusFirstField()
{
    // Without a field focused the first keystroke would go to the tab bar.
    QWidget *page = ui->pc_cfg->currentWidget();
    // The focus chain is a ring that runs through the whole window. The walk ends when it is back
    // at the page, and the ancestor test passes over widgets of the other tabs and the dialog's
    // buttons. If no widget qualifies, the focus stays where it was.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Tf_cfg::FormShow()
{
    loadNumber(ui->ne_capital, cfg_capital);
    // Any value other than "1", an empty one included, selects the second button, and OK then
    // stores it as "2". The dividend choice below works the same way.
    if (cfg_sellord == QLatin1String("1"))
        ui->rb_fifo->setChecked(true);
    else
        ui->rb_sel->setChecked(true);
    ui->chk_overtrdf->setChecked(cfg_overtrdf == QLatin1String("1"));
    ui->chk_importoverf->setChecked(ini_import_overf == QLatin1String("1"));
    loadNumber(ui->ne_cttitrate, cfg_cttitrate);
    loadNumber(ui->ne_cttptrate, cfg_cttptrate);
    loadNumber(ui->ne_cttitrateo, cfg_cttitrateo);
    loadNumber(ui->ne_cttptrateo, cfg_cttptrateo);
    loadNumber(ui->ne_dvditrate, cfg_dvditrate);
    loadNumber(ui->ne_dvdptrate, cfg_dvdptrate);
    loadNumber(ui->ne_dvditrateo, cfg_dvditrateo);
    loadNumber(ui->ne_dvdptrateo, cfg_dvdptrateo);
    if (cfg_dvdtcd == QLatin1String("1"))
        ui->rb_dvdtotal->setChecked(true);
    else
        ui->rb_dvdwht->setChecked(true);
    ui->chk_logf->setChecked(cfg_logf == QLatin1String("1"));
    ui->chk_stockpstartf->setChecked(ini_stockp_startf == QLatin1String("1"));
    ui->e_bkupdir->setText(cfg_bkupdir);
    ui->ne_bkupnum->SetText(QString::number(cfg_bkupnum));
    ui->chk_bkupquitf->setChecked(cfg_bkupquitf == QLatin1String("1"));
}

void Tf_cfg::bbtn_okClick()
{
    cfg_capital = numberIn(ui->ne_capital);
    cfg_sellord = ui->rb_fifo->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    cfg_overtrdf = flag(ui->chk_overtrdf->isChecked());
    ini_import_overf = flag(ui->chk_importoverf->isChecked());
    cfg_cttitrate = numberIn(ui->ne_cttitrate);
    cfg_cttptrate = numberIn(ui->ne_cttptrate);
    cfg_cttitrateo = numberIn(ui->ne_cttitrateo);
    cfg_cttptrateo = numberIn(ui->ne_cttptrateo);
    cfg_dvditrate = numberIn(ui->ne_dvditrate);
    cfg_dvdptrate = numberIn(ui->ne_dvdptrate);
    cfg_dvditrateo = numberIn(ui->ne_dvditrateo);
    cfg_dvdptrateo = numberIn(ui->ne_dvdptrateo);
    cfg_dvdtcd = ui->rb_dvdtotal->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    cfg_logf = flag(ui->chk_logf->isChecked());
    ini_stockp_startf = flag(ui->chk_stockpstartf->isChecked());
    cfg_bkupdir = ui->e_bkupdir->text();
    // Decimals are cut off, not rounded: 3.7 becomes 3.
    cfg_bkupnum = static_cast<int>(std::trunc(numberIn(ui->ne_bkupnum)));
    cfg_bkupquitf = flag(ui->chk_bkupquitf->isChecked());

    // A failed write has shown its message; the new values stay in memory
    // for the rest of the run and the dialog closes as usual.
    storeCfgRow();
    accept();
}

// Builds one list of column names and SQL literals and uses it for both statements, so that UPDATE
// and INSERT cannot differ in their columns. A failed UPDATE returns at once and does not go on to
// the INSERT.
bool storeCfgRow()
{
    QList<QPair<QString, QString>> columns = {{QStringLiteral("SETDT"), sqlStr(todayText())}};
    for (const CfgColumn &c : cfgColumns()) {
        // The first pointer that is set decides the kind of literal: number, then text, then
        // integer. The integer is read without a test, so an entry of cfgColumns must have at
        // least one of the three.
        const QString literal =
            c.number ? numText(*c.number) : c.text ? sqlStr(*c.text) : QString::number(*c.integer);
        columns.append({QLatin1String(c.name), literal});
    }
    QStringList sets, names, values;
    for (const auto &c : columns) {
        // Texts were already quoted by sqlStr, so the parts are joined as they are: the pair A and
        // 5 adds "A=5" to the UPDATE, and "A" and "5" to the two lists of the INSERT.
        sets << c.first + QLatin1Char('=') + c.second;
        names << c.first;
        values << c.second;
    }
    // No WHERE: the table holds the one settings row.
    if (!execSql(dm->qry_tbl, QStringLiteral("UPDATE CFG SET ") + sets.join(QLatin1Char(','))))
        return false;
    if (dm->qry_tbl.rowsAffected() > 0)
        return true;
    // An empty table would silently keep nothing: the row is made instead.
    return execSql(dm->qry_tbl, QStringLiteral("INSERT INTO CFG (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                    + values.join(QLatin1Char(',')) + QLatin1Char(')'));
}
