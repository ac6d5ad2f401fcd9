#include "core/csv_fields.h"

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kComma = QLatin1Char(',');

QString undoubleQuotes(QStringView value)
{
    QString out = value.toString();
    if (out.contains(kQuote))
        out.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}
} // namespace

QStringList splitCsvFields(const QString &line, int maxFields)
{
    QStringList values;
    const QStringView text(line);
    const qsizetype n = text.size();
    if (n == 0 || maxFields <= 0)
        return values;
    qsizetype pos = 0;
    while (values.size() < maxFields) {
        if (pos < n && text[pos] == kQuote) {
            // Quoted: a pair of quotes belongs to the value; a quote before "," or the end closes it.
            const qsizetype start = pos + 1;
            qsizetype i = start;
            qsizetype end = n;
            while (i < n) {
                if (text[i] == kQuote) {
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        i += 2;
                        continue;
                    }
                    if (i + 1 == n || text[i + 1] == kComma) {
                        end = i;
                        break;
                    }
                }
                ++i;
            }
            values.append(undoubleQuotes(text.mid(start, end - start)));
            pos = end == n ? n : end + 1; // now at the "," or at the end
        } else {
            qsizetype comma = text.indexOf(kComma, pos);
            if (comma < 0)
                comma = n;
            values.append(undoubleQuotes(text.mid(pos, comma - pos)));
            pos = comma;
        }
        if (pos >= n)
            break;
        ++pos; // past the ","
        if (pos == n) {
            // A line ending in "," holds one more, empty value.
            if (values.size() < maxFields)
                values.append(QString());
            break;
        }
    }
    return values;
}
