#include "core/table_csv.h"

#include "core/cp932_line_reader.h"
#include "core/csv_fields.h"
#include "core/formats.h"
#include "core/import_brands.h"
#include "core/msgbox.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/number_text.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"
#include "core/trd_indexes.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

struct KeyCount {
    const char *table;
    int keys;
};

// In the order the export dialog lists them.
const KeyCount kTables[] = {
    {"TRD", 4},     {"HVSTOCK", 2}, {"PRPTY", 2},   {"DVD", 3},   {"STOCKCHNG", 5},
    {"TGL", 1},     {"STOCKP", 3},  {"CFG", 1},     {"SCRTYCO", 1}, {"CRNCY", 1},
    {"TRDKIND", 1}, {"TRDCHRG", 4}, {"BRAND", 2},
};

int significantDigits(QByteArrayView plain)
{
    int first = -1;
    int last = -1;
    int count = 0; // digits seen
    for (char c : plain) {
        if (c < '0' || c > '9')
            continue;
        if (first < 0 && c != '0')
            first = count;
        if (c != '0')
            last = count;
        ++count;
    }
    return first < 0 ? 0 : last - first + 1;
}

// A stored number as the file holds it: the general number text. The
// shortest text that reads back as the same double is that text whenever
// it has at most 15 significant digits (for a double of full precision, not
// a subnormal one), and is much cheaper.
void appendNumber(QByteArray &line, double d)
{
    char text[400];
    if (std::isfinite(d) && std::fabs(d) < 1e15) {
        if (d == std::trunc(d)) {
            line.append(text, std::to_chars(text, text + sizeof text, static_cast<long long>(d)).ptr - text);
            return;
        }
        const std::to_chars_result shortest = std::to_chars(text, text + sizeof text, d, std::chars_format::fixed);
        const QByteArrayView written(text, shortest.ptr - text);
        if (shortest.ec == std::errc() && std::isnormal(d) && significantDigits(written) <= 15) {
            line.append(written);
            return;
        }
    }
    line.append(numText(d).toLatin1());
}

// One stored value, quoted, as UTF-8 text: a text as a QString would give it
// back (an invalid sequence as U+FFFD, no leading byte order mark).
void appendQuoted(QByteArray &line, const SqlStatement::RawValue &value, QByteArray &scratch)
{
    line += '"';
    switch (value.kind) {
    case SqlStatement::RawValue::Null:
        break;
    case SqlStatement::RawValue::Integer: {
        char text[24];
        line.append(text, std::to_chars(text, text + sizeof text, value.integer).ptr - text);
        break;
    }
    case SqlStatement::RawValue::Real:
        appendNumber(line, value.real);
        break;
    case SqlStatement::RawValue::Text:
    case SqlStatement::RawValue::Blob: {
        QByteArrayView text = value.bytes;
        if (value.kind == SqlStatement::RawValue::Blob || !text.isValidUtf8() || text.startsWith("\xEF\xBB\xBF")) {
            scratch = QString::fromUtf8(text).toUtf8();
            text = scratch;
        }
        for (qsizetype quote; (quote = text.indexOf('"')) >= 0; text = text.sliced(quote + 1))
            line.append(text.first(quote + 1)).append('"');
        line.append(text);
        break;
    }
    }
    line += '"';
}

