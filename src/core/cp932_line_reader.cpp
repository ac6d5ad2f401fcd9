#include "core/cp932_line_reader.h"

#include "core/msgbox.h"
#include "core/sql_transaction.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

QString Cp932LineReader::openFailedText(const QString &path)
{
    return QStringLiteral("ファイルオープンに失敗しました！[") + path + QLatin1Char(']');
}

QString Cp932LineReader::readFailedText(const QString &path)
{
    return QStringLiteral("ファイル読み込みに失敗しました！[") + path + QLatin1Char(']');
}

int finishImport(Cp932LineReader &reader, SqlTransaction &unit, const QString &path)
{
    reader.close();
    setDefaultCursor();
    // Rows of a file that could not be read to its end are not kept.
    if (reader.failed()) {
        unit.rollback();
        msgBox(Cp932LineReader::readFailedText(path));
        return -2;
    }
    return commitUnit(unit) ? 0 : -1;
}

void chompLine(QByteArray &line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
}

bool Cp932LineReader::open(const QString &path)
{
    failed_ = false;
    return FileSystem::openRegularFile(file_, path);
}

bool Cp932LineReader::readLine(QString *line)
{
    if (!file_.isOpen() || failed_)
        return false;
    QByteArray bytes = file_.readLine();
    // Nothing read before the end of the file's size, or an error of the
    // device (a removed medium): the rest of the file cannot be had.
    if (file_.error() != QFileDevice::NoError || (bytes.isEmpty() && file_.pos() < file_.size())) {
        failed_ = true;
        return false;
    }
    if (bytes.isEmpty())
        return false;
    chompLine(bytes);
    *line = Cp932::decode(bytes);
    return true;
}
