#pragma once

#include <QString>
#include <QVector>

// The yearly tax return on share sales: the year's figures in yen, the TGL
// row, the loss carry-forward between years and the data of the three forms.
// The forms themselves (labels, preview) belong to the caller, reached
// through TaxReturnForms at the points of the run where each is filled.
// Every function reads and writes on datasets of its own, so a walk of a
// caller's shared dataset survives a run started inside its event loop.

// The year's figures, each rounded up to a whole yen.
struct TaxFigures {
    long long proceeds = 0;
    long long acquisitionCost = 0;
    long long saleCommission = 0;
    long long saleCommissionTax = 0;
    long long acquisitionCommission = 0;
    long long acquisitionCommissionTax = 0;
    long long otherCommission = 0;
    long long otherCommissionTax = 0;
    long long totalCharges = 0; // the six commission figures
    long long netGain = 0;      // proceeds - acquisition cost - total charges
};

// One of the year's largest general-account sales as the second form lists it.
struct SaleLine {
    QString trddt;
    QString brandnm;
    QString stocks;      // the stored number's plain text
    QString companyName; // empty when the company is not in SCRTYCO
    double amount = 0;   // contract amount x rate, in yen
    QString fgetdt;
    QString tgetdt;
};

// One open loss of the years the tax year may use.
struct LossRow {
    int yearsBack = 0; // tax year - TGLYEAR: 1 for the year before
    double open = 0;   // the loss still open, as a positive amount
    double used = 0;   // taken from this year's gain
    double rest = 0;   // open - used
};

struct LossSchedule {
    long long netGain = 0;
    QVector<LossRow> rows; // oldest year first
    double carried = 0;    // the loss carried into the next years
};

// What the run fills at its three points; preview() shows the form just
// filled and returns when it is closed (only called for a run with print).
class TaxReturnForms {
public:
    virtual ~TaxReturnForms() = default;
    virtual void fillForm1(const QString &year, const TaxFigures &figures, double lossBroughtForward) = 0;
    virtual void fillForm2(const QString &year, const QVector<SaleLine> &sales) = 0;
    virtual void fillForm3(const QString &year, const LossSchedule &schedule) = 0;
    virtual void preview(int form) = 0;
};

// "YYYY" in four ASCII digits: the year goes into LIKE patterns.
bool isValidTaxYear(const QString &year);

// Rounds up to a whole yen; a value within a millionth of a whole yen counts
// as that whole yen (4.98 x 100 is 498.00000000000006), a negative value goes
// towards zero.
long long ceilYen(double value);

// The acquisition commission of one sale: the commissions of the buy parcels
// of its acquisition period. A parcel larger than what is still to be matched
// is pooled, and the pool's commission counts in proportion to the rest.
struct Parcel {
    double stocks = 0;
    double commission = 0;
};
double parcelCommission(double saleStocks, const QVector<Parcel> &parcels);

// The whole run for the tax year. With print, each form is previewed after it
// is filled and the special-case hints are given. False when the run stopped.
bool calcTaxReturn(const QString &year, bool print, TaxReturnForms &forms);

// The loss carry-forward of every TGL row as seen from the tax year.
// False (after the message) when a statement failed; nothing is then changed.
bool carryLossesForward(int taxYear);
// The second form's rows: the year's five largest general-account sales.
QVector<SaleLine> largestSales(const QString &year);
// The third form's schedule, from TGL as the carry-forward left it.
LossSchedule lossSchedule(const QString &year, long long netGain, int firstYear);
