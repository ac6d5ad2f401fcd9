// Times the table CSV export, the import in its three modes and the broker
// trade-history import on a synthetic ledger, at N and N/2 rows (best of three
// runs each), and prints rows per second and how the time grows.
//   table_csv_bench [N]   (default 100000 trade rows; the broker file has N/5 lines)

#include "support/bench_folder.h"
#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/install.h"
#include "imports/broker_import.h"
#include "imports/table_csv.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Shared by check, print, the message backend and the growth loop in main. Nothing stops at a
// failure: the run goes on, and main turns a count above zero into exit code 1 at the end.
int failures = 0;

// How many times the time of N/2 rows N rows may take: a linear cost doubles,
// and the tenth above that is room for the noise of a shared machine.
const double kMaxGrowth = 2.2;

// Wall-clock seconds for one call of work, so whatever else the lambda does is timed too. That is
// why runOnce keeps its row counts outside the lambdas.
double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// First column of the first row as text. A failed query or an empty result gives a null string,
// which toInt() turns into 0, so the row-count checks in runOnce then report a failure.
QString scalar(const QString &select)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection)));
    return q.exec(select) && q.next() ? q.value(0).toString() : QString();
}

// N trades over three companies, two currencies, ten a day, 500 brands.
void fillTrades(int n)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    QSqlQuery q(db);
    q.exec(QStringLiteral("DELETE FROM TRD"));
    // One transaction around all the inserts, so that they are not committed one by one.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO TRD VALUES (?,?,?,?,?,NULL,?,?,?,?,?,?,?,?,?,'1',NULL,?,?,1,NULL,?,?,?,?,'19')"));
    const QDate start(2000, 1, 4);
    // The divisors nest: ten numbers, then three companies, then two currencies make 60 rows to a
    // date, so no two rows share company, currency, date and number. Row 75, for example, gets the
    // second day, company 2, currency 1 and number 6.
    for (int i = 0; i < n; ++i) {
        const QString date = start.addDays(i / 60).toString(QStringLiteral("yyyyMMdd"));
        const int brand = 1000 + i % 500;
        const double stocks = 100 * (1 + i % 9);
        const double price = 1234.5 + i % 97;
        // Values are bound by position, so the calls must keep the order of the question marks in
        // the INSERT; its NULLs and literals take no call.
        q.addBindValue(QString::number((i / 10) % 3 + 1));
        q.addBindValue(QString::number((i / 30) % 2 + 1));
        q.addBindValue(date);
        q.addBindValue(i % 10 + 1);
        q.addBindValue(i % 2 ? QStringLiteral("11") : QStringLiteral("21"));
        q.addBindValue(QString::number(brand));
        // Awkward on purpose: the quotes need escaping in a CSV, and ソ and 表 both have the
        // backslash code 0x5C as their second byte in CP932.
        q.addBindValue(QStringLiteral("銘柄ソ表\"%1\"").arg(brand));
        q.addBindValue(stocks);
        q.addBindValue(price);
        q.addBindValue(stocks * price);
        q.addBindValue(525.0);
        q.addBindValue(26.25);
        // 551.25 is the 525 and 26.25 bound just above, added together.
        q.addBindValue(stocks * price + 551.25);
        q.addBindValue(date);
        // Every seventh row has a text with a comma and quotes, the others NULL, so the CSV
        // carries both quoted and empty fields.
        q.addBindValue(i % 7 ? QVariant() : QVariant(QStringLiteral("メモ, \"引用\"")));
        q.addBindValue(1e6 + i * 0.01);
        q.addBindValue(stocks);
        q.addBindValue(stocks * price / 3);
        q.addBindValue(date);
        q.addBindValue(date);
        q.exec();
    }
    db.commit();
}

// Writes a CP932 file with preamble lines before the column header, then one row per trade and a
// closing totals row. The file is closed when f goes out of scope, so it is complete before the
// import is timed.
void writeBrokerFile(const QString &path, int lines)
{
    QString text = QStringLiteral("\"ダウンロード日時\",\"2026/12/21\"\r\n約定履歴照会\r\n\r\n"
                                  "約定日,銘柄,銘柄コード,市場,取引,期限,預り,課税,約定数量,約定単価,手数料,税額,受渡日,受渡金額\r\n");
    const QDate start(2020, 1, 6);
    for (int j = 0; j < lines; ++j) {
        const QString date = start.addDays(j / 50).toString(QStringLiteral("yyyy/MM/dd"));
        const int brand = 1000 + j % 300;
        text += date + QStringLiteral(",\"銘柄%1,株式会社\",%1,東証,%2,当日,%3,申告,%4,%5,500,25,")
                           .arg(brand)
                           .arg(j % 3 ? QStringLiteral("株式現物買") : QStringLiteral("株式現物売"))
                           .arg(j % 2 ? QStringLiteral("特定") : QStringLiteral("一般"))
                           .arg(100 * (1 + j % 5))
                           .arg(1500.5 + j % 40)
              + date + QStringLiteral(",%1\r\n").arg(100000 + j);
    }
    // The totals row has no date and must not become a trade: runOnce expects exactly as many rows
    // as there are trade lines.
    text += QStringLiteral(",合計,,,,,,,,,,,,999\r\n");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Cp932::encode(text));
}

// Seconds for each step. The lambda better in main fills this by position, so a new or moved field
// must be changed there too.
struct Times {
    double exportS, mode3S, mode2S, mode1S, brokerS;
};

