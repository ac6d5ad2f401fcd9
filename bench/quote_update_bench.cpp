// Times the internet quote update against a quote site inside the process:
// N held stocks (four in five domestic, one in five US) and the dollar rate,
// best of three runs, and checks that every row was written.
//   quote_update_bench [N]   (default 200 symbols, at most 2 s)

#include "support/bench_folder.h"
#include "support/page_server.h"
#include "support/quote_pages.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/install.h"
#include "platform/page_converter.h"
#include "quotes/quote_update.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int failures = 0;

QString scalar(const QString &select)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection)));
    return q.exec(select) && q.next() ? q.value(0).toString() : QString();
}

void exec(const QString &statement)
{
    QSqlQuery(QSqlDatabase::database(QLatin1String(kDbConnection))).exec(statement);
}

// The holdings and their pages: Shift_JIS domestic pages, plain US pages.
void fillSite(PageServer &site, int n)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    db.transaction();
    for (int i = 0; i < n; ++i) {
        if (i % 5 == 4) {
            const QString code = QStringLiteral("US%1").arg(i);
            exec(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS) VALUES ('2','%1',10)").arg(code));
            UsCells cells;
            cells.name = QStringLiteral("Company %1").arg(i);
            site.put(QStringLiteral("/q?s=") + code, usPage(code, cells).toLatin1());
        } else {
            const QString code = QString::number(1000 + i);
            exec(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS) VALUES ('1','%1',100)").arg(code));
            DomesticCells cells;
            cells.name = QStringLiteral("銘柄%1").arg(i);
            site.put(QStringLiteral("/quotes?SYMBOLS=%1&detailed=t").arg(code),
                     encodedAs(domesticPage(code, cells), "CP932"), "text/html; charset=Shift_JIS");
        }
    }
    db.commit();
    site.put(QStringLiteral("/q?s=USDJPY=X&d=t"), encodedAs(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150")), "CP932"));
}

double runOnce(PageServer &site, int n)
{
    exec(QStringLiteral("DELETE FROM STOCKP"));
    exec(QStringLiteral("DELETE FROM BRAND"));
    HttpGetter http;
    PageConverter converter;
    QElapsedTimer t;
    t.start();
    // The prices alone, no asset overview after them.
    const bool ran = updatePricesFromInternet(QuoteTable::STOCKP, QString(), QuoteHosts{site.host(), site.host()},
                                              webQuoteSource(http, converter), [] {});
    const double s = t.nsecsElapsed() / 1e9;
    // Every symbol and the rate written, every name registered.
    if (!ran || scalar(QStringLiteral("SELECT COUNT(*) FROM STOCKP")).toInt() != n + 1
        || scalar(QStringLiteral("SELECT COUNT(*) FROM BRAND")).toInt() != n) {
        std::fprintf(stderr, "FAILED: not every row was written\n");
        ++failures;
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    if (n < 1) {
        std::fprintf(stderr, "usage: quote_update_bench [symbols]\n");
        return 2;
    }
    QTemporaryDir dir;
    setMsgBoxBackend([](MsgKind, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++failures;
        return 1;
    });
    Tdm data;
    if (!openBenchFolder(dir, data))
        return 1;
    PageServer site;
    fillSite(site, n);

    // The best of three runs: the machine is shared, and the figure is what the code costs.
    double best = runOnce(site, n);
    for (int run = 1; run < 3; ++run)
        best = std::min(best, runOnce(site, n));
    const double limit = n == 200 ? 2.0 : 0;
    std::printf("internet quote update, %d symbols and 1 rate from a site in the process\n", n);
    std::printf("  %-28s %8d pages %7.3f s %8.2f ms/page", "update", n + 1, best, best * 1000 / (n + 1));
    if (limit > 0 && best > limit) {
        std::printf("  (OVER %.0f s)", limit);
        ++failures;
    }
    std::printf("\n");
    dm = nullptr;
    std::printf("%s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
