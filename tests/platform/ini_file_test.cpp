/*
 * Checks that saving an INI file changes only what was set: other lines keep their place and
 * spelling, a value can't bring in lines of its own, and a failed save leaves the old file as it
 * was. Each test works in its own temporary folder and reads the result back as raw bytes or
 * through a second IniFile.
 */
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Expects text with bare LF; a CRLF passed in would come out as CR CR LF.
QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}
} // namespace

TEST(IniFile, WritesKeepEveryOtherLineInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.INI");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // LF only on input, a comment, a blank line before the next section, a foreign key.
    f.write("; note\n[Trd]\nleft=1\nOTHER = keep me \n\n[DIR]\nIMPORT=" + Cp932::encode("C:\\表\\") + "\n");
    // Closing writes out what QFile still buffers, so IniFile finds the whole text.
    f.close();

    IniFile ini(path);
    // Section and key match in any case, and the blanks around the value aren't part of it, though
    // the saved line keeps them.
    EXPECT_EQ(ini.readString("TRD", "OTHER", "-"), "keep me");
    EXPECT_EQ(ini.readString("dir", "import", "-"), "C:\\表\\");
    EXPECT_EQ(ini.readString("TRD", "MISSING", "-"), "-");
    EXPECT_EQ(ini.readInteger("TRD", "LEFT", 9), 1);
    ini.writeInteger("TRD", "LEFT", -5);  // existing key: its own spelling stays
    ini.writeInteger("TRD", "WIDTH", 640); // new key: after the section's last key, before the blank line
    ini.writeString("NEW", "KEY", "値");   // new section: at the end
    ASSERT_TRUE(ini.save());

    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Every line end is now CRLF, also on the lines that weren't set.
    EXPECT_EQ(back.readAll(), crlf("; note\n[Trd]\nleft=-5\nOTHER = keep me \nWIDTH=640\n\n[DIR]\nIMPORT=")
                                  + Cp932::encode("C:\\表\\") + crlf("\n[NEW]\nKEY=") + Cp932::encode("値") + "\r\n");
}

TEST(IniFile, MissingFileGivesDefaultsAndSaveCreatesIt)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("none.INI"));
    EXPECT_EQ(ini.readInteger("WINDOW", "WIDTH", 640), 640);
    ini.writeInteger("WINDOW", "WIDTH", 800);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(IniFile(dir.filePath("none.INI")).readInteger("window", "width", 0), 800);
}

TEST(IniFile, LineBreaksOfAValueNeverMakeKeysOfTheirOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.INI");
    IniFile ini(path);
    ini.writeString("DIR", "EXPORT", "/a\r\n[WINDOW]\r\nLEFT=99\nTOP=7\r");
    ASSERT_TRUE(ini.save());
    const IniFile back(path);
    EXPECT_FALSE(back.contains("WINDOW", "LEFT"));
    EXPECT_FALSE(back.contains("DIR", "TOP"));
    // Only the CR and LF characters go; "[WINDOW]" and "LEFT=99" stay as plain text within the
    // value.
    EXPECT_EQ(back.readString("DIR", "EXPORT", "-"), "/a[WINDOW]LEFT=99TOP=7");
}

TEST(IniFile, SaveThatTheDiskCutsShortKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.INI");
    IniFile ini(path);
    ini.writeInteger("WINDOW", "WIDTH", 800);
    ASSERT_TRUE(ini.save());
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    ini.writeString("DIR", "EXPORT", "/a/long/enough/folder/name/");
    QString error;
    {
        // The block holds the limit for this one save, which needs more than 8 bytes and so can't
        // finish.
        const FileSizeLimit full(8);
        EXPECT_FALSE(ini.save(&error));
    }
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    // Hidden files are listed too, so a temporary file left by the failed save would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.INI"});
}
