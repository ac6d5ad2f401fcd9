/*
 * Runs SQL text on a named connection and, for a SELECT, copies the whole result into one flat
 * vector that a row cursor then walks. Fields are light pointers into that vector and convert on
 * reading, with REALs passing through the general number text rules. Opening, executing or closing
 * discards the previous result, so a Field must not be kept across those calls.
 */
#include "core/query.h"

#include "core/number_text.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

bool isNumberType(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

namespace {
bool isNumberValue(const QVariant &v)
{
    return isNumberType(v.metaType());
}
} // namespace

// A Field with no value behind it, from an unknown column or past the last row, reads just like a
// stored NULL.
bool Field::isNull() const
{
    return !value_ || value_->isNull();
}

QString Field::asString() const
{
    if (isNull())
        return QString();
    // QVariant's own text may use an exponent: 1e20 would come out as "1e+20", while numText
    // writes all 21 digits.
    if (value_->metaType().id() == QMetaType::Double || value_->metaType().id() == QMetaType::Float)
        return numText(value_->toDouble());
    return value_->toString();
}

double Field::asFloat() const
{
    if (isNull())
        return 0;
    // A stored number is read as its text reads: a REAL through its general
    // number text, so that every figure computed from it is the same whether
    // the value was read here or from the text a window or file shows.
    const int type = value_->metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return storedNumber(value_->toDouble());
    // Integers need no rounding through text; whole numbers up to 2^53 pass through a double
    // exactly.
    if (isNumberValue(*value_))
        return value_->toDouble();
    return numberOrZero(value_->toString());
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

long long Field::asLargeInt() const
{
    const double v = asFloat();
    // The limit lies just inside the 64-bit range (about 9.223e18), because casting a double
    // beyond it is undefined. Such values give 0, while -2.7 truncates to -2.
    if (v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return static_cast<long long>(std::trunc(v));
}

QVariant Field::value() const
{
    return value_ ? *value_ : QVariant();
}

Query::Query(const QString &name) : name_(name) {}

// Keeps the SQL text and the affected-row count, so the same query can be opened again without
// setting its text anew.
void Query::close()
{
    active_ = false;
    fields_.clear();
    values_.clear();
    rowCount_ = 0;
    row_ = 0;
}

void Query::addSql(const QString &line)
{
    if (!sql_.isEmpty())
        sql_ += QLatin1Char('\n');
    sql_ += line;
}

bool Query::execute(QString *error)
{
    close();
    rowsAffected_ = 0;
    // Passing false keeps Qt from opening a closed connection by itself; it is reported as an
    // error instead.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("database is not open");
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(sql_)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    rowsAffected_ = q.numRowsAffected();
    return true;
}

bool Query::open(QString *error)
{
    close();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("database is not open");
        return false;
    }
    QSqlQuery q(db);
    // Every row is copied into values_, so the driver need not cache rows for moving backwards.
    q.setForwardOnly(true);
    if (!q.exec(sql_)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    if (!q.isSelect()) {
        if (error)
            *error = QStringLiteral("not a SELECT statement");
        return false;
    }
    const QSqlRecord rec = q.record();
    const int cols = rec.count();
    fields_.reserve(cols);
    for (int c = 0; c < cols; ++c)
        fields_.append({rec.fieldName(c), isNumberType(rec.field(c).metaType())});
    bool typed = false;
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            values_.append(q.value(c));
        if (!typed) {
            // Expressions have no declared type: take the kind of the first row's value.
            for (int c = 0; c < cols; ++c)
                if (!fields_[c].isNumber && isNumberValue(values_[c]) && rec.field(c).metaType().id() != QMetaType::QString)
                    fields_[c].isNumber = true;
            typed = true;
        }
        ++rowCount_;
    }
    // next() returns false at the end and on an error alike, so the error is checked here and a
    // partly read result is dropped.
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError().text();
        close();
        return false;
    }
    active_ = true;
    row_ = 0;
    return true;
}

void Query::next()
{
    // The cursor may stand one past the last row, which is what eof() tests: with 3 rows it stops
    // at 3.
    if (row_ < rowCount_)
        ++row_;
}

void Query::prior()
{
    if (row_ > 0)
        --row_;
}

void Query::moveTo(int row)
{
    // Clamped to the same range as next() and prior(): with 3 rows, 9 becomes 3 (eof) and -1
    // becomes 0.
    row_ = qBound(0, row, rowCount_);
}

int Query::fieldIndex(const QString &name) const
{
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Field Query::fieldByName(const QString &name) const
{
    // An unknown name gives index -1, which field() turns into an empty Field.
    return field(fieldIndex(name));
}

Field Query::field(int column) const
{
    if (eof() || column < 0 || column >= fields_.size())
        return Field();
    // With 4 columns, row 2 and column 1 are at index 2 * 4 + 1 = 9.
    return Field(&values_[row_ * fields_.size() + column]);
}
