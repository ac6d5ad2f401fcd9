#pragma once

#include <QString>

class Query;

// The broker's trade-history file: detection and import into TRD.
int detectImportFile(const QString &path);
int importBrokerTrades(Query &fieldList, Query &work, const QString &path, int kind);
QString brokerTradeKindCode(Query &query, const QString &kindText);
QString brokerKeepKindCode(Query &query, const QString &keepText);
