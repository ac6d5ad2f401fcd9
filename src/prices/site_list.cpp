/*
 * Loads and saves the site list and turns its lines into addresses to open. Reading and writing
 * treat lines as plain text, and parseWebSites alone splits them, so a line that makes no site
 * survives an edit and save. webSiteUrl makes the last check, on the address itself.
 */
#include "prices/site_list.h"

#include "core/cp932_line_reader.h"
#include "core/settings.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr int addressBytes = 100;
}

QString webSiteListPath()
{
    return app_dir + QStringLiteral("VELMO_WEB.DAT");
}

bool readWebSiteLines(const QString &path, QStringList *lines)
{
    lines->clear();
    if (!QFileInfo(path).isFile())
        return false;
    Cp932LineReader reader;
    if (!reader.open(path))
        return false;
    QString line;
    while (reader.readLine(&line))
        *lines << line;
    // After an error midway the result is false, but the lines read so far stay in the list.
    return !reader.failed();
}

bool writeWebSiteLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp932::encode(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return FileSystem::commitWhole(file, error);
}

QList<WebSite> parseWebSites(const QStringList &lines)
{
    QList<WebSite> sites;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int comma = line.indexOf(QLatin1Char(','));
        WebSite site;
        // Counts skipped lines too: "A,x", an empty line and "B,y" give sites 0 and 2.
        site.index = i;
        site.name = comma < 0 ? line : line.left(comma);
        // Later commas belong to the address: "A,x?p=1,2" gives "x?p=1,2".
        site.address = comma < 0 ? QString() : Cp932::cutToBytes(line.mid(comma + 1), addressBytes);
        if (!site.name.isEmpty() && !site.address.isEmpty())
            sites << site;
    }
    return sites;
}

QUrl webSiteUrl(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // fromUserInput also yields other schemes, for instance ftp for a host starting with "ftp.";
    // those are refused here.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("file")))
        return QUrl();
    return url;
}
