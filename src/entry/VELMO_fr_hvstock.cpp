/*
 * Edits one holding row and supplies what RowFrame asks about it: whether it is touched, complete
 * or has its key, and where Enter goes. With foreign trades off the currency combo is disabled, so
 * fillEmptyCurrency provides the code both when the brand gets the focus and when the brand combo
 * asks for a currency. Saving adds today's date to the column values of the base class.
 */
#include "entry/VELMO_fr_hvstock.h"

#include "ui_VELMO_fr_hvstock.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "widgets/numeric_edit.h"
#include "widgets/master_combos.h"

#include <QEvent>

Tfr_hvstock::Tfr_hvstock(QWidget *parent)
    : RowFrame(parent), ui(std::make_unique<Ui::Tfr_hvstock>()), overseas_(cfg_overtrdf != QLatin1String("0"))
{
    ui->setupUi(this);
    ui->cb_crncycd->setTable(QStringLiteral("CRNCY"));
    ui->cb_crncycd->setEnabled(overseas_);
    // The currency is filled before it is read, otherwise the brand combo could be given an empty
    // code while the currency combo is disabled.
    ui->cb_brandcd->setCurrencySource([this] {
        fillEmptyCurrency();
        return ui->cb_crncycd->code();
    });
    ui->ne_rststocks->SetComma(true);
    ui->ne_getunitp->SetComma(true);
    ui->ne_getunitp->SetDecimalPlace(2);
    ui->cb_brandcd->installEventFilter(this);
    // The name comes from the first brand of that code, whatever its currency.
    auto withName = [](const QString &brand) {
        // Code 1234 with a name found shows as 1234:name, and without one as plain 1234.
        const QString name = lookupValue(dm->qry_wk, QStringLiteral("BRAND"), QStringLiteral("BRANDCD"), brand,
                                         QStringLiteral("BRANDNM"));
        return name.isEmpty() ? brand : brand + QLatin1Char(':') + name;
    };
    // Shares and unit cost keep every decimal, not only those shown.
    setColumns({
        {"CRNCYCD", ui->cb_crncycd, Kind::Code, Key},
        {"BRANDCD", ui->cb_brandcd, Kind::BareCode, Key, withName},
        {"RSTSTOCKS", ui->ne_rststocks, Kind::TypedAmount},
        {"GETUNITP", ui->ne_getunitp, Kind::TypedAmount},
    });
}

Tfr_hvstock::~Tfr_hvstock() = default;

bool Tfr_hvstock::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the brand fills an empty currency when foreign trades are off.
    if (watched == ui->cb_brandcd && event->type() == QEvent::FocusIn)
        fillEmptyCurrency();
    // The event is passed on, so the combo still handles its own focus.
    return RowFrame::eventFilter(watched, event);
}

void Tfr_hvstock::fillEmptyCurrency()
{
    if (!overseas_ && !isFilled(ui->cb_crncycd))
        setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
}

bool Tfr_hvstock::isTouched() const
{
    // The currency is left out because fillEmptyCurrency can set it without typing, and merely
    // entering a blank row must not count as touching it.
    return isFilled(ui->cb_brandcd) || isFilled(ui->ne_rststocks) || isFilled(ui->ne_getunitp);
}

bool Tfr_hvstock::hasRequired() const
{
    return hasKey() && isFilled(ui->ne_rststocks) && isFilled(ui->ne_getunitp);
}

bool Tfr_hvstock::hasKey() const
{
    // Currency and brand identify the row. hasRequired asks for the shares and the unit cost on
    // top.
    return isFilled(ui->cb_crncycd) && isFilled(ui->cb_brandcd);
}

QWidget *Tfr_hvstock::firstField() const
{
    return ui->cb_brandcd;
}

QWidget *Tfr_hvstock::lastField() const
{
    return ui->ne_getunitp;
}

QWidget *Tfr_hvstock::enterTarget(QWidget *field) const
{
    if (!isFilled(field))
        return nullptr;
    if (field == ui->cb_crncycd)
        return ui->cb_brandcd;
    if (field == ui->cb_brandcd)
        return ui->ne_rststocks;
    if (field == ui->ne_rststocks)
        return ui->ne_getunitp;
    return nullptr;
}

bool Tfr_hvstock::fieldExit(QWidget *field)
{
    if (field == ui->cb_crncycd && !ui->cb_crncycd->complete()) {
        msgBox(QStringLiteral("通貨の入力に誤りがあります。"));
        return false;
    }
    return true;
}

QVector<RowFrame::ColumnValue> Tfr_hvstock::rowValues() const
{
    // UPDDT has no widget and is not in the column list, so it is added here with the date of the
    // moment the values are collected.
    return RowFrame::rowValues() << ColumnValue(QStringLiteral("UPDDT"), sqlStr(todayText()));
}
