#include "support/gtest_qt.h"

#include "core/install.h"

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
