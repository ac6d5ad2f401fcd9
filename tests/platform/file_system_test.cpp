/*
 * Runs the folder and file helpers on real temporary folders, which are removed when each test
 * ends. Small files made by touch() give them something to list, compare and replace.
 */
#include "support/gtest_qt.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Returns void because ASSERT_TRUE needs it, and a failure leaves only this helper. The bytes
// reach the disk when f is closed on return.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}
} // namespace

TEST(FileSystem, PlainFilesLeaveOutFoldersDotFilesAndLinks)
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + QLatin1Char('/');
    touch(d + QStringLiteral("b.db"));
    touch(d + QStringLiteral("a.db-journal"));
    touch(d + QStringLiteral(".hidden"));
    QDir().mkdir(d + QStringLiteral("sub"));
    QFile::link(d + QStringLiteral("b.db"), d + QStringLiteral("link"));
    // The names come back sorted, as b.db was made first. The link is left out although it points
    // to a plain file.
    EXPECT_EQ(FileSystem::plainFiles(d), QStringList({QStringLiteral("a.db-journal"), QStringLiteral("b.db")}));
    EXPECT_EQ(FileSystem::plainFiles(d + QStringLiteral("none")), QStringList());
}

TEST(FileSystem, FoldersAndReplace)
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + QLatin1Char('/');
    EXPECT_FALSE(FileSystem::makeFolder(d + QStringLiteral("x/y"))); // one level only
    EXPECT_TRUE(FileSystem::makeFolderPath(d + QStringLiteral("x/y")));
    EXPECT_TRUE(FileSystem::makeFolder(d + QStringLiteral("x/y"))); // exists already

    touch(d + QStringLiteral("old"), "old");
    touch(d + QStringLiteral("new"), "new");
    // This path runs through the folder x made above, so the comparison has to resolve it and not
    // compare the texts.
    EXPECT_TRUE(FileSystem::sameFile(d + QStringLiteral("old"), d + QStringLiteral("x/../old")));
    EXPECT_FALSE(FileSystem::sameFile(d + QStringLiteral("old"), d + QStringLiteral("new")));
    // The source comes first. Its content takes over the target's name, and the source is gone
    // afterwards.
    EXPECT_TRUE(FileSystem::replaceFile(d + QStringLiteral("new"), d + QStringLiteral("old")));
    QFile f(d + QStringLiteral("old"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("new")));

    // None of this path exists, so the free space must come from a folder above it.
    EXPECT_GT(FileSystem::freeBytes(d + QStringLiteral("not/yet/made/file")), 0);
    EXPECT_FALSE(FileSystem::volumeName(d).isEmpty());
}
