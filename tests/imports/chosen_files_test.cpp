/*
 * Hands a named pipe to both imports, the file detection and the copy, and checks that each
 * refuses it. Opening a pipe for reading normally blocks until a writer appears, so a missing
 * check would hang the program.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/files.h"
#include "imports/broker_import.h"
#include "imports/table_csv.h"

#include <QFile>

// The files the user chooses for an import or a copy.
class Files : public ProgramFolderTest {};

TEST_F(Files, ChosenFilesThatAreNotRegularAreRefusedWithoutWaiting)
{
    const NamedPipe pipe(folder() + QStringLiteral("pipe.CSV"));
    const QString openFailed = QStringLiteral("ファイルオープンに失敗しました！[") + pipe.path() + QLatin1Char(']');
    EXPECT_EQ(importTableCsv(dm->qry_tbl, dm->qry_wk, pipe.path(), 1), -2);
    EXPECT_EQ(msg->texts(), QStringList{openFailed});
    msg->clear();
    EXPECT_EQ(importBrokerTrades(dm->qry_tbl, dm->qry_wk, pipe.path(), 11), -2);
    EXPECT_EQ(msg->texts(), QStringList{openFailed});
    EXPECT_EQ(detectImportFile(pipe.path()), 0);
    msg->clear();
    EXPECT_EQ(copyFile(pipe.path(), folder() + QStringLiteral("copy")), 1);
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("ファイルオープンエラー:") + pipe.path()});
    // A refused source leaves no target behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("copy")));
}
