/*
 * Serves lines out of a buffer filled in 64 KiB blocks. Both readers go through nextLine, which
 * returns a view into that buffer, and they decode it before the next call can move the bytes.
 * open must come first, as it also resets the state left by an earlier file.
 */
#include "core/cp932_line_reader.h"

#include "platform/cp932.h"
#include "platform/file_system.h"

#include <algorithm>

QString Cp932LineReader::openFailedText(const QString &path)
{
    return QStringLiteral("ファイルオープンに失敗しました！[") + path + QLatin1Char(']');
}

QString Cp932LineReader::readFailedText(const QString &path)
{
    return QStringLiteral("ファイル読み込みに失敗しました！[") + path + QLatin1Char(']');
}

QByteArrayView chompLine(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    // Runs after the LF is gone, so "abc\r\n" gives "abc"; a last line "abc\r" without LF loses
    // its CR too.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool Cp932LineReader::open(const QString &path)
{
    failed_ = false;
    atEnd_ = false;
    block_.resize(0);
    start_ = 0;
    return FileSystem::openRegularFile(file_, path);
}

bool Cp932LineReader::nextLine(QByteArrayView *bytes)
{
    if (!file_.isOpen() || failed_)
        return false;
    constexpr qsizetype kBlock = 65536;
    // No CP932 trail byte equals LF, so searching raw bytes cannot cut a character in half.
    qsizetype end = block_.indexOf('\n', start_);
    while (end < 0 && !atEnd_) {
        // Keep the unread part and read the next block behind it.
        block_.remove(0, start_);
        start_ = 0;
        const qsizetype kept = block_.size();
        block_.resize(kept + kBlock);
        const qint64 got = file_.read(block_.data() + kept, kBlock);
        block_.resize(kept + std::max<qint64>(got, 0));
        // A read error (a removed medium), or nothing read before the end of
        // the file's size: the rest of the file cannot be had.
        if (got < 0 || file_.error() != QFileDevice::NoError || (got == 0 && file_.pos() < file_.size())) {
            failed_ = true;
            return false;
        }
        if (got == 0)
            atEnd_ = true;
        else
            end = block_.indexOf('\n', kept);
    }
    // With "a\nb" the last call finds no LF and returns "b"; with "a\n" nothing is left after "a",
    // so no extra empty line appears.
    if (start_ >= block_.size())
        return false;
    const qsizetype stop = end < 0 ? block_.size() : end + 1;
    *bytes = chompLine(QByteArrayView(block_.constData() + start_, stop - start_));
    start_ = stop;
    return true;
}

bool Cp932LineReader::readLine(QString *line)
{
    QByteArrayView bytes;
    if (!nextLine(&bytes))
        return false;
    *line = Cp932::decode(bytes);
    return true;
}

bool Cp932LineReader::readUtf8Line(QByteArray *line)
{
    QByteArrayView bytes;
    if (!nextLine(&bytes))
        return false;
    Cp932::decodeToUtf8(bytes, line);
    return true;
}
