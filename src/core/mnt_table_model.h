#pragma once

#include <QSqlRecord>
#include <QSqlTableModel>

#include <functional>

// The maintenance dialog's table: rows in key order, a cleared cell written
// as NULL (never as an empty text), and a hook that fills the key columns
// the grid does not show before a row is written.
class MntTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    using BeforePost = std::function<void(QSqlRecord &values)>;

    explicit MntTableModel(QObject *parent, const QSqlDatabase &db);

    void setBeforePost(BeforePost hook) { beforePost_ = std::move(hook); }
    // The key of the row written last (empty before the first write).
    const QSqlRecord &lastPostedKey() const { return lastPostedKey_; }
    // The row holding this key, or -1; fetches further rows as needed.
    int findKey(const QSqlRecord &key);
    // The key columns of the current table with the values of a row.
    QSqlRecord keyOf(int row) const;
    // The key a row is stored under, whatever an edit not yet posted says.
    QSqlRecord storedKeyOf(int row) const { return primaryValues(row); }
    // Whether no row follows this one; fetches further rows as needed.
    bool isLastRow(int row);
    // The row holding an edit not yet posted, or -1.
    int pendingRow() const;

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;

private:
    QSqlRecord prepared(const QSqlRecord &values);
    void remember(const QSqlRecord &written, int row);

    BeforePost beforePost_;
    QSqlRecord lastPostedKey_;
};
