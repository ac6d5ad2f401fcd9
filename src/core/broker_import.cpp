/*
 * Tells an import file by its first two lines and writes the broker's trades into TRD. The import
 * looks up the company and yen codes, reads the whole file, then numbers each trade within its
 * date, completes its columns and inserts or replaces one row. fieldList holds the column list of
 * TRD throughout, while work is reopened for each lookup, so anything still needed from work must
 * be copied out before the next one.
 */
#include "core/broker_import.h"

#include "core/broker_reader.h"
#include "core/cp932_line_reader.h"
#include "core/formats.h"
#include "core/import_brands.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/table_csv.h"
#include "core/trade_codes.h"

#include <QFileInfo>
#include <QHash>
#include <QVector>

namespace {

// Gives the first column of the first row. A failed statement and an empty result both come back
// as an empty string, so callers can't tell them apart.
QString lookupCode(Query &work, const QString &sql)
{
    if (!openSql(work, sql) || work.eof())
        return QString();
    return work.field(0).asString();
}

// The parcel bookkeeping an overwritten row keeps.
const char *const kCarriedOver[] = {"CHNGSTOCKS", "RSTSTOCKS", "GETCOST", "FGETDT", "TGETDT", "STATCD"};

} // namespace

// Returns 11 for the broker's file, 1 for a file whose first line begins with the field TRD, and 0
// for anything else, including a file that is absent or can't be read.
int detectImportFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    Cp932LineReader reader;
    if (!reader.open(path))
        return 0;
    QString first;
    QString second;
    // Both lines are required, so a file with a single line is not recognised even if that line
    // begins with TRD.
    if (!reader.readLine(&first) || !reader.readLine(&second))
        return 0;
    // The broker's mark stands on the second line and is tested first, so it wins whatever the
    // first line says.
    if (isBrokerMarkLine(second))
        return 11;
    return textBefore(first, QStringLiteral(",")) == QLatin1String("TRD") ? 1 : 0;
}

// An exact name in TRDKIND comes first, the lowest code winning if the name occurs twice.
// Otherwise a text containing 買 counts as a purchase and one containing 売 as a sale; a text with
// both is a purchase, and one with neither gives an empty code.
QString brokerTradeKindCode(Query &query, const QString &kindText)
{
    const QString code = lookupCode(
        query, QStringLiteral("SELECT TRDKINDCD FROM TRDKIND WHERE TRDKINDNM=") + sqlStr(kindText)
                   + QStringLiteral(" ORDER BY TRDKINDCD"));
    if (!code.isEmpty())
        return code;
    if (kindText.contains(QStringLiteral("買")))
        return kBrokerBuyKind;
    if (kindText.contains(QStringLiteral("売")))
        return kBrokerSellKind;
    return QString();
}

// Any text without 特, an empty one included, gets code 1. The dataset is not used.
QString brokerKeepKindCode(Query &, const QString &keepText)
{
    return keepText.contains(QStringLiteral("特")) ? QStringLiteral("5") : QStringLiteral("1");
}

