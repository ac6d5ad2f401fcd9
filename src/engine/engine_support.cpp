#include "engine/engine_support.h"

#include "core/formats.h"
#include "core/msgbox.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"

#include <algorithm>

QString walkListSql()
{
    // The same keys as "SELECT DISTINCT(SCRTYCOCD||':'||CRNCYCD) ... ORDER BY"
    // over the whole table, found by hopping along the primary key from one
    // company, then one currency, to the next: a few seeks per key instead of
    // reading every row, and once per engine at every recalculation.
    return QStringLiteral(
        "WITH RECURSIVE co(v) AS ("
        " SELECT MIN(SCRTYCOCD) FROM TRD"
        " UNION ALL SELECT (SELECT MIN(SCRTYCOCD) FROM TRD WHERE SCRTYCOCD>co.v) FROM co WHERE co.v IS NOT NULL),"
        " pair(co,cu) AS ("
        " SELECT v,(SELECT MIN(CRNCYCD) FROM TRD WHERE SCRTYCOCD=co.v) FROM co WHERE v IS NOT NULL"
        " UNION ALL SELECT co,(SELECT MIN(CRNCYCD) FROM TRD WHERE SCRTYCOCD=pair.co AND CRNCYCD>pair.cu)"
        " FROM pair WHERE cu IS NOT NULL)"
        " SELECT DISTINCT(co||':'||cu) KEY_LOOP FROM pair WHERE cu IS NOT NULL"
        // A row without a company or a currency makes one key of NULL.
        " UNION SELECT NULL WHERE EXISTS(SELECT 1 FROM TRD WHERE SCRTYCOCD IS NULL)"
        " OR EXISTS(SELECT 1 FROM co WHERE v IS NOT NULL"
        " AND EXISTS(SELECT 1 FROM TRD WHERE SCRTYCOCD=co.v AND CRNCYCD IS NULL))"
        " ORDER BY KEY_LOOP");
}

WalkKey splitWalkKey(const QString &key)
{
    const QString colon = QStringLiteral(":");
    return {textBefore(key, colon), textAfter(key, colon, 3)};
}

QString pairFilter(const WalkKey &key)
{
    return QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(key.company) + QStringLiteral(" AND CRNCYCD=")
        + sqlStr(key.currency);
}

QString trdRowKey(const Query &row)
{
    return QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(row.fieldByName(QStringLiteral("SCRTYCOCD")).asString())
        + QStringLiteral(" AND CRNCYCD=") + sqlStr(row.fieldByName(QStringLiteral("CRNCYCD")).asString())
        + QStringLiteral(" AND TRDDT=") + sqlStr(row.fieldByName(QStringLiteral("TRDDT")).asString())
        + QStringLiteral(" AND TRDCNT=") + sqlStr(row.fieldByName(QStringLiteral("TRDCNT")).asString());
}

double tradeQuantity(const Query &row)
{
    return tradeQuantity(row.fieldByName(QStringLiteral("CHNGSTOCKS")), row.fieldByName(QStringLiteral("STOCKS")));
}

double tradeQuantity(const Field &changed, const Field &stocks)
{
    if (!changed.asString().isEmpty())
        return changed.asFloat();
    return stocks.asFloat();
}

bool finishRun(SqlTransaction &unit)
{
    return commitUnit(unit);
}

QString addressableRows()
{
    return QStringLiteral(" AND TRDDT IS NOT NULL AND TRDCNT IS NOT NULL");
}

namespace {
int rankOf(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (isNumberType(v.metaType()))
        return 1;
    return v.metaType().id() == QMetaType::QByteArray ? 3 : 2;
}
} // namespace

int compareSqlValues(const QVariant &a, const QVariant &b)
{
    const int ra = rankOf(a);
    const int rb = rankOf(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        if (a.metaType().id() == QMetaType::LongLong && b.metaType().id() == QMetaType::LongLong) {
            const qlonglong x = a.toLongLong();
            const qlonglong y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QString x = a.toString();
        const QString y = b.toString();
        // Without surrogates UTF-16 units sort as code points, and so as
        // UTF-8 bytes: the usual dates and numbers compare without converting.
        auto plain = [](const QString &s) {
            return std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSurrogate(); });
        };
        if (plain(x) && plain(y)) {
            const int order = QStringView(x).compare(QStringView(y), Qt::CaseSensitive);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        const QByteArray ux = x.toUtf8();
        const QByteArray uy = y.toUtf8();
        return ux < uy ? -1 : (ux > uy ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}