// The steps depend on their order: the export writes the CSV that all three imports read back.
// File names are appended straight to dir, which must therefore end with a separator.
Times runOnce(const QString &dir, int n, int brokerLines)
{
    Times t{};
    const QString csv = dir + QStringLiteral("TRD.CSV");
    const QString broker = dir + QStringLiteral("broker.csv");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TRD");
    fillTrades(n);
    t.exportS = seconds([&] { check(exportTableCsv(dm->qry_tbl, dm->qry_wk, csv, QStringLiteral("TRD")) == 0, "export"); });
    t.mode3S = seconds([&] { check(importTableCsv(dm->qry_tbl, dm->qry_wk, csv, 3) == 0, "import mode 3"); });
    // Each mode reads the same n rows, so the count must stay n; an import that added them beside
    // the existing ones would leave 2n.
    check(scalar(count).toInt() == n, "mode 3 row count");
    t.mode2S = seconds([&] { check(importTableCsv(dm->qry_tbl, dm->qry_wk, csv, 2) == 0, "import mode 2"); });
    check(scalar(count).toInt() == n, "mode 2 row count");
    t.mode1S = seconds([&] { check(importTableCsv(dm->qry_tbl, dm->qry_wk, csv, 1) == 0, "import mode 1"); });
    check(scalar(count).toInt() == n, "mode 1 row count");

    // The broker rows are counted alone, so the trades have to go first.
    QSqlQuery(QSqlDatabase::database(QLatin1String(kDbConnection))).exec(QStringLiteral("DELETE FROM TRD"));
    writeBrokerFile(broker, brokerLines);
    t.brokerS = seconds([&] { check(importBrokerTrades(dm->qry_tbl, dm->qry_wk, broker, 11) == 0, "broker import"); });
    check(scalar(count).toInt() == brokerLines, "broker row count");
    return t;
}

// A limit of 0 means none: the line is printed without a verdict and cannot fail.
void print(const char *what, int rows, double s, double limit)
{
    std::printf("  %-28s %8d rows %7.3f s %10.0f rows/s%s\n", what, rows, s, rows / s,
                limit > 0 ? (s <= limit ? "  (within limit)" : "  (OVER LIMIT)") : "");
    if (limit > 0 && s > limit)
        ++failures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Text that is not a number becomes 0 and ends here too; below 2 the half-size run would have
    // no trades.
    if (n < 2) {
        std::fprintf(stderr, "usage: table_csv_bench [rows]\n");
        return 2;
    }
    QTemporaryDir dir;
    // Set before the folder is opened, so messages during setup count as failures as well. It
    // answers 1 at once and the run never waits for a user.
    setMsgBoxBackend([](MsgKind, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++failures;
        return 1;
    });
    Tdm data;
    if (!openBenchFolder(dir, data))
        return 1;
    QSqlQuery(QSqlDatabase::database(QLatin1String(kDbConnection)))
        .exec(QStringLiteral("INSERT INTO SCRTYCO VALUES ('9','E*TRADE','9')"));

    const int brokerLines = n / 5;
    // The best of three runs: the machine is shared, and the figures are what
    // the code costs. The two sizes take turns, so that a busy spell of the
    // machine slows both and not only the one that the growth is taken from.
    auto better = [](const Times &t, const Times &r) {
        return Times{std::min(t.exportS, r.exportS), std::min(t.mode3S, r.mode3S), std::min(t.mode2S, r.mode2S),
                     std::min(t.mode1S, r.mode1S), std::min(t.brokerS, r.brokerS)};
    };
    Times half = runOnce(app_dir, n / 2, brokerLines / 2);
    Times full = runOnce(app_dir, n, brokerLines);
    // Two more rounds after the first pair. The minimum is taken for each step separately, so the
    // figures kept may come from different runs.
    for (int run = 1; run < 3; ++run) {
        half = better(half, runOnce(app_dir, n / 2, brokerLines / 2));
        full = better(full, runOnce(app_dir, n, brokerLines));
    }
    // The limits hold for 100,000 trade rows and 20,000 broker lines.
    const bool limits = n == 100000;

    std::printf("table CSV and broker import, %d trade rows (and %d for growth)\n", n, n / 2);
    print("export", n, full.exportS, limits ? 2 : 0);
    print("import mode 3 (emptied)", n, full.mode3S, limits ? 8 : 0);
    print("import mode 2 (full table)", n, full.mode2S, limits ? 15 : 0);
    print("import mode 1 (full table)", n, full.mode1S, 0);
    print("broker import", brokerLines, full.brokerS, limits ? 3 : 0);
    std::printf("  growth from N/2 to N (at most %.1f):\n", kMaxGrowth);
    const struct {
        const char *what;
        double a, b;
    } growth[] = {{"export", half.exportS, full.exportS},
                  {"import mode 3", half.mode3S, full.mode3S},
                  {"import mode 2", half.mode2S, full.mode2S},
                  {"import mode 1", half.mode1S, full.mode1S},
                  {"broker import", half.brokerS, full.brokerS}};
    for (const auto &g : growth) {
        // For example, 0.40 s growing to 0.86 s is 2.15 and passes, while 0.90 s is 2.25 and
        // fails. This is tested at every N, unlike the time limits.
        const double ratio = g.b / g.a;
        std::printf("  %-28s %5.2f x", g.what, ratio);
        if (ratio > kMaxGrowth) {
            std::printf("  (OVER %.1f)", kMaxGrowth);
            ++failures;
        }
        std::printf("\n");
    }
    // runOnce works through this global, so no run may follow. The locals are then destroyed in
    // reverse order, data before the temporary folder.
    dm = nullptr;
    std::printf("%s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
