// The program entry: the application, the data module, then the windows in
// the order below, and the event loop.
#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "entry/VELMO_cashblnc.h"
#include "entry/VELMO_dvd.h"
#include "entry/VELMO_exchng.h"
#include "entry/VELMO_hvstock.h"
#include "entry/VELMO_stockchng.h"
#include "entry/VELMO_tgl.h"
#include "platform/window_font.h"
#include "prices/VELMO_stockp.h"
#include "prices/VELMO_website.h"
#include "prices/web_browser.h"
#include "reports/VELMO_fitr.h"
#include "reports/VELMO_prpty.h"
#include "reports/VELMO_statistics.h"
#include "reports/tax_forms.h"
#include "shell/VELMO_cfg.h"
#include "shell/VELMO_export.h"
#include "shell/VELMO_import.h"
#include "shell/VELMO_main.h"
#include "shell/VELMO_mnt.h"
#include "shell/VELMO_pick.h"
#include "shell/VELMO_verinfo.h"
#include "shell/velmo_application.h"

#include <exception>

#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The windows that live for the whole run, created after the main window (so
// they are its children and go with it) and shown when their command asks.
// The MDI children (f_trd, f_web, f_ptflo, f_log) are created on first use.
void createWindows()
{
    f_cfg = new Tf_cfg(f_main);
    f_verinfo = new Tf_verinfo(f_main);
    f_mnt = new Tf_mnt(f_main);
    f_pick = new Tf_pick(f_mnt);
    f_export = new Tf_export(f_main);
    f_cashblnc = new Tf_cashblnc(f_main);
    f_hvstock = new Tf_hvstock(f_main);
    f_tgl = new Tf_tgl(f_main);
    f_stockchng = new Tf_stockchng(f_main);
    f_dvd = new Tf_dvd(f_main);
    f_exchng = new Tf_exchng(f_main);
    f_fitr = new Tf_fitr(f_main);
    f_statistics = new Tf_statistics(f_main);
    f_stockp = new Tf_stockp(f_main);
    f_stockp->assetComputation = [] {
        if (f_prpty)
            f_prpty->CalcPrpty();
    };
    f_main->quoteUpdate = [] {
        if (f_stockp)
            f_stockp->UpdatePricesFromInternet(QuoteTable::STOCKP, QString());
    };
    f_prpty = new Tf_prpty(f_main);
    f_import = new Tf_import(f_main);
    f_website = new Tf_website(f_main);
    createTaxForms(f_main);
}

int run(VelmoApplication &app)
{
    app_dir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    Tdm data;
    dm = &data;
    QString error;
    if (!dm->openDatabase(databaseFile(), &error)) {
        msgBox(QStringLiteral("データベースを開けません！\n") + QDir::toNativeSeparators(databaseFile()) + QLatin1Char('\n')
               + error);
        dm = nullptr;
        return 1;
    }

    Tf_main mainWindow;
    f_main = &mainWindow;
    createWindows();
    mainWindow.show();
    const int rc = app.exec();
    f_main = nullptr;
    dm->closeDatabase();
    dm = nullptr;
    return rc;
}
} // namespace

int main(int argc, char **argv)
{
    prepareWebEngine();
    keepNotoForJapanese();
    VelmoApplication app(argc, argv);
    // No display name: on X11 Qt would append it to every window's caption
    // ("メンテナンス — Velmo"); the windows carry their own captions.
    QApplication::setApplicationName(appTitle());

    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);

    try {
        return run(app);
    } catch (const std::exception &e) {
        showExceptionBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showExceptionBox(QString());
    }
    return 0;
}
