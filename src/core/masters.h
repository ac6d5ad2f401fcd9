#pragma once

#include <QString>

class Query;

// Lookups in the master tables and the brand registry.
QString lookupValue(Query &query, const QString &table, const QString &keyColumn, const QString &keyValue,
                    const QString &valueColumn);
QString lookupBrandName(Query &query, const QString &crncycd, const QString &brandcd);
int upsertBrand(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm);
