/*
 * Lets the user pick a tax year and hands it to calcTaxReturn together with a form filler. The OK
 * button runs it with print on; the asset window calls CalcFitr directly with print off, without
 * showing this dialog.
 */
#include "reports/VELMO_fitr.h"

#include "core/VELMO_dm.h"
#include "core/clock.h"
#include "core/sql.h"
#include "engine/tax_return.h"
#include "reports/tax_forms.h"
#include "ui_VELMO_fitr.h"
#include "widgets/busy_refusal.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

Tf_fitr *f_fitr = nullptr;

Tf_fitr::Tf_fitr(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_fitr)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_fitr"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(ui->cb_fitryear, &DropDownCombo::dropDown, this, &Tf_fitr::cb_fitryearDropDown);
    connect(ui->bbtn_ok, &QPushButton::clicked, this, &Tf_fitr::bbtn_okClick);
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui::Tf_fitr to delete it, and the header
// only declares that class.
Tf_fitr::~Tf_fitr() = default;

void Tf_fitr::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // resetting then would lose the chosen year.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void Tf_fitr::FormShow()
{
    // Proposes the year before the current one: opened in 2025, it shows 2024.
    ui->cb_fitryear->setEditText(QString::number(currentDateTime().date().year() - 1));
    ui->cb_fitryear->setFocus();
}

void Tf_fitr::cb_fitryearDropDown()
{
    // Refilling replaces the edit text: keep what was typed.
    const QString typed = ui->cb_fitryear->currentText();
    const QSignalBlocker block(ui->cb_fitryear);
    ui->cb_fitryear->clear();
    Query &q = dm->qry_wk;
    openSql(q, QStringLiteral("SELECT MIN(TRDDT) MIN_TRDDT FROM TRD"));
    const QString first = q.eof() ? QString() : q.fieldByName(QStringLiteral("MIN_TRDDT")).asString();
    if (!first.isEmpty()) {
        bool ok = false;
        // A first trade date of "20190104" gives 2019, and the list runs from there through the
        // current year; four characters that are no number start it at 2000.
        int from = first.left(4).toInt(&ok);
        if (!ok)
            from = 2000;
        const int to = currentDateTime().date().year();
        for (int y = from; y <= to; ++y)
            ui->cb_fitryear->addItem(QString::number(y));
    }
    ui->cb_fitryear->setEditText(typed);
}

void Tf_fitr::bbtn_okClick()
{
    if (refusedWhileBusy())
        return;
    const QString year = ui->cb_fitryear->currentText();
    // Runs before the year is checked, since the message for a bad year comes out of this call.
    CalcFitr(year, true);
    // A text that is not a year stays for correction (its message has been shown).
    if (isValidTaxYear(year))
        accept();
    else
        ui->cb_fitryear->setFocus();
}

void Tf_fitr::CalcFitr(const QString &year, bool print)
{
    TaxFormFiller forms;
    calcTaxReturn(year, print, forms);
}
