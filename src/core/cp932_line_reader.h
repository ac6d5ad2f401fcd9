#pragma once

#include <QFile>
#include <QString>

// Reads a CP932 text file line by line. A line ends with LF or CR LF (the end
// is removed); a line of any length is returned whole, so a long value is never
// split into rows of its own.
class Cp932LineReader {
public:
    bool open(const QString &path);
    void close() { file_.close(); }
    // False at the end of the file.
    bool readLine(QString *line);

private:
    QFile file_;
};
