/*
 * Remembers the last name passed on for each currency and code, so upsertBrand runs only for new
 * or changed names.
 */
#include "core/import_brands.h"

#include "core/masters.h"

void ImportBrands::upsert(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm)
{
    const QString key = crncycd + QLatin1Char('\t') + brandcd;
    auto known = registered_.find(key);
    if (known != registered_.end() && *known == brandnm)
        return;
    upsertBrand(query, crncycd, brandcd, brandnm);
    registered_.insert(key, brandnm);
}
