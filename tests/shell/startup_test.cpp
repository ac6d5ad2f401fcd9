/*
 * Runs the start-up and shutdown against a real INI file and database, then checks the globals,
 * the window, the files and the event log they leave. A test prepares the file or the CFG row
 * first, because runStartup reads both; it ends at stage 5, and runShutdown writes the settings
 * back and ends at stage 999. The stage is a global, so tests that run several rounds on one
 * window set it back to 1 before each. The timer tests call the tick by hand, so no test waits for
 * real time.
 */
#include "shell_fixture.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "shell/VELMO_cfg.h"
#include "shell/startup.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>

namespace {
// Every key of the settings file, in the order it is written.
const QStringList kAllKeys = {
    "[WINDOW]", "LEFT=", "TOP=", "WIDTH=", "HEIGHT=", "[DIR]", "EXPORT=", "IMPORT=", "[TRD]", "LEFT=", "TOP=",
    "WIDTH=", "HEIGHT=", "[WEB]", "LEFT=", "TOP=", "WIDTH=", "HEIGHT=", "AUTOUPDF=", "AUTOUPDTM=", "[STOCKP]",
    "STARTF=", "DOMHOST=", "USHOST=", "[IMPORT]", "OVERF=", "[PTFLO]", "LEFT=", "TOP=", "WIDTH=", "HEIGHT=", "AUTOUPDF=", "AUTOUPDTM="};

// Reduces a settings file to its skeleton: section lines stay whole and "LEFT=12" becomes "LEFT=",
// so order and completeness can be compared without the values. Latin-1 turns each byte into one
// character, so Japanese text in a value cannot upset the split. Blank lines are dropped.
QStringList keyShape(const QByteArray &bytes)
{
    QStringList out;
    for (const QString &line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << (line.startsWith(QLatin1Char('[')) ? line : line.left(line.indexOf(QLatin1Char('=')) + 1));
    return out;
}
} // namespace

class StartupTest : public ShellTest {};

TEST_F(StartupTest, WithoutAnIniFileTheDefaultsApplyAndCloseWritesEveryKey)
{
    // Moved off the defaults, so the position and size expected below can only come from the
    // start-up.
    window->move(100, 100);
    window->resize(900, 700);
    // What a restore cut short left behind goes at the next start.
    const QString leftover = app_dir + "DB/.velmo.db.restoring";
    QFile(leftover).open(QIODevice::WriteOnly);
    runStartup(window.get());
    EXPECT_EQ(startup_stage, 5);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->size(), QSize(640, 480));
    EXPECT_EQ(ini_dir_export, app_dir + "Export/");
    EXPECT_EQ(ini_dir_import, app_dir + "Import/");
    // The installation made both, so the dialogs open there.
    EXPECT_TRUE(QDir(ini_dir_export).exists() && QDir(ini_dir_import).exists());
    EXPECT_EQ(QList<int>({ini_trd_width, ini_trd_height, ini_web_width, ini_web_height, ini_ptflo_width,
                          ini_ptflo_height, ini_web_autoupdtm, ini_ptflo_autoupdtm}),
              QList<int>({640, 480, 640, 480, 800, 600, 60, 5}));
    EXPECT_EQ(QStringList({ini_web_autoupdf, ini_stockp_startf, ini_import_overf, ini_ptflo_autoupdf}),
              QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(cfg_bkupdir, app_dir + "DB/Backup/"); // BKUPDIR NULL in a new database
    EXPECT_EQ(cfg_bkupnum, 3);                      // stored as REAL: read as 3, not "3.0"

    runShutdown(window.get());
    EXPECT_EQ(startup_stage, 999);
    const QByteArray written = iniBytes();
    EXPECT_EQ(keyShape(written), kAllKeys);
    // The path is compared as UTF-8 while the file is CP932; the two agree as long as the folder's
    // path is ASCII.
    EXPECT_TRUE(written.contains("[DIR]\r\nEXPORT=" + (app_dir + "Export/").toUtf8() + "\r\n"));
}

TEST_F(StartupTest, StoredValuesRoundTripAndUnknownKeysSurvive)
{
    // Section and key names come in mixed case to show that lookup ignores it. [Trd] gives a width
    // but no height, so one value is read and the other falls back to its default.
    writeIni({"; kept comment", "[window]", "left=12", "top=34", "width=1000", "height=abc", "Extra=1", "", "[DIR]",
              "IMPORT=/data/取込/", "[Trd]", "WIDTH=700", "", "[OTHER]", "KEY=値", "[PTFLO]", "AUTOUPDF=1",
              "AUTOUPDTM=15"});
    runStartup(window.get());
    EXPECT_EQ(window->pos(), QPoint(12, 34));
    EXPECT_EQ(window->width(), 1000);
    EXPECT_EQ(ini_dir_import, "/data/取込/");
    EXPECT_EQ(ini_trd_width, 700);
    EXPECT_EQ(ini_trd_height, 480); // missing: the default
    EXPECT_EQ(ini_ptflo_autoupdf, "1");
    EXPECT_EQ(ini_ptflo_autoupdtm, 15);

    // Changed after loading and absent from the file above, so both must be added to it by the
    // shutdown.
    ini_trd_left = 55;
    ini_stockp_startf = "1";
    runShutdown(window.get());
    const IniFile ini(settingsIniFile());
    EXPECT_EQ(ini.readInteger("TRD", "LEFT", -1), 55);
    EXPECT_EQ(ini.readString("STOCKP", "STARTF", ""), "1");
    EXPECT_EQ(ini.readString("DIR", "IMPORT", ""), "/data/取込/");
    EXPECT_EQ(ini.readString("OTHER", "KEY", ""), "値");
    EXPECT_EQ(ini.readString("WINDOW", "Extra", ""), "1");
    const QByteArray bytes = iniBytes();
    // The old lines are edited in place: the comment stays on top and the lower-case spelling is
    // kept, rather than the file being written afresh in the layout of kAllKeys.
    EXPECT_TRUE(bytes.startsWith("; kept comment\r\n[window]\r\nleft=12\r\n"));
    EXPECT_TRUE(bytes.contains(Cp932::encode("KEY=値\r\n")));
}

TEST_F(StartupTest, IntegerKeyThatIsNotANumberReadsZero)
{
    // A key that is present but unreadable gives 0, unlike a missing key, which gives its default.
    // "abc", an empty value and "12.5" all read as 0, blanks around 300 are ignored, and -7 is
    // taken without clamping.
    writeIni({"[TRD]", "LEFT=abc", "TOP=", "WIDTH= 300 ", "HEIGHT=12.5", "[WEB]", "AUTOUPDTM=-7"});
    runStartup(window.get());
    EXPECT_EQ(QList<int>({ini_trd_left, ini_trd_top, ini_trd_width, ini_trd_height, ini_web_autoupdtm}),
              QList<int>({0, 0, 300, 0, -7}));
}

// Records the settings dialog's showing and closes it with Cancel.
class DialogShown : public QObject {
public:
    // The list is borrowed and must outlive the filter.
    explicit DialogShown(QStringList *events) : events_(events) {}
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The cast holds because the filter is installed on a dialog and nothing else.
            auto *dialog = static_cast<QDialog *>(object);
            *events_ << QStringLiteral("dialog:") + dialog->windowTitle();
            // A modal dialog is shown before its event loop starts, so the reject is queued to run
            // inside that loop. Without it the dialog would wait for a user and the test would
            // hang.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        // The event is only observed; the dialog still handles it.
        return false;
    }

private:
    QStringList *events_;
};

