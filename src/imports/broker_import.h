#pragma once

#include "imports/import_unit.h"

#include <QString>

class Query;

// The broker's trade-history file: detection, and the import of the trades
// readBrokerTrades gives into TRD (numbering, existing rows, brands, messages).

// What detectImportFile finds a file to be.
constexpr int kOtherFile = 0;        // any other file: imported as a table CSV file
constexpr int kTrdTableFile = 1;     // a table CSV file of TRD
constexpr int kBrokerTradeFile = 11; // the broker's trade history
int detectImportFile(const QString &path);

// Besides what every import returns (imports/import_unit.h), a refusal for a
// master row the trades are booked under that is missing; the file is not read.
constexpr int kNoBrokerCompany = -10; // no securities company named "E*TRADE"
constexpr int kNoYenCurrency = -11;   // no currency named "円" (also when the company is missing)
// `kind` is what detectImportFile found, kBrokerTradeFile; it is not read.
int importBrokerTrades(Query &fieldList, Query &work, const QString &path, int kind);
QString brokerTradeKindCode(Query &query, const QString &kindText);
QString brokerKeepKindCode(Query &query, const QString &keepText);
