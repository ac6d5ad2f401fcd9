#include "imports/import_brands.h"

#include "core/masters.h"

void ImportBrands::upsert(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm)
{
    upsert(query, QByteArrayView(crncycd.toUtf8()), QByteArrayView(brandcd.toUtf8()), QByteArrayView(brandnm.toUtf8()));
}

void ImportBrands::upsert(Query &query, QByteArrayView crncycd, QByteArrayView brandcd, QByteArrayView brandnm)
{
    key_.resize(0);
    key_.append(crncycd).append('\t').append(brandcd);
    auto known = registered_.constFind(key_);
    if (known != registered_.constEnd() && *known == brandnm)
        return;
    upsertBrand(query, QString::fromUtf8(crncycd), QString::fromUtf8(brandcd), QString::fromUtf8(brandnm));
    registered_.insert(key_, brandnm.toByteArray());
}