// A capital of 0, NULL or text that is no number brings the offer and the dialog first, then the
// stock change status. A real amount leaves just the status and the empty text that clears it.
TEST_F(StartupTest, CapitalZeroOrNullOffersTheSettingsBeforeTheStockChanges)
{
    const QString offer = "msg:まずはじめに、環境設定を行ってください。\n（[設定]メニューの[環境設定]より、いつでも変更できます）";
    Tf_cfg cfg;
    // The global borrows a local object, so it is cleared again before the test returns.
    f_cfg = &cfg;
    DialogShown shown(&events);
    cfg.installEventFilter(&shown);
    for (const char *capital : {"0", "NULL", "'abc'", "1000000"}) {
        sql(QStringLiteral("UPDATE CFG SET CAPITAL=%1").arg(capital));
        events.clear();
        // The previous round left the stage at 5; the next start-up has to begin from 1.
        startup_stage = 1;
        runStartup(window.get());
        const QStringList expected = QString(capital) == "1000000"
            ? QStringList{"status:株式変更更新中", "status:"}
            : QStringList{offer, "dialog:環境設定", "status:株式変更更新中", "status:"};
        EXPECT_EQ(events, expected) << capital;
    }
    f_cfg = nullptr;
}

// A missing row is not the same as a capital of zero: nothing is loaded and no settings are
// offered, yet the start-up still runs to its last stage.
TEST_F(StartupTest, EmptyCfgLoadsNothingAndStillFinishes)
{
    sql("DELETE FROM CFG");
    runStartup(window.get());
    EXPECT_EQ(startup_stage, 5);
    EXPECT_TRUE(cfg_bkupdir.isEmpty());
    EXPECT_FALSE(events.contains(QStringLiteral("msg:まずはじめに、環境設定を行ってください。\n（[設定]メニューの[環境設定]より、いつでも変更できます）")));
}

