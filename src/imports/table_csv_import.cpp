#include "imports/table_csv.h"

#include "core/cp932_line_reader.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"
#include "core/trd_indexes.h"
#include "imports/csv_fields.h"
#include "imports/import_brands.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The exportable table of that name, spelled as the database spells it, or "".
QString matchExportable(const QString &name)
{
    for (const QString &table : exportableTables())
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return QString();
}

bool tableExists(Query &query, const QString &table)
{
    return openSql(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=")
                              + sqlStr(table))
        && !query.eof();
}

// After this many rows a replacing import judges from how much of its file
// is still to come whether to set TRD's brand index aside (see below).
constexpr qint64 kBrandAsideJudgedAt = 1000;

QString sqlLiteral(const QString &value, bool isNumber)
{
    return isNumber ? sqlNum(value) : sqlStr(value);
}

// One table CSV file read into the table its first line names, a line at a
// time, in one unit of work.
class TableImport {
public:
    TableImport(Query &fieldList, Query &work, const QString &path, int mode)
        : fieldList_(fieldList), work_(work), path_(path), mode_(mode)
    {
    }
    TableImport(const TableImport &) = delete;
    TableImport &operator=(const TableImport &) = delete;

    int run()
    {
        const int opened = open();
        if (opened != kImportDone)
            return opened;
        while (reader_.readUtf8Line(&utf8_))
            if (bindLine())
                applyLine();
        return finish();
    }

private:
    // The statements each line runs, compiled once for the file; each line
    // binds its values, which store what the literals of sqlNum and sqlStr
    // would. Messages show those literals.
    struct Statements {
        Statements(const QString &table, const QString &keyMatch, int columns)
            : insertRow(insertAllColumnsSql(table, columns)),
              findRow(QStringLiteral("SELECT 1") + keyMatch + QStringLiteral(" LIMIT 1")),
              deleteRow(QStringLiteral("DELETE") + keyMatch)
        {
        }
        SqlStatement insertRow;
        SqlStatement findRow;
        SqlStatement deleteRow;
    };

    int open();
    bool bindLine();
    void applyLine();
    bool insertRow();
    bool replaceRow();
    void judgeBrandIndex();
    int finish();

    // The statement texts of a message, with the line's values as literals.
    const QString &literal(int c);
    QString whereText();
    QString insertText();

    Query &fieldList_;
    Query &work_;
    const QString path_;
    const int mode_;
    Cp932LineReader reader_;
    QString table_;
    int keys_ = 0;
    std::optional<SqlTransaction> unit_;
    QVector<FieldInfo> columns_;
    int n_ = 0;
    bool isTrd_ = false;
    std::optional<Statements> statements_;

    ImportBrands brands_;
    // Replacing a row moves it to the end of the table, and its brand index
    // entry to a new place in an index that the lines of a file reach all
    // over. Keeping that index up to date costs about four times as much a
    // row as building it again over the table once, before the commit: it is
    // set aside when the rest of the file looks like a quarter of TRD or more.
    TrdIndexSetAside brandAside_;
    qint64 replaced_ = 0;

    // The rows are read, split and bound as UTF-8 text, the database's own,
    // without a string for each value; strings are made only for a message.
    QByteArray utf8_;
    std::vector<QByteArrayView> values_;
    QByteArray scratch_;  // values with doubled quotes
    QByteArray unNulled_; // text values without their NULs
    std::vector<QByteArrayView> bound_;
    std::vector<QByteArrayView> key_;
    QStringList literals_;
};

// The file, the table its first line names, and the table's columns, in a
// unit begun for the import.
int TableImport::open()
{
    if (!reader_.open(path_)) {
        msgBox(Cp932LineReader::openFailedText(path_));
        return kImportFileFailed;
    }
    QString line;
    if (!reader_.readLine(&line) && reader_.failed()) {
        msgBox(Cp932LineReader::readFailedText(path_));
        return kImportFileFailed;
    }
    const QString name = textBefore(line, QStringLiteral(",")).toUpper();
    // Only a known table name ever reaches SQL.
    table_ = matchExportable(name);
    if (table_.isEmpty() || !tableExists(work_, table_)) {
        msgBox(QStringLiteral("インポート先テーブル[") + name + QStringLiteral("]が見つかりません。"));
        return kImportFailed;
    }
    keys_ = primaryKeyCount(table_);
    if (keys_ < 1) {
        msgBox(QStringLiteral("インポート先テーブル[") + name + QStringLiteral("]の主キー数が取得できません。"));
        return kImportFailed;
    }

    unit_.emplace();
    // A table that could not be emptied would refuse every row: stop at its one message.
    if ((mode_ == kImportEmptyFirst && !execSql(work_, QStringLiteral("DELETE FROM ") + table_))
        || !openTableColumns(fieldList_, table_)) {
        unit_->rollback();
        return kImportFailed;
    }
    columns_ = fieldList_.fields();
    n_ = columns_.size();
    isTrd_ = table_ == QLatin1String("TRD");

    // "IS" finds a stored NULL key part as well as any other value.
    QString keyMatch = QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ");
    for (int c = 0; c < keys_ && c < n_; ++c)
        keyMatch += (c > 0 ? QStringLiteral(" AND ") : QString()) + columns_.at(c).name + QStringLiteral(" IS ?");
    statements_.emplace(table_, keyMatch, n_);
    return kImportDone;
}

