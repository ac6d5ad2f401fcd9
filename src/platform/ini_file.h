#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A Windows-style INI file: "[SECTION]" lines and "KEY=value" lines, CP932,
// CR LF. Sections and keys are found without regard to case; writing keeps
// every other line of the file (unknown keys, comments) in its order.
class IniFile {
public:
    // Reads the file when it exists; a missing or unreadable file is empty.
    explicit IniFile(const QString &path);

    const QString &path() const { return path_; }

    bool contains(const QString &section, const QString &key) const;
    // The value of the key, trimmed; `fallback` when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // `fallback` when the key is missing; 0 when its value is not a decimal integer.
    int readInteger(const QString &section, const QString &key, int fallback) const;

    // Sets the key, adding it (and its section) at the end when missing; line
    // breaks of the value are left out.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);

    // Writes the whole file (replacing it only once the new text is complete).
    bool save(QString *error = nullptr) const;

    // The file's text as it would be saved (CR LF line ends), for checks.
    QByteArray bytes() const;

private:
    struct Section {
        QString name;      // empty for the lines before the first section
        QStringList lines; // the header line first (none for the leading part)
    };
    int findSection(const QString &section) const;
    int findKey(const Section &section, const QString &key) const;

    QString path_;
    QList<Section> sections_;
};
