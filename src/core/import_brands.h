#pragma once

#include <QHash>
#include <QString>

class Query;

// Registers the brands of an import's rows. A file names the same brand on
// many rows; the registry is asked again only when a brand's name changes.
class ImportBrands {
public:
    void upsert(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm);

private:
    QHash<QString, QString> registered_; // currency + "\t" + code -> name
};