// Refusals are negative: -2 when the file can't be opened, -10 without the company, -11 without
// the yen and -1 when the columns of TRD can't be read. Otherwise the result is that of
// finishImport.
int importBrokerTrades(Query &fieldList, Query &work, const QString &path, int)
{
    setWaitCursor();
    Cp932LineReader reader;
    if (!reader.open(path)) {
        msgBox(Cp932LineReader::openFailedText(path));
        setDefaultCursor();
        return -2;
    }
    int refusal = 0;
    const QString company =
        lookupCode(work, QStringLiteral("SELECT SCRTYCOCD FROM SCRTYCO WHERE SCRTYCONM='E*TRADE'"));
    if (company.isEmpty()) {
        msgBox(QStringLiteral("E*TRADEの証券会社コードを取得できません。\n"
                              "証券会社メンテナンスで「E*TRADE」が存在するかご確認ください。"));
        refusal = -10;
    }
    // Looked up even when the company is absent, so the user hears of both gaps in one run; the
    // code returned is then -11.
    const QString yen = lookupCode(work, QStringLiteral("SELECT CRNCYCD FROM CRNCY WHERE CRNCYNM='円'"));
    if (yen.isEmpty()) {
        msgBox(QStringLiteral("円の通貨コードを取得できません。\n通貨メンテナンスで「円」が存在するかご確認ください。"));
        refusal = -11;
    }
    if (refusal != 0 || !openTableColumns(fieldList, QStringLiteral("TRD"))) {
        setDefaultCursor();
        return refusal != 0 ? refusal : -1;
    }
    const QVector<FieldInfo> columns = fieldList.fields();
    const int n = columns.size();
    // Positions are found by name, but the insert fills all columns in table order, so row,
    // columns and bound must keep the same order and length.
    auto column = [&fieldList](const char *name) { return fieldList.fieldIndex(QString::fromLatin1(name)); };
    const int cCompany = column("SCRTYCOCD"), cCurrency = column("CRNCYCD"), cDate = column("TRDDT"),
              cCount = column("TRDCNT"), cKind = column("TRDKINDCD"), cKindText = column("TRDKINDTXT"),
              cBrand = column("BRANDCD"), cName = column("BRANDNM"), cStocks = column("STOCKS"),
              cPrice = column("UNITP"), cSum = column("CNTRCTSUM"), cDelivery = column("DLVRYDT"),
              cCharge = column("CHRG"), cChargeTax = column("CHRGT"), cDeliverySum = column("DLVRYSUM"),
              cKeep = column("KPKINDCD"), cKeepText = column("KPKINDTXT"), cRate = column("EXCHNGRATE"),
              cState = column("STATCD");

    QStringList lines;
    QString line;
    while (reader.readLine(&line))
        lines << line;
    // A file that could not be read to its end adds nothing.
    const QVector<BrokerTrade> trades = reader.failed() ? QVector<BrokerTrade>() : readBrokerTrades(lines);

    SqlTransaction transaction;
    // One counter per date for the whole file: a date that comes back goes on numbering.
    QHash<QString, int> counters;
    // Remembers each kind text already looked up, also those that gave an empty code, so that a
    // long file asks the database once per text.
    QHash<QString, QString> kindCodes;
    ImportBrands brands;
    const QString keyHead = QStringLiteral(" FROM TRD WHERE SCRTYCOCD=") + sqlStr(company)
        + QStringLiteral(" AND CRNCYCD=") + sqlStr(yen) + QStringLiteral(" AND TRDDT=");
    QString carriedOverSelect = QStringLiteral("SELECT ");
    for (const char *name : kCarriedOver)
        carriedOverSelect += QString::fromLatin1(name) + QLatin1Char(',');
    carriedOverSelect.chop(1);
    QVector<QString> row(n);
    SqlStatement insertRow(insertAllColumnsSql(QStringLiteral("TRD"), n));
    QVariantList bound;
    for (const BrokerTrade &trade : trades) {
        row.fill(QString());
        row[cCompany] = company;
        row[cCurrency] = yen;
        row[cRate] = QStringLiteral("1");
        row[cState] = kStatePending;
        row[cDate] = trade.trddt;
        row[cBrand] = trade.brandcd;
        row[cName] = trade.brandnm;
        row[cKindText] = trade.trdkindtxt;
        row[cKeepText] = trade.kpkindtxt;
        row[cStocks] = trade.stocks;
        row[cPrice] = trade.unitp;
        row[cCharge] = trade.chrg;
        row[cChargeTax] = trade.chrgt;
        row[cDelivery] = trade.dlvrydt;
        row[cDeliverySum] = trade.dlvrysum;
        const QString &date = trade.trddt;
        // Trades dated A, B, A get the numbers 1, 1, 2. The number rises even if the trade is then
        // skipped, so importing the same file again meets the same rows.
        const int count = ++counters[date];
        row[cCount] = QString::number(count);

        const QString where = keyHead + sqlStr(date) + QStringLiteral(" AND TRDCNT=") + QString::number(count);
        if (!openSql(work, carriedOverSelect + where))
            continue;
        const bool stored = !work.eof();
        if (stored) {
            // Without the overwrite setting a stored row stays untouched, and its brand is not
            // updated either.
            if (ini_import_overf != QLatin1String("1"))
                continue;
            // Has to follow the defaults above, since the stored STATCD replaces the pending
            // state, and has to precede the kind lookup, which reopens work.
            for (int c = 0; c < work.fieldCount(); ++c)
                row[fieldList.fieldIndex(work.fields().at(c).name)] = work.field(c).asString();
        }

        const QString kindText = row.at(cKindText);
        auto known = kindCodes.constFind(kindText);
        if (known == kindCodes.constEnd())
            known = kindCodes.insert(kindText, brokerTradeKindCode(work, kindText));
        row[cKind] = *known;
        // From the price and quantity as they are stored: one that is stored
        // as NULL counts 0 here too.
        row[cSum] = numText(sqlNumValue(row.at(cPrice)) * sqlNumValue(row.at(cStocks)));
        row[cKeep] = brokerKeepKindCode(work, row.at(cKeepText));

        bound.clear();
        for (int c = 0; c < n; ++c)
            bound << sqlBoundValue(row.at(c), columns.at(c).isNumber);
        // The message shows the statement with its literals.
        auto insertText = [&] {
            QStringList literals;
            for (int c = 0; c < n; ++c)
                literals << (columns.at(c).isNumber ? sqlNum(row.at(c)) : sqlStr(row.at(c)));
            return QStringLiteral("INSERT INTO TRD VALUES (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
        };
        // The delete reuses the condition of the earlier select, so it removes the very row whose
        // values were carried over.
        if (stored) {
            // An overwritten row goes only when its replacement is in.
            SqlTransaction replace;
            if (!execSql(work, QStringLiteral("DELETE") + where) || !insertRow.exec(bound, insertText))
                continue;
            replace.commit();
        } else if (!insertRow.exec(bound, insertText)) {
            continue;
        }
        // Reached only when the row went in: every failure above continues with the next trade.
        brands.upsert(work, yen, row.at(cBrand), row.at(cName));
    }
    return finishImport(reader, transaction, path);
}
