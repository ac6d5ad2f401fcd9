#include "imports/broker_reader.h"

#include "core/formats.h"
#include "imports/csv_fields.h"

namespace {

// As many values as a trade row has columns; a broker line has fewer.
constexpr int kMaxFields = 26;

struct HeaderRule {
    const char *word;              // UTF-8
    QString BrokerTrade::*column;  // nullptr: a column the ledger does not keep
};

// The first rule whose word the header field contains names its column.
const HeaderRule kHeaderRules[] = {
    {"約定日", &BrokerTrade::trddt},       {"銘柄コード", &BrokerTrade::brandcd},
    {"銘柄", &BrokerTrade::brandnm},       {"市場", nullptr},
    {"取引", &BrokerTrade::trdkindtxt},    {"期限", nullptr},
    {"預り", &BrokerTrade::kpkindtxt},     {"課税", nullptr},
    {"約定数量", &BrokerTrade::stocks},    {"約定単価", &BrokerTrade::unitp},
    {"手数料", &BrokerTrade::chrg},        {"税額", &BrokerTrade::chrgt},
    {"受渡日", &BrokerTrade::dlvrydt},     {"受渡金額", &BrokerTrade::dlvrysum},
};

QString BrokerTrade::*headerColumn(const QString &field)
{
    for (const HeaderRule &rule : kHeaderRules)
        if (field.contains(QString::fromUtf8(rule.word)))
            return rule.column;
    return nullptr;
}

bool isHeaderLine(const QString &line)
{
    return line.contains(QStringLiteral("約定")) && line.contains(QStringLiteral("銘柄"))
        && line.contains(QStringLiteral("数"));
}

// Trims spaces and control characters at both ends.
QString trimControls(const QString &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

bool isBrokerMarkLine(const QString &line)
{
    return line.contains(QStringLiteral("約定履歴照会"));
}

QVector<BrokerTrade> readBrokerTrades(const QStringList &lines)
{
    QVector<BrokerTrade> trades;
    QVector<QString BrokerTrade::*> columns; // header field -> member, nullptr for none
    auto line = lines.cbegin();
    for (; columns.isEmpty() && line != lines.cend(); ++line) {
        if (!isHeaderLine(*line))
            continue;
        for (const QString &field : splitCsvFields(*line, kMaxFields))
            columns << headerColumn(field);
    }
    for (; line != lines.cend(); ++line) {
        const QStringList fields = splitCsvFields(*line, kMaxFields);
        BrokerTrade trade;
        for (int f = 0; f < fields.size() && f < columns.size(); ++f)
            if (columns.at(f))
                trade.*columns.at(f) = fields.at(f);
        trade.trddt.remove(QLatin1Char('/'));
        // A footer or a total has no trade date.
        if (trade.trddt.isEmpty() || !isValidDate(trade.trddt))
            continue;
        trade.dlvrydt.remove(QLatin1Char('/'));
        trade.brandnm = trimControls(fixWidth(trade.brandnm, 50));
        trades << trade;
    }
    return trades;
}
