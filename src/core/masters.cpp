/*
 * Builds SQL text for single-row lookups and for storing a brand's name, and runs it on the query
 * object the caller passes in. Values go through sqlStr before they are joined into the text. Each
 * SELECT takes over that query, so a caller should not be stepping through a result on it.
 */
#include "core/masters.h"

#include "core/query.h"
#include "core/sql.h"

// The table and column names enter the SQL as they stand, so they must be valid identifiers. An
// empty result can mean an empty key, a failed query, no row or an empty value.
QString lookupValue(Query &query, const QString &table, const QString &keyColumn, const QString &keyValue,
                    const QString &valueColumn)
{
    if (keyValue.isEmpty())
        return QString();
    const QString sql = QStringLiteral("SELECT ") + valueColumn + QStringLiteral(" FROM ") + table
        + QStringLiteral(" WHERE ") + keyColumn + QLatin1Char('=') + sqlStr(keyValue);
    if (!openSql(query, sql) || query.eof())
        return QString();
    return query.fieldByName(valueColumn).asString();
}

QString lookupBrandName(Query &query, const QString &crncycd, const QString &brandcd)
{
    const QString sql = QStringLiteral("SELECT BRANDNM FROM BRAND WHERE CRNCYCD=") + sqlStr(crncycd)
        + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd);
    if (!openSql(query, sql) || query.eof())
        return QString();
    return query.fieldByName(QStringLiteral("BRANDNM")).asString();
}

int upsertBrand(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm)
{
    if (crncycd.isEmpty() || brandcd.isEmpty() || brandnm.isEmpty())
        return 0;
    const QString where =
        QStringLiteral(" WHERE CRNCYCD=") + sqlStr(crncycd) + QStringLiteral(" AND BRANDCD=") + sqlStr(brandcd);
    // A failed SELECT ends here, so that it is not mistaken for a missing row and answered with an
    // INSERT.
    if (!openSql(query, QStringLiteral("SELECT * FROM BRAND") + where))
        return 0;
    if (query.eof())
        execSql(query, QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES (") + sqlStr(crncycd)
                           + QLatin1Char(',') + sqlStr(brandcd) + QLatin1Char(',') + sqlStr(brandnm)
                           + QLatin1Char(')'));
    else
        execSql(query, QStringLiteral("UPDATE BRAND SET BRANDNM=") + sqlStr(brandnm) + where);
    return 0;
}
