#pragma once

#include <QString>

class Query;
struct QuoteValues;

// A price as SQL: the general number text when it is 0 or more, else NULL.
QString sqlPriceOrNull(double x);

// Inserts or updates the dated price row of a stock or a rate (key TRDDT,
// CRNCYCD, BRANDCD); a price below 0 is stored as NULL.
void writeStockp(Query &query, const QString &trddt, const QString &crncycd, const QString &brandcd, double lastp,
                 double openp, double highp, double lowp, double vol, double exchngrate);

// Inserts or updates the watch-list quote (key CRNCYCD, BRANDCD); SORTORD is
// never written, the change marker is stored as NULL.
void writePtflo(Query &query, const QString &trddt, const QString &crncycd, const QString &brandcd,
                const QString &trdtm, double lastp, double openp, double highp, double lowp, double vol,
                double chngp, double bidp, double askp, double exchngrate);

// Registers the name a page gave for a brand BRAND lacks; a brand that has
// its row keeps its name.
void registerBrandName(Query &query, const QString &crncycd, const QString &brandcd, const QString &name);
