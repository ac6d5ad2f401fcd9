// Times the asset overview and the statistics charts on the synthetic ledger
// of the engine benchmark (20,000 trades, 200 brands) once its holdings are
// recalculated, with a daily price of every brand and an asset snapshot for
// every day of its ten years, and a dividend per brand and year. Arguments:
// the number of trades (default 20000); "--save FILE" writes what the tax
// return leaves behind (TGL rows, form fields) and "--check FILE" compares it
// with such a file, so a change of the computation can be held against the
// build before it.
#include "support/bench_folder.h"
#include "support/synthetic_ledger.h"

#include "core/VELMO_dm.h"
#include "core/install.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "core/sql.h"
#include "engine/cash_balances.h"
#include "engine/holdings.h"
#include "platform/confirm_dialog.h"
#include "reports/VELMO_fitr.h"
#include "reports/VELMO_prpty.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/VELMO_statistics.h"
#include "reports/bar_chart.h"
#include "reports/tax_forms.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
QSqlDatabase db()
{
    return QSqlDatabase::database(QLatin1String(kDbConnection), false);
}

int count(const QString &sql)
{
    QSqlQuery q(db());
    q.exec(sql);
    return q.next() ? q.value(0).toInt() : 0;
}

// Every brand of the ledger gets a price on every weekday from its first
// trade to the last trade date, the dollar a rate on the same days, and the
// asset table a snapshot for each of those days.
void addPricesAndSnapshots(const QString &lastDate)
{
    QSqlQuery brands(db());
    brands.exec(QStringLiteral("SELECT CRNCYCD,BRANDCD,MIN(TRDDT) FROM TRD WHERE BRANDCD IS NOT NULL "
                               "GROUP BY CRNCYCD,BRANDCD"));
    struct Brand {
        QString currency, code;
        QDate first;
    };
    QVector<Brand> list;
    while (brands.next())
        list.append({brands.value(0).toString(), brands.value(1).toString(),
                     QDate::fromString(brands.value(2).toString(), QStringLiteral("yyyyMMdd"))});
    const QDate last = QDate::fromString(lastDate, QStringLiteral("yyyyMMdd"));
    QDate start = last;
    for (const Brand &b : list)
        start = std::min(start, b.first);

    db().transaction();
    QSqlQuery price(db()), snapshot(db()), dividend(db());
    price.prepare(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES (?,?,?,?,?)"));
    snapshot.prepare(QStringLiteral("INSERT INTO PRPTY (CALDT,CRNCYCD,CASHBLNC,STOCKVAL,EXCHNGRATE) VALUES (?,'0',?,?,1)"));
    dividend.prepare(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,DLVRYSUM,EXCHNGRATE) "
                                    "VALUES (?,?,?,100,?,?)"));
    int day = 0;
    for (QDate d = start; d <= last; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const QString date = d.toString(QStringLiteral("yyyyMMdd"));
        const double rate = 100 + day % 40;
        price.addBindValue(date);
        price.addBindValue(QStringLiteral("2"));
        price.addBindValue(QStringLiteral("2"));
        price.addBindValue(rate);
        price.addBindValue(rate);
        price.exec();
        for (int i = 0; i < list.size(); ++i) {
            const Brand &b = list.at(i);
            if (b.first > d)
                continue;
            const bool yen = b.currency == QLatin1String("1");
            price.addBindValue(date);
            price.addBindValue(b.currency);
            price.addBindValue(b.code);
            price.addBindValue(yen ? 500.0 + (day + i) % 300 : 10.0 + (day + i) % 300 / 10.0);
            // The price window stores foreign prices without a rate; every
            // tenth day of the dollar brands has none.
            price.addBindValue(yen ? QVariant(1.0) : (day % 10 == 0 ? QVariant() : QVariant(rate)));
            price.exec();
            if (d.month() == 6 && d.day() <= 7 && d.dayOfWeek() == 1) {
                dividend.addBindValue(date);
                dividend.addBindValue(b.currency);
                dividend.addBindValue(b.code);
                dividend.addBindValue(yen ? 1500.0 : 12.5);
                dividend.addBindValue(yen ? 1.0 : rate);
                dividend.exec();
            }
        }
        snapshot.addBindValue(date);
        snapshot.addBindValue(20000000.0 + day * 1000);
        snapshot.addBindValue(15000000.0 + (day % 500) * 10000);
        snapshot.exec();
        ++day;
    }
    db().commit();
}

