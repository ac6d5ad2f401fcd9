/*
 * Checks the user's web site list from text line to opened page. Parsing turns lines into numbered
 * entries, a second step decides which addresses become a URL, and file tests compare the written
 * bytes before reading them back. The cases use temporary files and plain values, so no window or
 * database is needed.
 */
#include "support/gtest_qt.h"

#include "prices/site_list.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(SiteList, LinesWithNameAndAddressShowKeepingTheirIndex)
{
    // The prefix has 19 characters, so the whole address has 139 and the cut to 100 leaves 81 of
    // the letters.
    const QString longAddress = QStringLiteral("http://127.0.0.1:9/") + QString(120, QLatin1Char('a'));
    // 99 ASCII bytes and a double-byte character: the cut never keeps half of it.
    const QString splitAddress = QString(99, QLatin1Char('b')) + QStringLiteral("株");
    const QStringList lines = {
        QStringLiteral("株価,http://127.0.0.1:9/a"),
        QStringLiteral("見出しだけの行"),
        QStringLiteral("ニュース,http://127.0.0.1:9/b,c"),
        QStringLiteral(",http://127.0.0.1:9/no-name"),
        QStringLiteral("空,"),
        QStringLiteral("長い,") + longAddress,
        QStringLiteral("境目,") + splitAddress,
    };
    const QList<WebSite> sites = parseWebSites(lines);
    ASSERT_EQ(sites.size(), 4);
    EXPECT_EQ(sites[0].index, 0);
    EXPECT_EQ(sites[0].name, QStringLiteral("株価"));
    EXPECT_EQ(sites[0].address, QStringLiteral("http://127.0.0.1:9/a"));
    EXPECT_EQ(sites[1].index, 2);
    // The text is split at the first comma, so later commas stay in the address.
    EXPECT_EQ(sites[1].address, QStringLiteral("http://127.0.0.1:9/b,c"));
    EXPECT_EQ(sites[2].index, 5);
    EXPECT_EQ(sites[2].address, longAddress.left(100));
    // The character after the 99 letters would fill bytes 100 and 101, so it is dropped whole.
    EXPECT_EQ(sites[3].address, QString(99, QLatin1Char('b')));
}

TEST(SiteList, OnlyWebAndFileAddressesOpen)
{
    struct Case {
        const char *address;
        const char *url; // "" when nothing is opened
    };
    // An address without a scheme gets http in front, although "localhost:" could itself be read
    // as a scheme. A refused address gives an empty URL, whose text is "".
    const Case cases[] = {
        {"http://127.0.0.1:9/x", "http://127.0.0.1:9/x"},
        {"https://127.0.0.1:9/", "https://127.0.0.1:9/"},
        {"localhost:9/quotes", "http://localhost:9/quotes"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/", ""},
        {"mailto:someone@example.com", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(webSiteUrl(QString::fromUtf8(c.address)).toString(), QString::fromUtf8(c.url)) << c.address;
}

TEST(SiteList, WrittenInCp932WithCrLfAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VELMO_WEB.DAT"));
    QString error;
    ASSERT_TRUE(writeWebSiteLines(path, {QStringLiteral("株価,http://127.0.0.1:9/a/"), QStringLiteral("x,y")}, &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are compared because reading back with the matching function would not reveal
    // a wrong encoding or line end. The last line ends in CR LF too.
    EXPECT_EQ(file.readAll(), QByteArray("\x8a\x94\x89\xbf,http://127.0.0.1:9/a/\r\nx,y\r\n"));
    QStringList lines;
    ASSERT_TRUE(readWebSiteLines(path, &lines));
    EXPECT_EQ(lines, QStringList({QStringLiteral("株価,http://127.0.0.1:9/a/"), QStringLiteral("x,y")}));

    // An empty list is a successful write that replaces the old content with a file of zero bytes,
    // while reading a missing file reports failure.
    ASSERT_TRUE(writeWebSiteLines(path, {}, &error));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(readWebSiteLines(dir.filePath(QStringLiteral("missing.DAT")), &lines));
}
