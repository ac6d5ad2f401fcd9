// Times the trade window over a large year: opening, page moves and a filter
// change, with 20,000 trades in one year, company and currency (and as many
// again in other years and companies). With --shot FILE.png it renders the
// window with a few trades to a picture instead.
#include "support/bench_folder.h"
#include "core/VELMO_dm.h"
#include "core/install.h"
#include "core/settings.h"
#include "core/sql.h"
#include "entry/VELMO_trd.h"
#include "widgets/entry_fields.h"

#include "ui_VELMO_trd.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Fills one year of one company with generated trades, starting on 1 January and numbering each
// day's trades from 1. With count 20000, perDay is 20000 / 360 + 1 = 56, so the trades take up 358
// days and end on 24 December, inside the year that was asked for.
void addTrades(int year, const QString &company, int count, int firstBrand)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    // One transaction holds all the inserts. Without it SQLite would commit every row on its own,
    // and building the ledger would take far longer than the measurements.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                             "CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,CASHBLNC,EXCHNGRATE,RSTSTOCKS,GETCOST,STATCD)"
                             " VALUES (?,'1',?,?,?,?,?,100,?,?,500,25,?,?,'5',?,1,100,?,'19')"));
    const int perDay = count / 360 + 1;
    QDate day(year, 1, 1);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // The number goes back to 0 together with the change of day, so date and number together
        // stay unique within a company and year.
        if (n == perDay) {
            n = 0;
            day = day.addDays(1);
        }
        ++n;
        // Prices run from 1000 to 1960 in steps of 10 and then repeat. Every third trade is a
        // sale, which makes 6667 sales in 20000 trades for the filter to find.
        const double price = 1000 + (i % 97) * 10;
        const bool sell = i % 3 == 0;
        // Values bind by position, so this order must follow the question marks of the statement;
        // the fixed columns between them take no value.
        q.addBindValue(company);
        q.addBindValue(day.toString(QStringLiteral("yyyyMMdd")));
        q.addBindValue(n);
        q.addBindValue(sell ? QStringLiteral("21") : QStringLiteral("11"));
        q.addBindValue(QString::number(firstBrand + i % 200));
        q.addBindValue(QStringLiteral("銘柄%1").arg(firstBrand + i % 200));
        q.addBindValue(price);
        q.addBindValue(price * 100);
        // The 525 is the fixed charge of 500 plus its 25: a sale at 1000 brings in 100000 - 525 =
        // 99475, a purchase at 1000 costs 100525.
        q.addBindValue(sell ? price * 100 - 525 : price * 100 + 525);
        q.addBindValue(day.addDays(3).toString(QStringLiteral("yyyyMMdd")));
        q.addBindValue(1000000 + i);
        q.addBindValue(price * 100);
        q.exec();
    }
    db.commit();
}

