#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The name of the program's one database connection.
inline const char *const kDbConnection = "velmo";

// One value of the current row of a Query.
class Field {
public:
    Field() = default;
    explicit Field(const QVariant *value) : value_(value) {}

    bool exists() const { return value_ != nullptr; }
    bool isNull() const;
    // Numbers come back as the general number text ("3", never "3.0").
    QString asString() const;
    // The number asString() reads as: a REAL rounded to its 15 significant
    // digits; 0 for NULL and for a text that is not a number.
    double asFloat() const;
    // Truncates a stored REAL.
    int asInteger() const;
    long long asLargeInt() const;
    QVariant value() const;

private:
    const QVariant *value_ = nullptr;
};

// Whether a value of this type is a number (SQLite's INTEGER or REAL).
bool isNumberType(const QMetaType &type);

struct FieldInfo {
    QString name;
    bool isNumber = false; // declared REAL or INTEGER (or a number-valued expression)
};

// A dataset: SQL text set before each use; open() reads the whole result into
// memory, so a walk stays stable while other queries write the same table and
// no read lock is left behind.
class Query {
public:
    explicit Query(const QString &name = QString());

    const QString &name() const { return name_; }
    void setConnectionName(const QString &connection) { connection_ = connection; }
    const QString &connectionName() const { return connection_; }

    void close();
    bool active() const { return active_; }

    void clearSql() { sql_.clear(); }
    void addSql(const QString &line);
    const QString &sql() const { return sql_; }

    // Runs the SQL text as a statement that returns no rows.
    bool execute(QString *error);
    // Runs the SQL text as a SELECT and reads every row.
    bool open(QString *error);

    bool eof() const { return !active_ || row_ >= rowCount_; }
    bool bof() const { return row_ <= 0; }
    void first() { row_ = 0; }
    void next();
    void prior();
    void moveTo(int row);
    int recNo() const { return row_; }
    int recordCount() const { return active_ ? rowCount_ : 0; }
    int rowsAffected() const { return rowsAffected_; }

    const QVector<FieldInfo> &fields() const { return fields_; }
    int fieldCount() const { return fields_.size(); }
    // Case-insensitive; an unknown name gives a Field that reads as NULL.
    Field fieldByName(const QString &name) const;
    Field field(int column) const;
    int fieldIndex(const QString &name) const;

private:
    QString name_;
    QString connection_ = QString::fromLatin1(kDbConnection);
    QString sql_;
    bool active_ = false;
    QVector<FieldInfo> fields_;
    QVector<QVariant> values_; // row-major
    int rowCount_ = 0;
    int row_ = 0;
    int rowsAffected_ = 0;
};
