/*
 * Lets the user pick one of a field's fixed codes. The caller writes the field name into the
 * st_fldnm label before showing the dialog; showing it clears the result edits and refills the
 * grid from valueList(). OK and Enter both copy the current row into e_retcd and e_retnm and then
 * accept, so after Cancel the edits are still empty. lastRow_ carries the selection from one
 * showing to the next.
 */
#include "shell/VELMO_pick.h"

#include "ui_VELMO_pick.h"

#include <QKeyEvent>
#include <QShowEvent>

Tf_pick *f_pick = nullptr;

namespace {

struct PickValue {
    const char *value;
    const char *note;
};

// The field name must match exactly; any other name gives an empty list and so a grid without
// rows.
QList<PickValue> valueList(const QString &field)
{
    if (field == QStringLiteral("現金増減"))
        return {{"0", "増減なし"}, {"+", "増加"}, {"-", "減少"}};
    if (field == QStringLiteral("単位"))
        return {{"1", "金額"}, {"2", "％"}};
    return {};
}

} // namespace

Tf_pick::Tf_pick(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_pick)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_pick"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->sg_pick->setColumnWidth(0, 50);
    ui->sg_pick->setColumnWidth(1, 226);
    ui->sg_pick->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(ui->bbtn_ok, &QPushButton::clicked, this, [this] {
        bbtn_okClick();
        accept();
    });
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Row -1 means that no cell is current and must not overwrite the remembered row.
    connect(ui->sg_pick, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            lastRow_ = row;
    });
    // Enter anywhere in the window chooses the selected value.
    ui->sg_pick->installEventFilter(this);
    installEventFilter(this);
}

Tf_pick::~Tf_pick() = default;

QLabel *Tf_pick::st_fldnm() const
{
    return ui->st_fldnm;
}

QLineEdit *Tf_pick::e_retcd() const
{
    return ui->e_retcd;
}

QLineEdit *Tf_pick::e_retnm() const
{
    return ui->e_retnm;
}

void Tf_pick::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not reset the choice.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool Tf_pick::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bbtn_okClick();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

void Tf_pick::FormShow()
{
    ui->e_retcd->clear();
    ui->e_retnm->clear();
    const QList<PickValue> values = valueList(ui->st_fldnm->text());
    // Copied first, because changing the row count can move the current cell and with it lastRow_.
    // With row 2 remembered and a list of two values, qBound(0, 2, 1) selects row 1.
    const int keep = lastRow_;
    ui->sg_pick->setRowCount(values.size());
    for (int i = 0; i < values.size(); ++i) {
        ui->sg_pick->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(values[i].value)));
        ui->sg_pick->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(values[i].note)));
    }
    // The row chosen last time stays chosen, within the rows of this list.
    if (!values.isEmpty())
        ui->sg_pick->setCurrentCell(qBound(0, keep, int(values.size()) - 1), 0);
    ui->sg_pick->setFocus();
}

// Without a current row the edits keep the empty text that FormShow() gave them.
void Tf_pick::bbtn_okClick()
{
    const int row = ui->sg_pick->currentRow();
    if (row < 0)
        return;
    ui->e_retcd->setText(ui->sg_pick->item(row, 0)->text());
    ui->e_retnm->setText(ui->sg_pick->item(row, 1)->text());
}
