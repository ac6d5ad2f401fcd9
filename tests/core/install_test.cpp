#include "support/gtest_qt.h"

#include "core/install.h"
#include "core/settings.h"
#include "core/settings_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The schema carries a comment beside every column; a comment must never end,
// join or hide a statement, and text in quotes is never a comment.
TEST(Install, ScriptStatements)
{
    struct Case {
        const char *script;
        QStringList statements;
    };
    const Case cases[] = {
        {"-- head; with a semicolon\nCREATE TABLE A (\n  X TEXT, -- one; two\n  Y REAL -- last;\n);\n",
         {"CREATE TABLE A (\n  X TEXT, \n  Y REAL \n)"}},
        {"CREATE TABLE A (X TEXT); -- after the end\nCREATE TABLE B (Y TEXT);", {"CREATE TABLE A (X TEXT)", "CREATE TABLE B (Y TEXT)"}},
        {"INSERT INTO T VALUES ('-', '--;', 'it''s; -- x');", {"INSERT INTO T VALUES ('-', '--;', 'it''s; -- x')"}},
        {"A; ;\n-- only a comment\n", {"A"}},
        {"A;\nB", {"A", "B"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlScriptStatements(QString::fromUtf8(c.script)), c.statements) << c.script;
}

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// A new program folder has the settings file a first close would write from
// the defaults, so the quote hosts can be set before the first start; a file
// that is there is never replaced.
TEST(Install, SettingsFileWithItsDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(installProgramFolder(dir.path(), &error)) << error.toStdString();
    const QString installed = dir.path() + QStringLiteral("/velmo.INI");
    const QByteArray bytes = fileBytes(installed);
    EXPECT_TRUE(bytes.contains("[STOCKP]\r\nSTARTF=0\r\nDOMHOST=\r\nUSHOST=\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[DIR]\r\nEXPORT=" + dir.path().toUtf8() + "/Export/\r\n")) << bytes.toStdString();

    app_dir = dir.path() + QStringLiteral("/");
    ASSERT_NE(settingsIniFile(), installed); // this test program's own file, not yet there
    EXPECT_TRUE(saveIniSettings(loadIniSettings()));
    EXPECT_EQ(fileBytes(settingsIniFile()), bytes);
    app_dir.clear();

    QFile hand(installed);
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    hand.write("[STOCKP]\r\nDOMHOST=127.0.0.1:8080\r\n");
    hand.close();
    ASSERT_TRUE(installProgramFolder(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(installed), QByteArray("[STOCKP]\r\nDOMHOST=127.0.0.1:8080\r\n"));

    // A file that cannot be written is named in the failure.
    const QString nowhere = dir.path() + QStringLiteral("/missing/");
    EXPECT_FALSE(installIniSettings(nowhere, &error));
    EXPECT_TRUE(error.contains(nowhere + QStringLiteral("velmo.INI"))) << error.toStdString();
}
