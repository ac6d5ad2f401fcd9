#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

// Reads a CP932 text file line by line. A line ends with LF or CR LF (the end
// is removed); a line of any length is returned whole, so a long value is never
// split into rows of its own.
class Cp932LineReader {
public:
    // The message of a file that cannot be opened.
    static QString openFailedText(const QString &path);
    // The message of a file that stopped reading half-way.
    static QString readFailedText(const QString &path);

    // Opens regular files only: a pipe or a device chosen as a file would
    // block or never end.
    bool open(const QString &path);
    void close() { file_.close(); }
    // False at the end of the file, and after a read error.
    bool readLine(QString *line);
    // The same line as UTF-8 text, in `line`'s storage used again: for a
    // file read row by row into the database.
    bool readUtf8Line(QByteArray *line);
    // Whether reading stopped at a read error rather than at the end.
    bool failed() const { return failed_; }
    // How far the lines returned so far reach into the file, and its size:
    // how much of it is still to come.
    qint64 bytesRead() const { return file_.pos() - (block_.size() - start_); }
    qint64 size() const { return file_.size(); }

private:
    // The bytes of the next line without its end, valid until the next read.
    bool nextLine(QByteArrayView *bytes);

    QFile file_;
    bool failed_ = false;
    // Read a block at a time: one read and one allocation per line cost
    // more than splitting the line off.
    QByteArray block_;
    qsizetype start_ = 0; // of the unread bytes in block_
    bool atEnd_ = false;
};

// One line read as bytes without its line end (LF or CR LF).
QByteArrayView chompLine(QByteArrayView line);
