#include "imports/broker_import.h"

#include "core/cp932_line_reader.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/sql.h"
#include "core/sql_statement.h"
#include "core/sql_transaction.h"
#include "core/trade_codes.h"
#include "imports/broker_reader.h"
#include "imports/import_brands.h"
#include "imports/table_csv.h"

#include <QFileInfo>
#include <QHash>
#include <QVector>

namespace {

QString lookupCode(Query &work, const QString &sql)
{
    if (!openSql(work, sql) || work.eof())
        return QString();
    return work.field(0).asString();
}

// The parcel bookkeeping an overwritten row keeps.
const char *const kCarriedOver[] = {"CHNGSTOCKS", "RSTSTOCKS", "GETCOST", "FGETDT", "TGETDT", "STATCD"};

// The company and the currency every trade of the file is booked under.
struct BrokerTargets {
    QString company;
    QString yen;
};

// Looks both up, with a message for each one missing: kImportDone, or the
// refusal of the last one missing.
int lookUpTargets(Query &work, BrokerTargets *targets)
{
    int refusal = kImportDone;
    targets->company = lookupCode(work, QStringLiteral("SELECT SCRTYCOCD FROM SCRTYCO WHERE SCRTYCONM='E*TRADE'"));
    if (targets->company.isEmpty()) {
        msgBox(QStringLiteral("E*TRADEの証券会社コードを取得できません。\n"
                              "証券会社メンテナンスで「E*TRADE」が存在するかご確認ください。"));
        refusal = kNoBrokerCompany;
    }
    targets->yen = lookupCode(work, QStringLiteral("SELECT CRNCYCD FROM CRNCY WHERE CRNCYNM='円'"));
    if (targets->yen.isEmpty()) {
        msgBox(QStringLiteral("円の通貨コードを取得できません。\n通貨メンテナンスで「円」が存在するかご確認ください。"));
        refusal = kNoYenCurrency;
    }
    return refusal;
}

// The trades of the whole file.
QVector<BrokerTrade> readTrades(Cp932LineReader &reader)
{
    QStringList lines;
    QString line;
    while (reader.readLine(&line))
        lines << line;
    // A file that could not be read to its end adds nothing.
    return reader.failed() ? QVector<BrokerTrade>() : readBrokerTrades(lines);
}

// Where each column a trade fills sits in a TRD row.
struct TrdColumns {
    explicit TrdColumns(const Query &fieldList)
        : company(at(fieldList, "SCRTYCOCD")), currency(at(fieldList, "CRNCYCD")), date(at(fieldList, "TRDDT")),
          count(at(fieldList, "TRDCNT")), kind(at(fieldList, "TRDKINDCD")), kindText(at(fieldList, "TRDKINDTXT")),
          brand(at(fieldList, "BRANDCD")), name(at(fieldList, "BRANDNM")), stocks(at(fieldList, "STOCKS")),
          price(at(fieldList, "UNITP")), sum(at(fieldList, "CNTRCTSUM")), delivery(at(fieldList, "DLVRYDT")),
          charge(at(fieldList, "CHRG")), chargeTax(at(fieldList, "CHRGT")), deliverySum(at(fieldList, "DLVRYSUM")),
          keep(at(fieldList, "KPKINDCD")), keepText(at(fieldList, "KPKINDTXT")), rate(at(fieldList, "EXCHNGRATE")),
          state(at(fieldList, "STATCD"))
    {
    }
    static int at(const Query &fieldList, const char *name) { return fieldList.fieldIndex(QString::fromLatin1(name)); }

    const int company, currency, date, count, kind, kindText, brand, name, stocks, price, sum, delivery, charge,
        chargeTax, deliverySum, keep, keepText, rate, state;
};

// The TRD rows of the file's trades, in file order: each built from its
// trade and the stored row it may overwrite, then written with its brand.
class BrokerRows {
public:
    BrokerRows(Query &fieldList, Query &work, const BrokerTargets &targets);
    BrokerRows(const BrokerRows &) = delete;
    BrokerRows &operator=(const BrokerRows &) = delete;

    // False when the trade adds no row: its key is stored and overwriting is
    // off, or the stored row could not be looked for.
    bool build(const BrokerTrade &trade);
    // Writes the row built; a failed row has shown its message.
    void apply();

private:
    void fill(const BrokerTrade &trade);
    bool carryOverStored();
    void complete();
    QString insertText() const;

