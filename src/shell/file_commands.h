#pragma once

#include <functional>

#include <QString>

class QWidget;

// The main window's commands that run an operation themselves: the import
// of a broker trade history or a table CSV file, the manual backup and the
// restore. Each step that reaches a dialog or the common services is a
// function, so the commands can be run with stand-ins.

struct ImportSteps {
    // The file to import, starting in the given folder; empty when cancelled.
    std::function<QString(const QString &startFolder)> chooseFile;
    // kBrokerTradeFile, kTrdTableFile or kOtherFile (imports/broker_import.h).
    std::function<int(const QString &path)> detect;
    std::function<int(const QString &path, int kind)> importBroker;
    // The option chosen in the import-options dialog (0 to 2), -1 on Cancel.
    std::function<int()> chooseOption;
    // `mode` is one of the modes of importTableCsv (imports/table_csv.h).
    std::function<int(const QString &path, int mode)> importTable;
    // The cash balances, then the holdings, with their progress texts.
    std::function<void()> recalculate;
};

struct BackupSteps {
    // An existing folder, starting at the given one; `mayCreate` lets the
    // user make a new folder in the dialog. Empty when cancelled.
    std::function<QString(const QString &startFolder, bool mayCreate)> chooseFolder;
    std::function<int(const QString &source, const QString &destination)> backup;
    std::function<int(const QString &backupFolder, const QString &databaseFolder)> restore;
    // Closes the open MDI children through their own close; false when one stays.
    std::function<bool()> closeChildren;
};

void runImportCommand(const ImportSteps &steps);
void runBackupCommand(const BackupSteps &steps);
void runRestoreCommand(const BackupSteps &steps);

// The folder part of a path, with a trailing separator.
QString folderOf(const QString &path);
// The folder with a trailing separator (an empty text stays empty).
QString withTrailingSeparator(const QString &folder);

// The dialogs of the real commands.
QString chooseImportFile(QWidget *parent, const QString &startFolder);
QString chooseFolder(QWidget *parent, const QString &startFolder, bool mayCreate);