// Splits the line and binds its values; false for a line without any.
bool TableImport::bindLine()
{
    splitCsvFields(utf8_, n_, &values_, &scratch_);
    if (values_.empty())
        return false;
    bound_.assign(std::size_t(n_), QByteArrayView());
    // A NUL would end the text in the database: it is dropped, as sqlStr drops it.
    qsizetype nuls = 0;
    for (int c = 0; c < int(values_.size()); ++c)
        if (!columns_.at(c).isNumber)
            nuls += values_[c].count('\0');
    unNulled_.resize(nuls > 0 ? utf8_.size() : 0);
    char *out = unNulled_.data();
    for (int c = 0; c < int(values_.size()); ++c) {
        const QByteArrayView v = values_[c];
        if (columns_.at(c).isNumber) {
            bound_[c] = isExactDecimal(v) ? v : QByteArrayView();
        } else if (nuls > 0 && v.contains('\0')) {
            const char *start = out;
            for (char ch : v)
                if (ch != '\0')
                    *out++ = ch;
            bound_[c] = QByteArrayView(start, out - start);
        } else {
            bound_[c] = v;
        }
    }
    key_.assign(bound_.begin(), bound_.begin() + std::min(keys_, n_));
    literals_.clear();
    return true;
}

// Writes the bound line by the mode: a failed row has shown its message and
// the import goes on with the next line.
void TableImport::applyLine()
{
    bool written = false;
    if (mode_ == kImportReplaceStored) {
        written = replaceRow();
    } else if (mode_ == kImportKeepStored
               && statements_->findRow.openTexts(
                   key_, [this] { return QStringLiteral("SELECT 1") + whereText() + QStringLiteral(" LIMIT 1"); })
               && !statements_->findRow.eof()) {
        return;
    } else {
        written = insertRow();
    }
    if (written && isTrd_ && values_.size() >= 8 && !values_[6].isEmpty() && !values_[7].isEmpty())
        brands_.upsert(work_, values_[1], values_[6], values_[7]);
}

bool TableImport::insertRow()
{
    return statements_->insertRow.execTexts(bound_, [this] { return insertText(); });
}

bool TableImport::replaceRow()
{
    // The stored row goes only when the new one takes its place.
    SqlTransaction row;
    if (!statements_->deleteRow.execTexts(key_, [this] { return QStringLiteral("DELETE") + whereText(); })
        || !insertRow())
        return false;
    row.commit();
    if (isTrd_ && ++replaced_ == kBrandAsideJudgedAt)
        judgeBrandIndex();
    return true;
}

// Sets the brand index aside when the rest of the file looks like a quarter
// of TRD or more (see brandAside_).
void TableImport::judgeBrandIndex()
{
    if (reader_.bytesRead() <= 0)
        return;
    const qint64 toCome = replaced_ * (reader_.size() - reader_.bytesRead()) / reader_.bytesRead();
    const qint64 rows = sqliteCount(sqliteHandle(), QStringLiteral("SELECT COUNT(*) FROM TRD"));
    if (rows >= 0 && toCome >= rows / 4)
        brandAside_.drop(brandIndex());
}

int TableImport::finish()
{
    // Built again only for rows that are to be kept; one that cannot be built undoes the import.
    if (!reader_.failed() && !brandAside_.restore()) {
        reader_.close();
        unit_->rollback();
        return kImportFailed;
    }
    return finishImport(reader_, *unit_, path_);
}

const QString &TableImport::literal(int c)
{
    if (literals_.isEmpty()) {
        for (int i = 0; i < n_; ++i)
            literals_ << (i < int(values_.size()) ? sqlLiteral(QString::fromUtf8(values_[i]), columns_.at(i).isNumber)
                                                  : QStringLiteral("NULL"));
    }
    return literals_.at(c);
}

QString TableImport::whereText()
{
    QString text = QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ");
    for (int c = 0; c < keys_ && c < n_; ++c) {
        if (c > 0)
            text += QStringLiteral(" AND ");
        text += columns_.at(c).name;
        // NULL never equals NULL: a stored NULL key part is found with IS NULL.
        text += literal(c) == QLatin1String("NULL") ? QStringLiteral(" IS NULL") : QLatin1Char('=') + literal(c);
    }
    return text;
}

QString TableImport::insertText()
{
    QStringList all;
    for (int c = 0; c < n_; ++c)
        all << literal(c);
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" VALUES (") + all.join(QLatin1Char(','))
        + QLatin1Char(')');
}

} // namespace

int importTableCsv(Query &fieldList, Query &work, const QString &path, int mode)
{
    const WaitCursorScope wait;
    TableImport import(fieldList, work, path, mode);
    return import.run();
}
