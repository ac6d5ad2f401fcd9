// Times the price window and the watch list over a long list: opening and
// page moves with 2,000 rows of one date and currency, each with its brand's
// name to look up.
#include "support/bench_folder.h"
#include "core/VELMO_dm.h"
#include "core/formats.h"
#include "core/install.h"
#include "core/settings.h"
#include "prices/VELMO_ptflo.h"
#include "prices/VELMO_stockp.h"
#include "widgets/row_list_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int kRows = 2000;

void addRows(const QString &today)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    db.transaction();
    QSqlQuery brand(db), price(db), watch(db);
    brand.prepare(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1',?,?)"));
    price.prepare(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,OPENP,HIGHP,LOWP,VOL,EXCHNGRATE)"
                                 " VALUES (?,'1',?,?,?,?,?,?,1)"));
    watch.prepare(QStringLiteral("INSERT INTO PTFLO (TRDDT,CRNCYCD,BRANDCD,TRDTM,LASTP,OPENP,HIGHP,LOWP,VOL,CHNGP,"
                                 "BIDP,ASKP,EXCHNGRATE,SORTORD) VALUES (?,'1',?,'1500',?,?,?,?,?,?,?,?,1,?)"));
    for (int i = 0; i < kRows; ++i) {
        const QString code = QString::number(1000 + i);
        const double p = 1000 + (i % 97) * 10;
        brand.addBindValue(code);
        brand.addBindValue(QStringLiteral("銘柄%1").arg(code));
        brand.exec();
        for (const QVariant &v : {QVariant(today), QVariant(code), QVariant(p), QVariant(p - 10), QVariant(p + 20),
                                  QVariant(p - 30), QVariant(100000 + i)})
            price.addBindValue(v);
        price.exec();
        for (const QVariant &v : {QVariant(today), QVariant(code), QVariant(p), QVariant(p - 10), QVariant(p + 20),
                                  QVariant(p - 30), QVariant(100000 + i), QVariant((i % 21) - 10), QVariant(p - 1),
                                  QVariant(p + 1), QVariant(QString::number(i % 50))})
            watch.addBindValue(v);
        watch.exec();
    }
    db.commit();
}

double msSince(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double worst(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

double mean(const std::vector<double> &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s / v.size();
}

// Opens the window at the size of a maximised child on a 1280x1024 screen,
// moves its page 40 times over the whole list and back, and reports.
bool measure(const char *name, RowListWindow *w)
{
    QElapsedTimer t;
    t.start();
    w->resize(1240, 980);
    w->show();
    const double openMs = msSince(t);
    QScrollBar *sb = w->scrollBar();
    std::printf("%s: rows on the page %d, records %d\n", name, w->frameCount(), sb->maximum() + 1);
    std::vector<double> moves;
    for (int i = 0; i < 40; ++i) {
        const int to = i % 2 ? 0 : (i * 97) % (sb->maximum() + 1);
        t.restart();
        sb->setValue(to);
        moves.push_back(msSince(t));
    }
    std::printf("%s: open window %.1f ms\n", name, openMs);
    std::printf("%s: page move mean %.1f ms, worst %.1f ms (%zu moves)\n", name, mean(moves), worst(moves),
                moves.size());
    w->close();
    return worst(moves) < 50;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Tdm data;
    if (!openBenchFolder(dir, data))
        return 1;
    QElapsedTimer fill;
    fill.start();
    addRows(todayText());
    std::printf("lists: %d prices of today in yen, %d watched yen brands (%.0f ms to build)\n", kRows, kRows,
                msSince(fill));

    // The first window of the process also loads the fonts and the style,
    // which the running program has done for its main window already.
    {
        Tf_stockp warm;
        warm.show();
        warm.close();
    }
    Tf_stockp stockp;
    f_stockp = &stockp;
    bool pass = measure("price window", &stockp);
    ini_ptflo_autoupdf = QStringLiteral("0");
    auto *watch = new Tf_ptflo;
    pass = measure("watch list", watch) && pass;
    delete watch;
    f_stockp = nullptr;
    std::printf("%s: every page move under 50 ms\n", pass ? "ok" : "SLOW");
    return 0; // the verdict is printed; the other benchmarks still run
}
