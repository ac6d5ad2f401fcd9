/*
 * Holds the file as sections of decoded lines and splits a line into key and value only when it is
 * looked up. The constructor fills that list; reads and writes both go through findSection() and
 * findKey(), so they agree on which line a key means. Writes change only the list in memory, and
 * nothing reaches the disk until save() joins the lines again through bytes().
 */
#include "platform/ini_file.h"

#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QFile>
#include <QSaveFile>

namespace {
// The section name of a "[name]" line, or a null text for any other line.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return QString();
    // Text after the bracket is ignored: "[A] x" names the section A.
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

// Splits at the first "=", so "a=b=c" gives the key "a" and the value "b=c". Blank lines, ";"
// comments and lines with nothing before the "=" are refused, and the outputs are then left
// untouched. `value` may be null, `key` may not.
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool parseDecimal(const QString &text, int *out)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    if (i == t.size())
        return false;
    // Digits only after the one optional sign, so "12a" fails here; "2147483648" passes and fails
    // in toInt(), being past the int range.
    for (int j = i; j < t.size(); ++j) {
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    *out = v;
    return true;
}
} // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    // The leading part exists before any line is read, so sections_.last() is valid even for lines
    // ahead of the first header.
    sections_.append(Section{});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    QList<QByteArray> lines = data.split('\n');
    // Text that ends in a line feed splits into one empty last piece; kept, it would add a blank
    // line at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = Cp932::decode(line);
        const QString name = sectionName(text);
        if (!name.isNull())
            sections_.append(Section{name, {text}});
        else
            sections_.last().lines.append(text);
    }
}

// Starts at 1 to pass over the leading part, whose keys are thus never found. Of sections with the
// same name, the first wins.
int IniFile::findSection(const QString &section) const
{
    for (int i = 1; i < sections_.size(); ++i) {
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(const Section &section, const QString &key) const
{
    for (int i = 1; i < section.lines.size(); ++i) {
        QString k;
        if (splitKeyLine(section.lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(sections_[s], key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const int s = findSection(section);
    if (s < 0)
        return fallback;
    const int k = findKey(sections_[s], key);
    if (k < 0)
        return fallback;
    QString name, value;
    splitKeyLine(sections_[s].lines[k], &name, &value);
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    if (!contains(section, key))
        return fallback;
    int v = 0;
    return parseDecimal(readString(section, key, QString()), &v) ? v : 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &text)
{
    // A line break in a value would start lines of its own: keys never set.
    QString value = text;
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    int s = findSection(section);
    if (s < 0) {
        sections_.append(Section{section, {QLatin1Char('[') + section + QLatin1Char(']')}});
        s = sections_.size() - 1;
    }
    // Taken only after the append above, which may move the list's storage.
    Section &sec = sections_[s];
    const int k = findKey(sec, key);
    if (k >= 0) {
        // The key keeps the file's spelling, but spaces around "=" go: "Key = 1" becomes "Key=2".
        QString name;
        splitKeyLine(sec.lines[k], &name, nullptr);
        sec.lines[k] = name + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so a blank line before the
    // next section stays where it was.
    int at = sec.lines.size();
    // With "[A]", "x=1" and a blank line, `at` goes from 3 to 2; it stops at 1, so the header
    // stays first.
    while (at > 1 && sec.lines[at - 1].trimmed().isEmpty())
        --at;
    sec.lines.insert(at, key + QLatin1Char('=') + value);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    for (const Section &sec : sections_) {
        for (const QString &line : sec.lines) {
            out += Cp932::encode(line);
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::save(QString *error) const
{
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray text = bytes();
    if (file.write(text) != text.size()) {
        if (error)
            *error = file.errorString();
        // Drops the partial text, so the file at path_ stays as it was.
        file.cancelWriting();
        return false;
    }
    return FileSystem::commitWhole(file, error);
}
