/*
 * Runs one prepared statement repeatedly with changing values. exec prepares it on first use,
 * binds the values by position and lets runSqlWithRetries repeat the attempt; shownSql builds the
 * readable text if the last try fails. The prepared query stays with the object between calls.
 */
#include "core/sql_statement.h"

#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {
bool isNumber(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double;
}
} // namespace

SqlStatement::SqlStatement(const QString &sql) : sql_(sql) {}

// Defined here because unique_ptr needs the complete QSqlQuery type to delete it, and the header
// just forward-declares it.
SqlStatement::~SqlStatement() = default;

QString SqlStatement::shownSql(const QVariantList &values) const
{
    QString out;
    int next = 0;
    for (const QChar c : sql_) {
        if (c == QLatin1Char('?') && next < values.size()) {
            const QVariant &v = values.at(next++);
            out += isNumber(v) ? numText(v.toDouble()) : sqlStr(v.toString());
        } else {
            out += c;
        }
    }
    return out;
}

bool SqlStatement::exec(const QVariantList &values)
{
    return runSqlWithRetries([&] { return shownSql(values); }, false, [&](QString *error) {
        // query_ is set after prepare has succeeded, so a closed database or a failed prepare is
        // tried afresh on the next attempt.
        if (!query_) {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection), false);
            if (!db.isOpen()) {
                *error = QStringLiteral("database is not open");
                return false;
            }
            auto q = std::make_unique<QSqlQuery>(db);
            if (!q->prepare(sql_)) {
                *error = q->lastError().text();
                return false;
            }
            query_ = std::move(q);
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (isNumber(v))
                query_->bindValue(i, std::isfinite(v.toDouble()) ? v.toDouble() : 0.0);
            else if (v.toString().isEmpty())
                query_->bindValue(i, QVariant(QMetaType(QMetaType::QString)));
            else
                query_->bindValue(i, v.toString());
        }
        const bool ran = query_->exec();
        if (!ran)
            *error = query_->lastError().text();
        // Resets the finished run so the statement can be executed again without preparing it
        // anew; the error text is read before this.
        query_->finish();
        return ran;
    });
}
