#pragma once

#include <QString>

// The estimate of the year's taxes on share sales that the asset overview
// shows, read from the year's TGL row as the tax-return computation left it.
struct TaxEstimate {
    // Whether the year has a TGL row; without one only the taxes are shown.
    bool hasYearRow = false;
    double sellSum = 0, getCost = 0, charges = 0, income = 0;
    double carriedLoss = 0; // the open losses of the three years before, as a positive amount
    double taxable = 0;     // income less the carried loss, never below 0
    // Whole yen as shown; the sum adds the two shown amounts.
    double incomeTax = 0, residentTax = 0, taxSum = 0;
};

// The first year whose loss still counts for `year`: three years before, never before 2003.
int firstLossYear(int year);

// `incomeRate` and `residentRate` are percentages. An empty year gives taxes of 0.
TaxEstimate estimateTax(const QString &year, double incomeRate, double residentRate);
