#include "imports/csv_fields.h"

namespace {
// Calls `onValue(start, length)` for each value of the line, from the left, at
// most `maxFields` times; the quotes around a quoted value are left out.
// Shared by the UTF-16 and the UTF-8 form: only ASCII separates values.
template <typename Char, typename OnValue>
void forEachCsvField(const Char *text, qsizetype n, int maxFields, OnValue onValue)
{
    if (n == 0 || maxFields <= 0)
        return;
    int count = 0;
    qsizetype pos = 0;
    while (count < maxFields) {
        if (pos < n && text[pos] == '"') {
            // Quoted: a pair of quotes belongs to the value; a quote before "," or the end closes it.
            const qsizetype start = pos + 1;
            qsizetype i = start;
            qsizetype end = n;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    if (i + 1 == n || text[i + 1] == ',') {
                        end = i;
                        break;
                    }
                }
                ++i;
            }
            onValue(start, end - start);
            pos = end == n ? n : end + 1; // now at the "," or at the end
        } else {
            qsizetype comma = pos;
            while (comma < n && text[comma] != ',')
                ++comma;
            onValue(pos, comma - pos);
            pos = comma;
        }
        ++count;
        if (pos >= n)
            break;
        ++pos; // past the ","
        if (pos == n) {
            // A line ending in "," holds one more, empty value.
            if (count < maxFields)
                onValue(pos, 0);
            break;
        }
    }
}

// Where two quotes stand for one, the value is written into `out` with one;
// returns the units written. `out` has room for the whole value.
template <typename Char>
qsizetype undoubleQuotes(const Char *value, qsizetype n, Char *out)
{
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        out[w++] = value[i];
        if (value[i] == '"' && i + 1 < n && value[i + 1] == '"')
            ++i;
    }
    return w;
}

template <typename Char>
bool hasDoubledQuote(const Char *value, qsizetype n)
{
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (value[i] == '"' && value[i + 1] == '"')
            return true;
    return false;
}
} // namespace

QStringList splitCsvFields(const QString &line, int maxFields)
{
    QStringList values;
    const char16_t *text = reinterpret_cast<const char16_t *>(line.utf16());
    forEachCsvField(text, line.size(), maxFields, [&](qsizetype start, qsizetype length) {
        if (!hasDoubledQuote(text + start, length)) {
            values.append(line.mid(start, length));
            return;
        }
        QString value(length, Qt::Uninitialized);
        value.resize(undoubleQuotes(text + start, length, reinterpret_cast<char16_t *>(value.data())));
        values.append(value);
    });
    return values;
}

void splitCsvFields(QByteArrayView line, int maxFields, std::vector<QByteArrayView> *values, QByteArray *scratch)
{
    values->clear();
    // Values written with one quote for two never take more room than the line.
    scratch->resize(line.size());
    qsizetype used = 0;
    const char *text = line.data();
    forEachCsvField(text, line.size(), maxFields, [&](qsizetype start, qsizetype length) {
        if (!hasDoubledQuote(text + start, length)) {
            values->emplace_back(text + start, length);
            return;
        }
        char *out = scratch->data() + used;
        const qsizetype written = undoubleQuotes(text + start, length, out);
        values->emplace_back(out, written);
        used += written;
    });
}
