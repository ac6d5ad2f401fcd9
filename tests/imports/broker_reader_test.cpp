#include "support/test_env.h"

#include "core/cp932_line_reader.h"
#include "imports/broker_reader.h"

namespace {

QStringList fixtureLines(const char *name)
{
    Cp932LineReader reader;
    EXPECT_TRUE(reader.open(fixturePath(name))) << name;
    QStringList lines;
    QString line;
    while (reader.readLine(&line))
        lines << line;
    return lines;
}

// A trade as "TRDDT|BRANDCD|BRANDNM|TRDKINDTXT|KPKINDTXT|STOCKS|UNITP|CHRG|CHRGT|DLVRYDT|DLVRYSUM".
QStringList shown(const QVector<BrokerTrade> &trades)
{
    QStringList out;
    for (const BrokerTrade &t : trades)
        out << QStringList({t.trddt, t.brandcd, t.brandnm, t.trdkindtxt, t.kpkindtxt, t.stocks, t.unitp, t.chrg,
                            t.chrgt, t.dlvrydt, t.dlvrysum})
                   .join(QLatin1Char('|'));
    return out;
}

} // namespace

TEST(BrokerReader, ReadsTheTradesOfEachFile)
{
    const QString cut = QString(25, QChar(0x682A)); // 50 bytes of the 52 the file gives
    const struct {
        const char *file;
        QStringList trades;
    } cases[] = {
        // Columns in the broker's order, some not kept, a quoted comma, padded and
        // overlong names, an LF line, a blank line and a total without a date.
        {"broker/trades.csv",
         {"20260105|7203|トヨタ,自動車|株式現物買|特定|100|2500.5|500|50|20260108|250600",
          "20260105|6758|ソニー|株式現物売|一般|1,000|3000|0|0|20260108|0",
          "20260106|9984|" + cut + "|買付||10|5|||20260109|50",
          "20260105|7203|トヨタ自動車|配当|特定|1|1|||20260108|1"}},
        // Lines before the header are no trades; the header names only some columns;
        // an impossible date and a second header are skipped; a short line leaves the rest empty.
        {"broker/late_header.csv",
         {"20260107|8306||株式現物買||300|||||", "20260108|8306|||||||||"}},
        {"broker/no_header.csv", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(readBrokerTrades(fixtureLines(c.file))), c.trades) << c.file;
}

TEST(BrokerReader, HeaderWordsNameTheirColumns)
{
    // The first word a header field contains decides: 銘柄コード before 銘柄, 約定日 before
    // 約定数量; fields of no rule and of the columns the ledger does not keep are dropped.
    const QStringList lines = {
        "x,約定日(国内),銘柄名,銘柄コード(4桁),市場,取引区分,期限,預り区分,課税,約定数量(株),約定単価(円),"
        "手数料等,税額,受渡日,受渡金額/決済損益",
        "a,2026/03/02,名前,1301,東証,買,当日,特定,申告,5,6,7,8,2026/03/04,9",
    };
    EXPECT_EQ(shown(readBrokerTrades(lines)), QStringList({"20260302|1301|名前|買|特定|5|6|7|8|20260304|9"}));
    EXPECT_TRUE(isBrokerMarkLine(QStringLiteral("約定履歴照会")));
    EXPECT_FALSE(isBrokerMarkLine(QStringLiteral("履歴")));
}
