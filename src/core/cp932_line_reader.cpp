#include "core/cp932_line_reader.h"

#include "core/table_csv.h"
#include "platform/cp932.h"

bool Cp932LineReader::open(const QString &path)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

bool Cp932LineReader::readLine(QString *line)
{
    if (!file_.isOpen() || file_.atEnd())
        return false;
    QByteArray bytes = file_.readLine();
    // Every line before the end holds at least its line end: nothing read is
    // a read error (a removed medium), which would otherwise never reach the end.
    if (bytes.isEmpty())
        return false;
    chompLine(bytes);
    *line = Cp932::decode(bytes);
    return true;
}
