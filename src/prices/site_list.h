#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The web-site list file: one line per site, "name,address", in CP932 with
// CR LF. Lines without a name or an address stay in the file and keep their
// place in the numbering, but show no site.

struct WebSite {
    int index = 0;   // the line's index in the file, from 0
    QString name;    // the text before the first ","
    QString address; // the text after it, at most 100 CP932 bytes
};

// app_dir + "VELMO_WEB.DAT"
QString webSiteListPath();

// The lines of the file; false when it is not a readable plain file.
bool readWebSiteLines(const QString &path, QStringList *lines);

// Writes the lines, each ended by CR LF, replacing the file only when the
// whole text is on disk. False with the reason in `error` otherwise; the old
// file is then kept.
bool writeWebSiteLines(const QString &path, const QStringList &lines, QString *error);

// The sites of the lines that have both a name and an address.
QList<WebSite> parseWebSites(const QStringList &lines);

// The address as a user would type it into a browser ("example.com" reads as
// http), or an empty URL unless it is http, https or file.
QUrl webSiteUrl(const QString &address);