TEST_F(StartupTest, CloseBeforeTheStartUpChangesNothing)
{
    // WIDTH=abc serves as a tell-tale: had the close saved the globals, a number would stand in
    // its place and the byte comparison would fail.
    writeIni({"[WINDOW]", "LEFT=5", "[TRD]", "WIDTH=abc"});
    const QByteArray before = iniBytes();
    const QStringList cfgBefore = rows("SELECT * FROM CFG");
    window->show();
    EXPECT_EQ(startup_stage, 1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(rows("SELECT * FROM CFG"), cfgBefore);
    // A shutdown that had really run would have left 999.
    EXPECT_EQ(startup_stage, 1);
}

// BKUPCNT holds the generation used last. The next one is BKUPCNT + 1, going back to 1 once that
// passes BKUPNUM: with 3 and 1 the backup goes to folder 2, with 3 and 3 to folder 1. A BKUPNUM of
// 0 therefore stays at folder 1, and with BKUPQUITF 0 neither the folders nor the count change.
TEST_F(StartupTest, BackupGenerationsAtClose)
{
    struct Case {
        int num, cnt;
        const char *quit;
        QString dir; // empty: the default folder
        int folderUsed; // 0: no backup
        // What BKUPCNT must read after the close.
        int cntStored;
    };
    const Case cases[] = {
        {2, 2, "1", {}, 1, 1},
        {3, 1, "1", {}, 2, 2},
        {3, 3, "1", {}, 1, 1},
        {0, 0, "1", {}, 1, 1},
        {0, 5, "1", {}, 1, 1},
        {3, 2, "0", {}, 0, 2},
        {2, 0, "1", "nested/deeper", 1, 1}, // no trailing separator, parents missing
    };
    for (const Case &c : cases) {
        // Built without a closing slash on purpose, to show that the shutdown copes with such a
        // folder.
        const QString base = c.dir.isEmpty() ? QString() : folder() + c.dir;
        sql(QStringLiteral("UPDATE CFG SET BKUPNUM=%1, BKUPCNT=%2, BKUPQUITF='%3', BKUPDIR=%4")
                .arg(c.num)
                .arg(c.cnt)
                .arg(c.quit)
                .arg(base.isEmpty() ? QStringLiteral("NULL") : sqlStr(base)));
        // Clears the backups of the case before, or an old generation would be taken for a new
        // one.
        QDir(folder() + "DB/Backup").removeRecursively();
        startup_stage = 1;
        runStartup(window.get());
        runShutdown(window.get());
        const QString root = base.isEmpty() ? folder() + "DB/Backup/" : base + "/";
        // Looks at all three folders, so a backup in the wrong generation fails as well as a
        // missing one.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(QFile::exists(root + QString::number(n) + "/velmo.db"), n == c.folderUsed)
                << c.num << "," << c.cnt << "," << c.quit << " generation " << n;
        EXPECT_EQ(scalar("SELECT BKUPCNT FROM CFG"), QString::number(c.cntStored));
        EXPECT_EQ(scalar("SELECT BKUPDIR FROM CFG"), base); // the stored value stays as it was
    }
}

// The first tick does the start-up, which enables the quit command and leaves the timer running.
// The second starts the quote update if STARTF is "1", and a further tick must not repeat it.
TEST_F(StartupTest, QuoteUpdateAtStartRunsOnceAtTheSecondTick)
{
    for (const char *startf : {"1", "0"}) {
        // Has to be written before the first tick, since that is when the file is read.
        writeIni({"[STOCKP]", QStringLiteral("STARTF=") + startf});
        window = std::make_unique<Tf_main>();
        // The callbacks from SetUp look up the window member when called and so follow the new
        // window, but this global has to be moved by hand.
        f_main = window.get();
        int updates = 0;
        window->quoteUpdate = [&] { ++updates; };
        window->tm_mainTimer();
        EXPECT_EQ(updates, 0);
        EXPECT_TRUE(window->tm_main->isActive());
        EXPECT_TRUE(window->mi_quit->isEnabled());
        window->tm_mainTimer();
        window->tm_mainTimer();
        EXPECT_EQ(updates, QString(startf) == "1" ? 1 : 0) << startf;
        EXPECT_FALSE(window->tm_main->isActive());
    }
}

TEST_F(StartupTest, FirstTickComesFromTheTimer)
{
    EXPECT_EQ(startup_stage, 1);
    EXPECT_TRUE(window->tm_main->isActive());
    EXPECT_EQ(window->tm_main->interval(), 1000);
    EXPECT_FALSE(window->mi_quit->isEnabled());
}

TEST_F(StartupTest, DueStockChangesAreAppliedAndReported)
{
    // A capital above zero keeps the settings offer out of the event log.
    sql("UPDATE CFG SET CAPITAL=1000000");
    // One month after the change date of 1 May, so the change is due, while the trade of 1 April
    // lies before it. TearDown puts the clock back.
    setNow(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    sql("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,CNTRCTSUM,DLVRYSUM,"
        "DLVRYDT,STATCD) VALUES ('1','1','20240401',1,'11','7203','銘柄7203',100,1000,100000,100000,'20240403','00')");
    // One share becomes two, so the trade's 100 shares end up as 100 × 2 / 1 = 200.
    sql("INSERT INTO STOCKCHNG (BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD,BSTOCKS,ASTOCKS,CHNGUPDF) VALUES "
        "('20240501','20240501','1','1','7203',1,2,'0')");
    runStartup(window.get());
    EXPECT_EQ(events, QStringList({"status:株式変更更新中",
                                   "msg:株式変更を行いました。\n(変更された取引データは1件あります。詳細はログを参照してください。)",
                                   "status:"}));
    EXPECT_EQ(scalar("SELECT CHNGSTOCKS FROM TRD"), "200");
}
