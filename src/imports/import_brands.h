#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

class Query;

// Registers the brands of an import's rows. A file names the same brand on
// many rows; the registry is asked again only when a brand's name changes.
class ImportBrands {
public:
    void upsert(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm);
    // The same for values read as UTF-8: a row whose brand is known costs no string.
    void upsert(Query &query, QByteArrayView crncycd, QByteArrayView brandcd, QByteArrayView brandnm);

private:
    QHash<QByteArray, QByteArray> registered_; // currency + "\t" + code -> name, in UTF-8
    QByteArray key_;                           // used again for every row
};
