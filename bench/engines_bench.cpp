// Times the recalculation engines on a synthetic ledger: a full recalculation
// (cash balances, then holdings), an incremental one after one new trade, and
// the application of one split. Arguments: the numbers of trades (default
// 20000 40000), so that doubling shows whether the cost stays linear.
#include "support/bench_folder.h"
#include "support/reference_engines.h"
#include "support/synthetic_ledger.h"

#include "core/VELMO_dm.h"
#include "engine/cash_balances.h"
#include "engine/holdings.h"
#include "core/install.h"
#include "core/settings.h"
#include "core/sql.h"
#include "engine/stock_changes.h"
#include "platform/confirm_dialog.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {
// The false argument keeps Qt from opening a closed connection here, so the statement runs only on
// the database that openBenchFolder has opened.
void exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection), false));
    q.exec(sql);
}

// Gives 0 when the query yields no row or its first value is NULL.
int count(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection), false));
    q.exec(sql);
    return q.next() ? q.value(0).toInt() : 0;
}

// Wall time and the process's processor time: on a shared machine the
// second shows the engine's own cost when the first is disturbed.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = 0;
    // Processor time is summed over all threads of the process; 2 s and 500000000 ns give 2.5.
    static double cpuNow()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    void start()
    {
        wall.start();
        cpu0 = cpuNow();
    }
    double wallSeconds() const { return wall.nsecsElapsed() / 1e9; }
    double cpuSeconds() const { return cpuNow() - cpu0; }
};

// Adding spans leaves out whatever ran between the two laps.
struct Span {
    double wall = 0;
    double cpu = 0;
    Span operator+(const Span &o) const { return {wall + o.wall, cpu + o.cpu}; }
};

// Reads the clock without stopping it, so a second lap would still count from the last start().
Span lap(const Clock &c)
{
    return {c.wallSeconds(), c.cpuSeconds()};
}

// The rate comes from wall time: 20000 rows in 0.5 s print as 40000 rows/s. A zero time prints 0
// instead of dividing.
void line(const char *what, int rows, const Span &s)
{
    std::printf("  %-34s %7d rows %8.3f s (cpu %6.3f s) %10.0f rows/s\n", what, rows, s.wall, s.cpu,
                s.wall > 0 ? rows / s.wall : 0.0);
}

// Every TRD and HVSTOCK row, each value with its storage class.
QByteArray checksum()
{
    // The fixed sort order matters: the hash depends on the sequence of rows, and two ledgers are
    // compared by hash alone.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *select : {"SELECT * FROM TRD ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT",
                               "SELECT * FROM HVSTOCK ORDER BY CRNCYCD,BRANDCD"}) {
        QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection), false));
        q.setForwardOnly(true);
        q.exec(QLatin1String(select));
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                // The type name keeps an integer 100 apart from a real 100.0, which both read
                // "100" as text. A NULL becomes a bare "~", which no stored value can produce,
                // since those have a colon after their type.
                hash.addData(v.isNull() ? QByteArray("~") : QByteArray(v.typeName()) + ':' + v.toString().toUtf8());
                hash.addData(QByteArray("|"));
            }
            hash.addData(QByteArray("\n"));
        }
    }
    return hash.result().toHex().left(16);
}

// The three pointers have the same type, so the compiler cannot notice a swapped pair in the
// braced lists of benchOne; keep the order cash, holdings, changes.
struct Engines {
    int (*cash)();
    int (*holdings)();
    int (*changes)();
};

// What one sequence of runs wrote and how long each took.
struct Outcome {
    Span full, incremental, split;
    QByteArray afterFull, afterIncremental, afterSplit;
};