// The exportable table of that name, spelled as the database spells it, or "".
QString matchExportable(const QString &name)
{
    for (const KeyCount &t : kTables) {
        const QString table = QString::fromLatin1(t.table);
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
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

} // namespace

QStringList exportableTables()
{
    QStringList names;
    for (const KeyCount &t : kTables)
        names << QString::fromLatin1(t.table);
    return names;
}

int primaryKeyCount(const QString &table)
{
    const QString upper = table.toUpper();
    for (const KeyCount &t : kTables)
        if (upper == QLatin1String(t.table))
            return t.keys;
    return -1;
}

bool openTableColumns(Query &fieldList, const QString &table)
{
    // No row is needed to learn the columns and their kinds.
    return openSql(fieldList, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0"));
}

int exportTableCsv(Query &, Query &, const QString &path, const QString &table)
{
    setWaitCursor();
    // Written aside and put in place only when complete: a failed export keeps the previous file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        msgBox(Cp932LineReader::openFailedText(path));
        setDefaultCursor();
        return -2;
    }
    // Rows are written as they are read, so memory stays the same for any
    // table size. Lines are built as UTF-8, the database's own text, and
    // encoded and written a block at a time; a character CP932 cannot hold
    // is written as "?".
    SqlStatement select(QStringLiteral("SELECT * FROM ") + table);
    QByteArray block = (table.toUpper() + QStringLiteral("\r\n")).toUtf8();
    QByteArray bytes;
    QByteArray scratch;
    bool written = true;
    auto flush = [&] {
        Cp932::encodeUtf8(block, &bytes);
        written = file.write(bytes) == bytes.size();
        block.resize(0);
    };
    const bool read = select.streamRaw([&] {
        const int columns = select.columnCount();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                block += ',';
            appendQuoted(block, select.raw(c), scratch);
        }
        block += "\r\n";
        if (block.size() >= 65536)
            flush();
        return written;
    });
    if (!read) {
        file.cancelWriting();
        setDefaultCursor();
        return -1;
    }
    if (written)
        flush();
    if (written)
        written = FileSystem::commitWhole(file, nullptr);
    else
        file.cancelWriting();
    setDefaultCursor();
    if (!written) {
        msgBox(QStringLiteral("ファイル書き込みに失敗しました！[") + path + QLatin1Char(']'));
        return -1;
    }
    return 0;
}

