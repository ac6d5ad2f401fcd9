#include "imports/table_csv.h"

#include "core/cp932_line_reader.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QSaveFile>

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
    const WaitCursorScope wait;
    // Written aside and put in place only when complete: a failed export keeps the previous file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        msgBox(Cp932LineReader::openFailedText(path));
        return kExportFileFailed;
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
        return kExportFailed;
    }
    if (written)
        flush();
    if (written)
        written = FileSystem::commitWhole(file, nullptr);
    else
        file.cancelWriting();
    if (!written) {
        msgBox(QStringLiteral("ファイル書き込みに失敗しました！[") + path + QLatin1Char(']'));
        return kExportFailed;
    }
    return kExportDone;
}
