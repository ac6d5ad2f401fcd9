/*
 * Edits one year of realised gains. Enter walks through the fields in a fixed order, and leaving
 * one of the four parts works out the net gain through netGain, unless the row is still as loaded.
 * The year is checked when it is left, before the focus may move on.
 */
#include "entry/VELMO_fr_tgl.h"

#include "ui_VELMO_fr_tgl.h"

#include "core/VELMO_common.h"
#include "widgets/cp932_validator.h"
#include "widgets/numeric_edit.h"
#include "entry/row_values.h"

Tfr_tgl::Tfr_tgl(QWidget *parent) : RowFrame(parent), ui(std::make_unique<Ui::Tfr_tgl>())
{
    ui->setupUi(this);
    limitBytes(ui->e_tglyear, 4);
    for (TNumericEdit *ne : {ui->ne_sellsum, ui->ne_getcost, ui->ne_chrg, ui->ne_chrgt, ui->ne_tglsum})
        ne->SetComma(true);
    // Stored as shown: whole numbers. GAIN and LOSS belong to the tax computation.
    setColumns({
        {"TGLYEAR", ui->e_tglyear, Kind::Text, Key},
        {"SELLSUM", ui->ne_sellsum, Kind::Amount},
        {"GETCOST", ui->ne_getcost, Kind::Amount},
        {"CHRG", ui->ne_chrg, Kind::Amount},
        {"CHRGT", ui->ne_chrgt, Kind::Amount},
        {"TGLSUM", ui->ne_tglsum, Kind::Amount},
    });
}

Tfr_tgl::~Tfr_tgl() = default;

bool Tfr_tgl::isTouched() const
{
    // The four parts alone do not make a row touched. Only the year or the net gain does.
    return isFilled(ui->e_tglyear) || isFilled(ui->ne_tglsum);
}

bool Tfr_tgl::hasRequired() const
{
    return isFilled(ui->e_tglyear) && isFilled(ui->ne_tglsum);
}

QWidget *Tfr_tgl::firstField() const
{
    return ui->e_tglyear;
}

QWidget *Tfr_tgl::lastField() const
{
    return ui->ne_tglsum;
}

QWidget *Tfr_tgl::enterTarget(QWidget *field) const
{
    if (!isFilled(field))
        return nullptr;
    QWidget *const chain[] = {ui->e_tglyear, ui->ne_sellsum, ui->ne_getcost, ui->ne_chrg, ui->ne_chrgt,
                              ui->ne_tglsum};
    // Stops one short of the end, so the last field has no successor and gives null.
    for (int i = 0; i + 1 < int(std::size(chain)); ++i) {
        if (chain[i] == field)
            return chain[i + 1];
    }
    return nullptr;
}

bool Tfr_tgl::fieldExit(QWidget *field)
{
    if (field == ui->e_tglyear) {
        if (!isValidYearText(ui->e_tglyear->text())) {
            msgBox(QStringLiteral("年度の入力に誤りがあります。"));
            return false;
        }
        return true;
    }
    // The order matters: the values reach netGain by position, as sales, cost, charge and charge
    // tax.
    const TNumericEdit *parts[] = {ui->ne_sellsum, ui->ne_getcost, ui->ne_chrg, ui->ne_chrgt};
    // A stored net gain may have been typed: passed over, the row keeps it.
    if (std::find(std::begin(parts), std::end(parts), field) == std::end(parts) || isAsLoaded())
        return true;
    std::array<std::optional<double>, 4> values;
    for (int i = 0; i < 4; ++i) {
        // An empty part stays without a value instead of becoming 0, so netGain can tell the two
        // apart.
        if (isFilled(parts[i]))
            values[i] = parts[i]->Value();
    }
    // When no result comes back, the net gain already in the field stays.
    if (const auto gain = netGain(values))
        ui->ne_tglsum->SetText(numText(*gain));
    return true;
}