int importTableCsv(Query &fieldList, Query &work, const QString &path, int mode)
{
    setWaitCursor();
    Cp932LineReader reader;
    if (!reader.open(path)) {
        msgBox(Cp932LineReader::openFailedText(path));
        setDefaultCursor();
        return -2;
    }
    QString line;
    if (!reader.readLine(&line) && reader.failed()) {
        msgBox(Cp932LineReader::readFailedText(path));
        setDefaultCursor();
        return -2;
    }
    const QString name = textBefore(line, QStringLiteral(",")).toUpper();
    // Only a known table name ever reaches SQL.
    const QString table = matchExportable(name);
    if (table.isEmpty() || !tableExists(work, table)) {
        msgBox(QStringLiteral("インポート先テーブル[") + name + QStringLiteral("]が見つかりません。"));
        setDefaultCursor();
        return -1;
    }
    const int keys = primaryKeyCount(table);
    if (keys < 1) {
        msgBox(QStringLiteral("インポート先テーブル[") + name + QStringLiteral("]の主キー数が取得できません。"));
        setDefaultCursor();
        return -1;
    }

    SqlTransaction transaction;
    // A table that could not be emptied would refuse every row: stop at its one message.
    if ((mode == 3 && !execSql(work, QStringLiteral("DELETE FROM ") + table))
        || !openTableColumns(fieldList, table)) {
        transaction.rollback();
        setDefaultCursor();
        return -1;
    }
    const QVector<FieldInfo> columns = fieldList.fields();
    const int n = columns.size();
    const bool isTrd = table == QLatin1String("TRD");

    // Compiled once for the file; each line binds its values, which store
    // what the literals of sqlNum and sqlStr would. Messages show those literals.
    SqlStatement insertRow(insertAllColumnsSql(table, n));
    // "IS" finds a stored NULL key part as well as any other value.
    QString keyMatch = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
    for (int c = 0; c < keys && c < n; ++c)
        keyMatch += (c > 0 ? QStringLiteral(" AND ") : QString()) + columns.at(c).name + QStringLiteral(" IS ?");
    SqlStatement findRow(QStringLiteral("SELECT 1") + keyMatch + QStringLiteral(" LIMIT 1"));
    SqlStatement deleteRow(QStringLiteral("DELETE") + keyMatch);

    ImportBrands brands;
    // Replacing a row moves it to the end of the table, and its brand index
    // entry to a new place in an index that the lines of a file reach all
    // over. Keeping that index up to date costs about four times as much a
    // row as building it again over the table once, before the commit: it is
    // set aside when the rest of the file looks like a quarter of TRD or more.
    TrdIndexSetAside brandAside;
    qint64 replaced = 0;
    // The rows are read, split and bound as UTF-8 text, the database's own,
    // without a string for each value; strings are made only for a message.
    QByteArray utf8;
    std::vector<QByteArrayView> values;
    QByteArray scratch;  // values with doubled quotes
    QByteArray unNulled; // text values without their NULs
    std::vector<QByteArrayView> bound;
    std::vector<QByteArrayView> key;
    QStringList literals;
    while (reader.readUtf8Line(&utf8)) {
        splitCsvFields(utf8, n, &values, &scratch);
        if (values.empty())
            continue;
        bound.assign(std::size_t(n), QByteArrayView());
        // A NUL would end the text in the database: it is dropped, as sqlStr drops it.
        qsizetype nuls = 0;
        for (int c = 0; c < int(values.size()); ++c)
            if (!columns.at(c).isNumber)
                nuls += values[c].count('\0');
        unNulled.resize(nuls > 0 ? utf8.size() : 0);
        char *out = unNulled.data();
        for (int c = 0; c < int(values.size()); ++c) {
            const QByteArrayView v = values[c];
            if (columns.at(c).isNumber) {
                bound[c] = isExactDecimal(v) ? v : QByteArrayView();
            } else if (nuls > 0 && v.contains('\0')) {
                const char *start = out;
                for (char ch : v)
                    if (ch != '\0')
                        *out++ = ch;
                bound[c] = QByteArrayView(start, out - start);
            } else {
                bound[c] = v;
            }
        }
        key.assign(bound.begin(), bound.begin() + std::min(keys, n));
        literals.clear();
        auto literal = [&](int c) {
            if (literals.isEmpty()) {
                for (int i = 0; i < n; ++i)
                    literals << (i < int(values.size()) ? sqlLiteral(QString::fromUtf8(values[i]), columns.at(i).isNumber)
                                                        : QStringLiteral("NULL"));
            }
            return literals.at(c);
        };
        auto where = [&] {
            QString text = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
            for (int c = 0; c < keys && c < n; ++c) {
                if (c > 0)
                    text += QStringLiteral(" AND ");
                text += columns.at(c).name;
                // NULL never equals NULL: a stored NULL key part is found with IS NULL.
                text += literal(c) == QLatin1String("NULL") ? QStringLiteral(" IS NULL") : QLatin1Char('=') + literal(c);
            }
            return text;
        };
        if (mode == 1
            && findRow.openTexts(key, [&] { return QStringLiteral("SELECT 1") + where() + QStringLiteral(" LIMIT 1"); })
            && !findRow.eof())
            continue;

        auto insertText = [&] {
            QStringList all;
            for (int c = 0; c < n; ++c)
                all << literal(c);
            return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES (") + all.join(QLatin1Char(','))
                + QLatin1Char(')');
        };
        if (mode == 2) {
            // The stored row goes only when the new one takes its place.
            SqlTransaction row;
            if (!deleteRow.execTexts(key, [&] { return QStringLiteral("DELETE") + where(); })
                || !insertRow.execTexts(bound, insertText))
                continue;
            row.commit();
            if (isTrd && ++replaced == kBrandAsideJudgedAt && reader.bytesRead() > 0) {
                const qint64 toCome = replaced * (reader.size() - reader.bytesRead()) / reader.bytesRead();
                const qint64 rows = sqliteCount(sqliteHandle(), QStringLiteral("SELECT COUNT(*) FROM TRD"));
                if (rows >= 0 && toCome >= rows / 4)
                    brandAside.drop(brandIndex());
            }
        } else if (!insertRow.execTexts(bound, insertText)) {
            continue;
        }

        if (isTrd && values.size() >= 8 && !values[6].isEmpty() && !values[7].isEmpty())
            brands.upsert(work, values[1], values[6], values[7]);
    }
    // Built again only for rows that are to be kept; one that cannot be built undoes the import.
    if (!reader.failed() && !brandAside.restore()) {
        reader.close();
        transaction.rollback();
        setDefaultCursor();
        return -1;
    }
    return finishImport(reader, transaction, path);
}
