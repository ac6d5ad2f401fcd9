#pragma once

#include <QString>

class Query;

// The broker's trade-history file: detection, and the import of the trades
// readBrokerTrades gives into TRD (numbering, existing rows, brands, messages).
int detectImportFile(const QString &path);
int importBrokerTrades(Query &fieldList, Query &work, const QString &path, int kind);
QString brokerTradeKindCode(Query &query, const QString &kindText);
QString brokerKeepKindCode(Query &query, const QString &keepText);