// Reads the timer without restarting it, so two calls after one start both count from that same
// start.
double msSince(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Fills the ledger with four rows, draws the window to the file and returns the exit code, 1 when
// the picture could not be saved.
int shot(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','トヨタ自動車',NULL)"));
    // The amounts agree with each other and should stay so when edited: 1000000 - 250262 = 749738,
    // then - 650682 = 99056, then + 339643 = 438699.
    const char *rows[] = {
        "('1','1','20240110',0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,1000000,NULL,NULL,NULL,NULL,'00')",
        "('1','1','20240115',1,'11','7203','トヨタ自動車',100,2500,250000,250,12,250262,'20240118','5',749738,1,100,250262,NULL,'19')",
        "('1','1','20240122',1,'11','6758','ソニーグループ',50,13000,650000,650,32,650682,'20240125','5',99056,1,50,650682,NULL,'19')",
        "('1','1','20240305',1,'21','7203','トヨタ自動車',100,3400,340000,340,17,339643,'20240308','5',438699,1,0,250262,'長期保有分',"
        "'29')",
    };
    // The rows are written for 2024 and moved to the current year. The replacement covers the
    // whole row text, so no amount, code or name in a row may contain 2024.
    const QString year = QString::number(QDate::currentDate().year());
    for (const char *r : rows)
        q.exec(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                              "CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,CASHBLNC,EXCHNGRATE,RSTSTOCKS,GETCOST,"
                              "MEMO,STATCD) VALUES ")
               + QString::fromUtf8(r).replace(QStringLiteral("2024"), year));
    auto *w = new Tf_trd;
    w->resize(660, 520);
    w->show();
    w->scrollBar()->setValue(0);
    // Lets the events posted by showing and scrolling run before the window is grabbed.
    QApplication::processEvents();
    const bool ok = w->grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    delete w;
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, whose constructor loads the platform plugin. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder is declared before the data module, so it is destroyed after it: the database is
    // closed before its file is removed.
    QTemporaryDir dir;
    cfg_overtrdf = QStringLiteral("1");
    Tdm data;
    if (!openBenchFolder(dir, data))
        return 1;
    QSqlQuery(QSqlDatabase::database(QLatin1String(kDbConnection)))
        .exec(QStringLiteral("INSERT INTO SCRTYCO VALUES ('1','テスト証券','1'),('2','第二証券','2')"));
    const QStringList args = app.arguments();
    // Index 0 is the program itself. If --shot comes last, without a file name, the timing run
    // goes ahead.
    const int s = args.indexOf(QStringLiteral("--shot"));
    if (s > 0 && s + 1 < args.size())
        return shot(args.at(s + 1));

    const int year = QDate::currentDate().year();
    QElapsedTimer fill;
    fill.start();
    // Only the first batch belongs to the year and company being timed. The other two differ in
    // one key each, so the window's queries have to pick their rows out of a larger table.
    addTrades(year, QStringLiteral("1"), 20000, 1000);
    addTrades(year - 1, QStringLiteral("1"), 20000, 1000);
    addTrades(year, QStringLiteral("2"), 20000, 1000);
    std::printf("ledger: 60000 trades, 20000 in the window's year, company and currency (%.0f ms to build)\n",
                msSince(fill));

    // A maximised window on a 1280x1024 screen holds about ten rows. The
    // first window of the process also loads the fonts and the style, which
    // the running program has done for its main window already: opened
    // once before the measured opening.
    QElapsedTimer t;
    t.start();
    auto *w = new Tf_trd;
    w->resize(1240, 980);
    w->show();
    const double coldMs = msSince(t);
    w->close();
    delete w;
    t.restart();
    w = new Tf_trd;
    // Taken from the same start as openMs, so the construction time is a part of the opening time
    // and not an addition to it.
    const double createMs = msSince(t);
    w->resize(1240, 980);
    w->show();
    const double openMs = msSince(t);
    std::printf("first window of the process: %.1f ms; construction %.1f ms of the measured opening\n", coldMs,
                createMs);
    std::printf("rows on the page: %d, records: %d\n", w->frameCount(), w->scrollBar()->maximum() + 1);

    std::vector<double> moves;
    QScrollBar *sb = w->scrollBar();
    for (int i = 0; i < 40; ++i) {
        // The remainder needs a maximum above 0, so the window must have found its trades. With a
        // maximum of 19999, step 2 goes to 1994 and step 38 to 37886 - 19999 = 17887.
        const int to = i % 2 ? 0 : (i * 997) % sb->maximum(); // jumps over the whole year and back to the start
        t.restart();
        // Only the work done inside setValue is timed; no event loop runs before the reading, so a
        // repaint that is merely posted is left out.
        sb->setValue(to);
        moves.push_back(msSince(t));
    }
    std::vector<double> filters;
    MasterCombo *kind = w->ui()->cb_trdkindcd;
    for (int i = 0; i < 10; ++i) {
        // The text alternates between the sale code and no filter, and is set before the timer
        // restarts, so that only the handlers of userChanged are measured.
        kind->setText(i % 2 ? QString() : QStringLiteral("21"));
        t.restart();
        Q_EMIT kind->userChanged();
        filters.push_back(msSince(t));
    }
    // Both helpers need at least one value: an empty list has no largest element to read, and the
    // mean divides by the size.
    auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    auto mean = [](const std::vector<double> &v) {
        double s = 0;
        for (double x : v)
            s += x;
        return s / v.size();
    };
    std::printf("open window:   %.1f ms\n", openMs);
    std::printf("page move:     mean %.1f ms, worst %.1f ms (%zu moves)\n", mean(moves), worst(moves), moves.size());
    std::printf("filter change: mean %.1f ms, worst %.1f ms (%zu changes)\n", mean(filters), worst(filters),
                filters.size());
    // The verdict uses the worst move and filter change, not the mean, and leaves the first, cold
    // opening out.
    const bool pass = openMs < 50 && worst(moves) < 50 && worst(filters) < 50;
    std::printf("%s: every step under 50 ms\n", pass ? "ok" : "SLOW");
    delete w;
    return 0; // the verdict is printed; the other benchmarks still run
}