// A stored value in full: every digit of a double, NULL apart from empty.
QString exactText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// Every TGL row and every form field after a run for each year, one line each.
QStringList taxResults(const QStringList &years)
{
    QStringList lines;
    for (const QString &year : years) {
        f_fitr->CalcFitr(year, false);
        QSqlQuery tgl(db());
        tgl.exec(QStringLiteral("SELECT * FROM TGL ORDER BY TGLYEAR"));
        while (tgl.next()) {
            QStringList values;
            for (int c = 0; c < tgl.record().count(); ++c)
                values << exactText(tgl.value(c));
            lines << year + QStringLiteral(" TGL ") + values.join(QLatin1Char(','));
        }
        int form = 0;
        for (const Tqr_fitr *f : {qr_fitr1, qr_fitr2, qr_fitr3}) {
            ++form;
            for (const LayoutItem &item : f->layout().items)
                if (!item.name.isEmpty())
                    lines << QStringLiteral("%1 form%2 %3=%4").arg(year).arg(form).arg(item.name, f->text(item.name));
        }
    }
    return lines;
}

// False when the file cannot be written, or differs from the lines.
bool saveOrCheck(const QStringList &lines, const QString &saveFile, const QString &checkFile)
{
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!saveFile.isEmpty()) {
        QFile f(saveFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush()) {
            std::printf("  cannot write %s\n", qPrintable(saveFile));
            return false;
        }
        std::printf("  tax results saved to %s (%d lines)\n", qPrintable(saveFile), int(lines.size()));
    }
    if (checkFile.isEmpty())
        return true;
    QFile f(checkFile);
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("  cannot read %s\n", qPrintable(checkFile));
        return false;
    }
    const QStringList saved = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < std::max(saved.size(), lines.size()); ++i) {
        const QString was = i < saved.size() ? saved.at(i) : QStringLiteral("(none)");
        const QString now = i < lines.size() ? lines.at(i) : QStringLiteral("(none)");
        if (was != now) {
            std::printf("  tax results DIFFERENT from %s at line %d:\n    was %s\n    now %s\n", qPrintable(checkFile),
                        i + 1, qPrintable(was), qPrintable(now));
            return false;
        }
    }
    std::printf("  tax results equal to %s (%d lines)\n", qPrintable(checkFile), int(lines.size()));
    return true;
}

double cpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The first, the best and the worst of a few runs in wall time, and the best
// in processor time, which shows the window's own cost on a busy machine.
template <typename F>
void time(const char *what, int runs, F run)
{
    double best = 1e18, worst = 0, first = 0, cpuBest = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double cpu0 = cpuMillis();
        t.start();
        run();
        const double ms = t.nsecsElapsed() / 1e6;
        cpuBest = std::min(cpuBest, cpuMillis() - cpu0);
        if (i == 0)
            first = ms;
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    std::printf("  %-40s first %6.1f ms  best %6.1f ms  worst %6.1f ms  (cpu best %6.1f ms, %d runs)\n", what,
                first, best, worst, cpuBest, runs);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setConfirmBackend([](const QString &) { return ConfirmAnswer::No; });
    setSqlSleeper([](int) {});
    // Any message (a missing rate, a year without sales) is printed, never waited for.
    setMsgBoxBackend([](MsgKind, const QString &text) {
        std::printf("  message: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return 1;
    });
    int trades = 20000;
    QString saveFile, checkFile;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if ((arg == QLatin1String("--save") || arg == QLatin1String("--check")) && i + 1 < argc) {
            (arg == QLatin1String("--save") ? saveFile : checkFile) = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        bool ok = false;
        const int n = arg.toInt(&ok);
        if (ok && n > 0)
            trades = n;
    }

    QTemporaryDir dir;
    Tdm data;
    if (!openBenchFolder(dir, data))
        return 1;
    const SyntheticLedger ledger = generateLedger(trades);
    QSqlQuery(db()).exec(QStringLiteral("UPDATE TRD SET EXCHNGRATE=CASE CRNCYCD WHEN '1' THEN 1 ELSE 110 END"));
    resetDerivedColumns();
    updateCashBalances();
    updateHoldings();
    addPricesAndSnapshots(ledger.lastDate);
    cfg_capital = 30000000;
    cfg_cttitrate = 15;
    cfg_cttptrate = 5;
    std::printf("%d trades, %d holdings, %d prices, %d snapshots, %d dividends, database %lld KiB\n", ledger.trades,
                count(QStringLiteral("SELECT COUNT(*) FROM HVSTOCK")), count(QStringLiteral("SELECT COUNT(*) FROM STOCKP")),
                count(QStringLiteral("SELECT COUNT(*) FROM PRPTY")), count(QStringLiteral("SELECT COUNT(*) FROM DVD")),
                QFileInfo(databaseFile()).size() / 1024);

    createTaxForms(nullptr);
    f_fitr = new Tf_fitr;
    f_prpty = new Tf_prpty;
    f_statistics = new Tf_statistics;

    // In the program the main window has drawn its Japanese menus before any
    // of these windows opens: the fonts are loaded once per process.
    {
        QDialog warm;
        auto *label = new QLabel(QStringLiteral("資産状況　統計"), &warm);
        label->adjustSize();
        warm.show();
        QApplication::processEvents();
    }
    time("asset overview opened (valuation + tax)", 5, [] {
        f_prpty->show();
        QApplication::processEvents();
        f_prpty->hide();
    });
    time("valuation alone (end of a quote update)", 5, [] { f_prpty->CalcPrpty(); });
    // The tax return as the asset overview runs it (no preview, the three
    // forms filled), for the latest year and for the year with most sales.
    QSqlQuery years(db());
    years.exec(QStringLiteral("SELECT SUBSTR(TRDDT,1,4) Y,COUNT(*) N FROM TRD WHERE TRDKINDCD LIKE '2%' GROUP BY Y "
                              "ORDER BY N DESC LIMIT 1"));
    const QString busiest = years.next() ? years.value(0).toString() : QString();
    const int busiestSales = years.value(1).toInt();
    const QString latest = ledger.lastDate.left(4);
    std::printf("  (%d sales in %s, %d in %s)\n",
                count(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE TRDDT LIKE '%1%' AND TRDKINDCD LIKE '2%'").arg(latest)),
                qPrintable(latest), busiestSales, qPrintable(busiest));
    time("tax return of the latest year", 5, [&latest] { f_fitr->CalcFitr(latest, false); });
    time("tax return of the year of most sales", 5, [&busiest] { f_fitr->CalcFitr(busiest, false); });
    QStringList allYears;
    for (years.exec(QStringLiteral("SELECT DISTINCT SUBSTR(TRDDT,1,4) FROM TRD ORDER BY 1")); years.next();)
        allYears << years.value(0).toString();
    const bool taxResultsOk = saveOrCheck(taxResults(allYears), saveFile, checkFile);

    auto *pages = f_statistics->findChild<QTabWidget *>(QStringLiteral("pc"));
    f_statistics->findChild<QLineEdit *>(QStringLiteral("e_scaldt"))->clear();
    f_statistics->findChild<QLineEdit *>(QStringLiteral("e_ecaldt"))->clear();
    f_statistics->show();
    QApplication::processEvents();
    std::printf("  (asset chart: %d bars; ", f_statistics->prptyChart()->barCount());
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    std::printf("brand chart: %d bars)\n", f_statistics->brandChart()->barCount());
    time("asset chart, every snapshot", 5, [] {
        f_statistics->DrawPrptyChart();
        QApplication::processEvents();
    });
    time("brand chart, every brand sold", 5, [] {
        f_statistics->DrawBrandBalanceChart();
        QApplication::processEvents();
    });
    f_statistics->hide();

    delete f_statistics;
    delete f_prpty;
    delete f_fitr;
    delete qr_fitr1;
    delete qr_fitr2;
    delete qr_fitr3;
    dm->closeDatabase();
    dm = nullptr;
    app_dir.clear();
    return taxResultsOk ? 0 : 1;
}
