/*
 * Each test starts from a fresh program folder, cleared settings and a new main window, with
 * message boxes and status texts landing in one ordered log. SetUp lets the base fixture open the
 * database before the window is built, and TearDown goes the other way. A test can plant an INI
 * file with writeIni before the start-up and compare the raw bytes with iniBytes after the
 * shutdown.
 */
#include "shell_fixture.h"

#include "core/VELMO_common.h"
#include "platform/cp932.h"
#include "shell/startup.h"

#include <QFile>

void resetSettingsGlobals()
{
    for (QString *s : {&ini_dir_export, &ini_dir_import, &ini_web_autoupdf, &ini_stockp_startf, &ini_stockp_domhost, &ini_stockp_ushost, &ini_import_overf,
                       &ini_ptflo_autoupdf, &cfg_sellord, &cfg_dvdtcd, &cfg_overtrdf, &cfg_logf, &cfg_bkupdir,
                       &cfg_bkupquitf})
        s->clear();
    for (int *i : {&ini_trd_left, &ini_trd_top, &ini_trd_width, &ini_trd_height, &ini_web_left, &ini_web_top,
                   &ini_web_width, &ini_web_height, &ini_web_autoupdtm, &ini_ptflo_left, &ini_ptflo_top,
                   &ini_ptflo_width, &ini_ptflo_height, &ini_ptflo_autoupdtm, &cfg_bkupnum, &cfg_bkupcnt})
        *i = 0;
    for (double *d : {&cfg_capital, &cfg_cttitrate, &cfg_cttptrate, &cfg_cttitrateo, &cfg_cttptrateo, &cfg_dvditrate,
                      &cfg_dvdptrate, &cfg_dvditrateo, &cfg_dvdptrateo})
        *d = 0;
    startup_stage = 0;
}

void ShellTest::SetUp()
{
    ProgramFolderTest::SetUp();
    resetSettingsGlobals();
    // One log for both, so a test sees what came first.
    setMsgBoxBackend([this](MsgKind, const QString &text) {
        events << QStringLiteral("msg:") + text;
        return 1;
    });
    window = std::make_unique<Tf_main>();
    f_main = window.get();
    installAppShell({[this](int, const QString &text) { events << QStringLiteral("status:") + text; },
                     [this] { return window->clientSize(); }});
}

void ShellTest::TearDown()
{
    // Cleared first, so the global never points at a destroyed window.
    f_main = nullptr;
    window.reset();
    resetSettingsGlobals();
    ProgramFolderTest::TearDown();
}

void ShellTest::writeIni(const QStringList &lines)
{
    QFile f(settingsIniFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QByteArray ShellTest::iniBytes() const
{
    QFile f(settingsIniFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