// A fresh program folder with the same synthetic ledger; the full run, one
// new trade, one split, each timed and followed by the checksum.
bool runSequence(int trades, const Engines &engines, bool report, Outcome *out)
{
    // Declared before data, so that data is destroyed first and the folder is removed only
    // afterwards.
    QTemporaryDir dir;
    Tdm data;
    if (!openBenchFolder(dir, data))
        return false;
    // Both runs of benchOne pass the same number of trades and rely on getting the same ledger;
    // otherwise their checksums could not be compared.
    const SyntheticLedger ledger = generateLedger(trades);
    const int rows = ledger.trades + ledger.otherRows;
    if (report)
        std::printf("%d trades, %d rows in TRD, database %lld KiB\n", ledger.trades, rows,
                    QFileInfo(databaseFile()).size() / 1024);
    Clock t;
    // Done before the clock starts, so the reset is not part of the full run's time.
    resetDerivedColumns();
    t.start();
    engines.cash();
    const Span cash = lap(t);
    t.start();
    engines.holdings();
    const Span holdings = lap(t);
    out->full = cash + holdings;
    // Each checksum is taken after its lap, which keeps the hashing out of the measured times.
    out->afterFull = checksum();
    if (report) {
        line("full: cash balances", rows, cash);
        line("full: holdings", ledger.trades, holdings);
        line("full: cash balances + holdings", rows, cash + holdings);
        std::printf("  (%d oversold holdings, %d sales costed)\n",
                    count(QStringLiteral("SELECT COUNT(*) FROM HVSTOCK WHERE RSTSTOCKS<0")),
                    count(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE STATCD='29'")));
    }

    // CASHBLNC is not given a value, and the reference cash engine starts at the first dated row
    // where it is NULL. The number 9998 on the ledger's last date puts the trade behind that day's
    // lower numbers, so little is left to walk. One arg() call fills both %1 places, the trade and
    // the delivery date.
    exec(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                        "CNTRCTSUM,DLVRYSUM,DLVRYDT,STATCD) VALUES ('1','1','%1',9998,'11','1000','銘柄1000',100,1000,"
                        "100000,100500,'%1','00')")
             .arg(ledger.lastDate));
    t.start();
    engines.cash();
    engines.holdings();
    out->incremental = lap(t);
    out->afterIncremental = checksum();
    if (report)
        line("incremental after one new trade", rows + 1, out->incremental);

    // One share becomes two: the reference engine turns a quantity of 100 into 100 * 2 / 1 = 200,
    // for rows delivered up to the base date 20190401. It picks up a change only while CHNGUPDF is
    // '0'.
    exec(QStringLiteral("INSERT INTO STOCKCHNG (BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD,BSTOCKS,ASTOCKS,CHNGUPDF) "
                        "VALUES ('20190401','20190402','1','1','%1',1,2,'0')")
             .arg(ledger.splitBrand));
    t.start();
    // The reference version also rebuilds the holdings before it returns, so its split time
    // includes that work.
    const int rescaled = engines.changes();
    out->split = lap(t);
    out->afterSplit = checksum();
    if (report) {
        line("one split", rows + 1, out->split);
        std::printf("  (%d rows rescaled)\n", rescaled);
    }
    // dm points at the local data and app_dir names the temporary folder; both end with this
    // function, so they are cleared before the next sequence sets them again.
    dm->closeDatabase();
    dm = nullptr;
    app_dir.clear();
    return true;
}

// The engines write into the ledger they run on, so each set gets its own folder and starts from
// unprocessed rows.
void benchOne(int trades)
{
    Outcome program, reference;
    if (!runSequence(trades, {updateCashBalances, updateHoldings, applyStockChanges}, true, &program))
        return;
    if (!runSequence(trades, {reference::cashBalances, reference::holdingsRun, reference::stockChanges}, false,
                     &reference))
        return;
    // Below 1 the program's engines are faster: 0.2 s against 2.0 s gives 0.10. A reference time
    // of zero gives 0.
    auto ratio = [](const Span &a, const Span &b) { return b.wall > 0 ? a.wall / b.wall : 0.0; };
    std::printf("  against the straightforward engines on the same ledger:\n");
    std::printf("  %-34s %8.3f s, program/reference %5.2f, rows %s\n", "reference: full", reference.full.wall,
                ratio(program.full, reference.full), program.afterFull == reference.afterFull ? "equal" : "DIFFERENT");
    std::printf("  %-34s %8.3f s, program/reference %5.2f, rows %s\n", "reference: incremental",
                reference.incremental.wall, ratio(program.incremental, reference.incremental),
                program.afterIncremental == reference.afterIncremental ? "equal" : "DIFFERENT");
    std::printf("  %-34s %8.3f s, program/reference %5.2f, rows %s\n", "reference: one split", reference.split.wall,
                ratio(program.split, reference.split), program.afterSplit == reference.afterSplit ? "equal" : "DIFFERENT");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A differing stored balance is kept; no window is shown.
    setConfirmBackend([](const QString &) { return ConfirmAnswer::No; });
    // An empty sleeper, so that no pause requested through it enters the times.
    setSqlSleeper([](int) {});
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    // The defaults apply only when no argument was given. Text that is not a number converts to 0
    // and is skipped in the loop below, so "abc" alone runs nothing.
    if (sizes.isEmpty())
        sizes = {20000, 40000};
    for (int n : sizes) {
        if (n > 0)
            benchOne(n);
    }
    return 0;
}
