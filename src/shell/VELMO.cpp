// The program entry: the application, the data module, the main window.
#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "shell/VELMO_main.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle());
    QApplication::setApplicationDisplayName(appTitle());

    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);

    app_dir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    Tdm data;
    dm = &data;
    QString error;
    if (!dm->openDatabase(databaseFile(), &error)) {
        msgBox(QStringLiteral("データベースを開けません！\n") + QDir::toNativeSeparators(databaseFile()) + QLatin1Char('\n') + error);
        dm = nullptr;
        return 1;
    }

    Tf_main mainWindow;
    f_main = &mainWindow;
    mainWindow.show();
    const int rc = app.exec();
    f_main = nullptr;
    dm->closeDatabase();
    dm = nullptr;
    return rc;
}
