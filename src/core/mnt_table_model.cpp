/*
 * Extends Qt's editable table model so that inserts and updates share one clean-up step and, once
 * the base class has written the row, leave its primary key behind. That key has the shape the key
 * search takes, so a row can be found again after a reload. Rows arrive in batches, so the forward
 * searches fetch more as they go.
 */
#include "core/mnt_table_model.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>

MntTableModel::MntTableModel(QObject *parent, const QSqlDatabase &db) : QSqlTableModel(parent, db) {}

QString MntTableModel::orderByClause() const
{
    // The grid lists the rows in key order, like an index on the key.
    const QSqlIndex key = primaryKey();
    // A table without a primary key gets no clause, which leaves the row order to the database.
    if (key.isEmpty())
        return QString();
    QStringList columns;
    for (int i = 0; i < key.count(); ++i)
        columns << database().driver()->escapeIdentifier(key.fieldName(i), QSqlDriver::FieldName);
    return QStringLiteral("ORDER BY ") + columns.join(QLatin1Char(','));
}

QSqlRecord MntTableModel::prepared(const QSqlRecord &values)
{
    QSqlRecord rec = values;
    if (beforePost_)
        beforePost_(rec);
    // Runs after the hook, so an empty text the hook puts in becomes NULL as well.
    for (int i = 0; i < rec.count(); ++i) {
        const QVariant v = rec.value(i);
        if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isEmpty())
            rec.setNull(i);
    }
    return rec;
}

void MntTableModel::remember(const QSqlRecord &written, int row)
{
    QSqlRecord key = primaryKey();
    for (int i = 0; i < key.count(); ++i) {
        const QString name = key.fieldName(i);
        // An update marks just the changed columns as generated, so the other key columns are read
        // from the row. An insert passes -1, and a key column it did not write stays without a
        // value.
        if (written.isGenerated(name))
            key.setValue(i, written.value(name));
        else if (row >= 0)
            key.setValue(i, record(row).value(name));
    }
    lastPostedKey_ = key;
}

bool MntTableModel::insertRowIntoTable(const QSqlRecord &values)
{
    const QSqlRecord rec = prepared(values);
    // Failure returns before remember(), so the last posted key still names the last successful
    // write.
    if (!QSqlTableModel::insertRowIntoTable(rec))
        return false;
    remember(rec, -1);
    return true;
}

bool MntTableModel::updateRowInTable(int row, const QSqlRecord &values)
{
    const QSqlRecord rec = prepared(values);
    if (!QSqlTableModel::updateRowInTable(row, rec))
        return false;
    remember(rec, row);
    return true;
}

QSqlRecord MntTableModel::keyOf(int row) const
{
    QSqlRecord key = primaryKey();
    const QSqlRecord rec = record(row);
    for (int i = 0; i < key.count(); ++i)
        key.setValue(i, rec.value(key.fieldName(i)));
    return key;
}

bool MntTableModel::isLastRow(int row)
{
    // rowCount() counts fetched rows only. With 256 loaded, row 255 gives 256 >= 256 and triggers
    // a fetch before the answer is trusted.
    while (row + 1 >= rowCount() && canFetchMore())
        fetchMore();
    return row + 1 >= rowCount();
}

int MntTableModel::pendingRow() const
{
    for (int row = 0; row < rowCount(); ++row)
        if (isDirty(index(row, 0)))
            return row;
    return -1;
}

int MntTableModel::findKey(const QSqlRecord &key)
{
    // With no key columns the comparison below would accept row 0.
    if (key.isEmpty())
        return -1;
    for (int row = 0;; ++row) {
        while (row >= rowCount() && canFetchMore())
            fetchMore();
        if (row >= rowCount())
            return -1;
        const QSqlRecord rec = record(row);
        bool same = true;
        for (int i = 0; i < key.count() && same; ++i) {
            const QVariant a = rec.value(key.fieldName(i));
            const QVariant b = key.value(i);
            // NULL also reads as an empty text, so the null flags are compared too. Comparing as
            // text lets an integer 7 match a "7".
            same = a.isNull() == b.isNull() && a.toString() == b.toString();
        }
        if (same)
            return row;
    }
}
