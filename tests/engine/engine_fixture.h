#pragma once

#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "engine/cash_balances.h"
#include "engine/holdings.h"
#include "core/sql.h"
#include "engine_test_support.h"

// One trade row with the columns the engines read; empty texts become NULL.
struct Trade {
    QString company = QStringLiteral("A");
    QString currency = QStringLiteral("1");
    QString date;
    int number = 1;
    QString kind; // "11" buy, "21" sell
    QString brand = QStringLiteral("7203");
    QString stocks;
    QString cntrctsum;
    QString dlvrydt;      // empty: the trade date
    QString chngstocks;
    QString getcost;
    QString unitp = QStringLiteral("0");
};

// A program folder with helpers to enter trades and run the engines.
class EngineTest : public ProgramFolderTest {
protected:
    // Enters one trade; every builder below comes here. `assignments` sets
    // further columns of its row after the insert ("CHRG=10,KPKINDCD='5'").
    void add(const Trade &t, const QString &assignments = QString())
    {
        auto num = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : v; };
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,UNITP,"
                           "CNTRCTSUM,DLVRYSUM,DLVRYDT,CHNGSTOCKS,GETCOST,STATCD) VALUES (")
            + sqlStr(t.company) + ',' + sqlStr(t.currency) + ',' + sqlStr(t.date) + ',' + QString::number(t.number)
            + ',' + sqlStr(t.kind) + ',' + sqlStr(t.brand) + ',' + sqlStr(QStringLiteral("銘柄") + t.brand) + ','
            + num(t.stocks) + ',' + num(t.unitp) + ',' + num(t.cntrctsum) + ',' + num(t.cntrctsum) + ','
            + sqlStr(t.dlvrydt.isEmpty() ? t.date : t.dlvrydt) + ',' + num(t.chngstocks) + ',' + num(t.getcost)
            + QStringLiteral(",'00')"));
        if (!assignments.isEmpty())
            sql(QStringLiteral("UPDATE TRD SET ") + assignments + QStringLiteral(" WHERE SCRTYCOCD=") + sqlStr(t.company)
                + QStringLiteral(" AND CRNCYCD=") + sqlStr(t.currency) + QStringLiteral(" AND TRDDT=") + sqlStr(t.date)
                + QStringLiteral(" AND TRDCNT=") + QString::number(t.number));
    }
    void buy(const QString &co, const QString &date, const QString &stocks, const QString &sum, int number = 1)
    {
        add(shareTrade(co, QStringLiteral("1"), date, number, QStringLiteral("11"), stocks, sum));
    }
    void sell(const QString &co, const QString &date, const QString &stocks, const QString &sum, int number = 1)
    {
        add(shareTrade(co, QStringLiteral("1"), date, number, QStringLiteral("21"), stocks, sum));
    }
    // A trade of company A with further columns set after the insert.
    void addTrade(const QString &date, int number, const QString &kind, const QString &stocks, const QString &sum,
                  const QString &assignments = QString(), const QString &currency = QStringLiteral("1"))
    {
        add(shareTrade(QStringLiteral("A"), currency, date, number, kind, stocks, sum), assignments);
    }

    // A trade of the fixture's brand with the columns the builders set.
    static Trade shareTrade(const QString &co, const QString &currency, const QString &date, int number,
                            const QString &kind, const QString &stocks, const QString &sum)
    {
        Trade t;
        t.company = co;
        t.currency = currency;
        t.date = date;
        t.number = number;
        t.kind = kind;
        t.stocks = stocks;
        t.cntrctsum = sum;
        return t;
    }

    void runHoldings() { updateHoldings(); }
    void runCash() { updateCashBalances(); }

    QStringList holdings()
    {
        return rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP FROM HVSTOCK ORDER BY CRNCYCD,BRANDCD"));
    }
    // company|date|number|RSTSTOCKS|GETCOST|FGETDT|TGETDT|STATCD
    QStringList processed()
    {
        return rows(QStringLiteral("SELECT SCRTYCOCD,TRDDT,TRDCNT,RSTSTOCKS,GETCOST,FGETDT,TGETDT,STATCD FROM TRD "
                                   "ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT"));
    }
};