    Query &fieldList_;
    Query &work_;
    const BrokerTargets &targets_;
    const QVector<FieldInfo> columns_;
    const int n_;
    const TrdColumns c_;
    // One counter per date for the whole file: a date that comes back goes on numbering.
    QHash<QString, int> counters_;
    QHash<QString, QString> kindCodes_;
    ImportBrands brands_;
    const QString keyHead_;
    QString carriedOverSelect_;
    QVector<QString> row_;
    SqlStatement insertRow_;
    QVariantList bound_;
    QString where_;       // of the row's key
    bool stored_ = false; // a row of that key is stored
};

BrokerRows::BrokerRows(Query &fieldList, Query &work, const BrokerTargets &targets)
    : fieldList_(fieldList), work_(work), targets_(targets), columns_(fieldList.fields()), n_(columns_.size()),
      c_(fieldList),
      keyHead_(QStringLiteral(" FROM TRD WHERE SCRTYCOCD=") + sqlStr(targets.company) + QStringLiteral(" AND CRNCYCD=")
               + sqlStr(targets.yen) + QStringLiteral(" AND TRDDT=")),
      carriedOverSelect_(QStringLiteral("SELECT ")), row_(n_), insertRow_(insertAllColumnsSql(QStringLiteral("TRD"), n_))
{
    for (const char *name : kCarriedOver)
        carriedOverSelect_ += QString::fromLatin1(name) + QLatin1Char(',');
    carriedOverSelect_.chop(1);
}

bool BrokerRows::build(const BrokerTrade &trade)
{
    fill(trade);
    if (!carryOverStored())
        return false;
    complete();
    return true;
}

// The trade's own values, under the company and the yen, numbered within its date.
void BrokerRows::fill(const BrokerTrade &trade)
{
    row_.fill(QString());
    row_[c_.company] = targets_.company;
    row_[c_.currency] = targets_.yen;
    row_[c_.rate] = QStringLiteral("1");
    row_[c_.state] = kStatePending;
    row_[c_.date] = trade.trddt;
    row_[c_.brand] = trade.brandcd;
    row_[c_.name] = trade.brandnm;
    row_[c_.kindText] = trade.trdkindtxt;
    row_[c_.keepText] = trade.kpkindtxt;
    row_[c_.stocks] = trade.stocks;
    row_[c_.price] = trade.unitp;
    row_[c_.charge] = trade.chrg;
    row_[c_.chargeTax] = trade.chrgt;
    row_[c_.delivery] = trade.dlvrydt;
    row_[c_.deliverySum] = trade.dlvrysum;
    const QString &date = trade.trddt;
    const int count = ++counters_[date];
    row_[c_.count] = QString::number(count);
    where_ = keyHead_ + sqlStr(date) + QStringLiteral(" AND TRDCNT=") + QString::number(count);
}

// A stored row of the same key is overwritten only when the settings say
// so, and keeps its parcel bookkeeping.
bool BrokerRows::carryOverStored()
{
    if (!openSql(work_, carriedOverSelect_ + where_))
        return false;
    stored_ = !work_.eof();
    if (stored_) {
        if (ini_import_overf != QLatin1String("1"))
            return false;
        for (int c = 0; c < work_.fieldCount(); ++c)
            row_[fieldList_.fieldIndex(work_.fields().at(c).name)] = work_.field(c).asString();
    }
    return true;
}

// The codes and the sum the row's values give.
void BrokerRows::complete()
{
    const QString kindText = row_.at(c_.kindText);
    auto known = kindCodes_.constFind(kindText);
    if (known == kindCodes_.constEnd())
        known = kindCodes_.insert(kindText, brokerTradeKindCode(work_, kindText));
    row_[c_.kind] = *known;
    // From the price and quantity as they are stored: one that is stored
    // as NULL counts 0 here too.
    row_[c_.sum] = numText(sqlNumValue(row_.at(c_.price)) * sqlNumValue(row_.at(c_.stocks)));
    row_[c_.keep] = brokerKeepKindCode(work_, row_.at(c_.keepText));
}

void BrokerRows::apply()
{
    bound_.clear();
    for (int c = 0; c < n_; ++c)
        bound_ << sqlBoundValue(row_.at(c), columns_.at(c).isNumber);
    auto shown = [this] { return insertText(); };
    if (stored_) {
        // An overwritten row goes only when its replacement is in.
        SqlTransaction replace;
        if (!execSql(work_, QStringLiteral("DELETE") + where_) || !insertRow_.exec(bound_, shown))
            return;
        replace.commit();
    } else if (!insertRow_.exec(bound_, shown)) {
        return;
    }
    brands_.upsert(work_, targets_.yen, row_.at(c_.brand), row_.at(c_.name));
}

// The message shows the statement with its literals.
QString BrokerRows::insertText() const
{
    QStringList literals;
    for (int c = 0; c < n_; ++c)
        literals << (columns_.at(c).isNumber ? sqlNum(row_.at(c)) : sqlStr(row_.at(c)));
    return QStringLiteral("INSERT INTO TRD VALUES (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

int detectImportFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return kOtherFile;
    Cp932LineReader reader;
    if (!reader.open(path))
        return kOtherFile;
    QString first;
    QString second;
    if (!reader.readLine(&first) || !reader.readLine(&second))
        return kOtherFile;
    if (isBrokerMarkLine(second))
        return kBrokerTradeFile;
    return textBefore(first, QStringLiteral(",")) == QLatin1String("TRD") ? kTrdTableFile : kOtherFile;
}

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

QString brokerKeepKindCode(Query &, const QString &keepText)
{
    return keepText.contains(QStringLiteral("特")) ? kSpecifiedAccount : kGeneralAccount;
}

int importBrokerTrades(Query &fieldList, Query &work, const QString &path, int)
{
    const WaitCursorScope wait;
    Cp932LineReader reader;
    if (!reader.open(path)) {
        msgBox(Cp932LineReader::openFailedText(path));
        return kImportFileFailed;
    }
    BrokerTargets targets;
    const int refusal = lookUpTargets(work, &targets);
    if (refusal != kImportDone)
        return refusal;
    if (!openTableColumns(fieldList, QStringLiteral("TRD")))
        return kImportFailed;
    const QVector<BrokerTrade> trades = readTrades(reader);

    SqlTransaction transaction;
    BrokerRows rows(fieldList, work, targets);
    for (const BrokerTrade &trade : trades)
        if (rows.build(trade))
            rows.apply();
    return finishImport(reader, transaction, path);
}
