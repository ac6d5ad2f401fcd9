/*
 * Runs a broker's CP932 trade file through importBrokerTrades and reads TRD and BRAND back with
 * SQL to check what was stored. The fixture registers the broker's company, points path at a
 * sample file and turns the overwrite switch off; a test that needs another file, switch or lookup
 * name changes it before calling run(). The messages collected in msg tell a silent run from a
 * refused one. The kind mappings and detectImportFile are called directly, without an import.
 */
#include "support/test_env.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "imports/broker_import.h"
#include "platform/cp932.h"

#include <QFile>

namespace {

// ASSERT_TRUE returns only from this helper when the open fails; the calling test records the
// failure and goes on.
void writeCp932(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(text));
}

class BrokerImportTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The import finds the company by the name E*TRADE, and the code 5 given here comes back
        // as SCRTYCOCD in the expected trades.
        sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('5','E*TRADE','5')"));
        // The broker's download: columns in its own order, some the ledger does not keep,
        // a quoted comma, a date that comes back, a blank line and a total at the end.
        path = fixturePath("broker/trades.csv");
        // "0" keeps a trade already stored under the same key, "1" overwrites it. Set before each
        // test, so that a test which switches it does not change the next one.
        ini_import_overf = QStringLiteral("0");
    }
    int run() { return importBrokerTrades(dm->qry_tbl, dm->qry_wk, path, 11); }
    QStringList trades()
    {
        // NULL columns come back as ~. Sorting by date and count makes the result independent of
        // the order of the lines in the file.
        return rows(QStringLiteral("SELECT SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,TRDKINDTXT,BRANDCD,BRANDNM,"
                                   "STOCKS,UNITP,CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,DLVRYDT,KPKINDCD,KPKINDTXT,"
                                   "EXCHNGRATE,STATCD FROM TRD ORDER BY TRDDT,TRDCNT"));
    }
    QString path;
};

} // namespace

TEST_F(BrokerImportTest, MapsColumnsNumbersDatesAndRegistersBrands)
{
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
    // Each of these characters takes two bytes in CP932, so 25 of them are the 50 bytes at which a
    // longer name is cut.
    const QString cut = QString(25, QChar(0x682A));
    // TRDCNT numbers the trades within a day, so 20260105 gets 1 to 3 and 20260106 starts at 1
    // again. CNTRCTSUM is quantity times price: 100 * 2500.5 = 250050. The second trade's quantity
    // stands in the file as "1,000", which is stored as NULL and counts as 0.
    EXPECT_EQ(trades(),
              QStringList({"5|1|20260105|1|19|株式現物買|7203|トヨタ,自動車|100|2500.5|250050|500|50|250600|20260108|5|特定|1|00",
                           "5|1|20260105|2|29|株式現物売|6758|ソニー|~|3000|0|0|0|0|20260108|1|一般|1|00",
                           "5|1|20260105|3|~|配当|7203|トヨタ自動車|1|1|1|~|~|1|20260108|5|特定|1|00",
                           "5|1|20260106|1|11|買付|9984|" + cut + "|10|5|50|~|~|50|20260109|1|~|1|00"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE MEMO IS NULL AND CASHBLNC IS NULL")),
              QStringLiteral("4"));
    // 7203 occurs twice in the file under two names; there is one BRAND row for it, with the name
    // of the later line.
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,BRANDNM FROM BRAND ORDER BY BRANDCD")),
              QStringList({"1|6758|ソニー", "1|7203|トヨタ自動車", "1|9984|" + cut}));
}

TEST_F(BrokerImportTest, OverwriteSwitchBothWays)
{
    ASSERT_EQ(run(), 0);
    const QString bookkeeping = QStringLiteral("UPDATE TRD SET MEMO='mine', CASHBLNC=5, CHNGSTOCKS=1, RSTSTOCKS=2,"
                                               " GETCOST=3, FGETDT='20260101', TGETDT='20260102', STATCD='22',"
                                               " STOCKS=-1");
    sql(bookkeeping);
    const QString select = QStringLiteral("SELECT TRDDT,TRDCNT,STOCKS,MEMO,CASHBLNC,CHNGSTOCKS,RSTSTOCKS,GETCOST,"
                                          "FGETDT,TGETDT,STATCD FROM TRD ORDER BY TRDDT,TRDCNT");
    const QStringList kept = rows(select);

    ini_import_overf = QStringLiteral("0");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(rows(select), kept);

    // Overwriting takes STOCKS from the file again and sets MEMO and CASHBLNC to NULL, but
    // CHNGSTOCKS to STATCD keep their values. Deleting the trade and inserting it anew would lose
    // them.
    ini_import_overf = QStringLiteral("1");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(rows(select), QStringList({"20260105|1|100|~|~|1|2|3|20260101|20260102|22",
                                         "20260105|2|~|~|~|1|2|3|20260101|20260102|22",
                                         "20260105|3|1|~|~|1|2|3|20260101|20260102|22",
                                         "20260106|1|10|~|~|1|2|3|20260101|20260102|22"}));
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

TEST_F(BrokerImportTest, ContractSumFromTheValuesAsStored)
{
    // A quantity or price that does not read back as written is stored as
    // NULL, and the contract sum counts it as 0 too.
    const struct {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, while 2^53 itself fits and
        // comes back at 15 significant digits.
        const char *stocks, *unitp, *stored; // STOCKS|UNITP|CNTRCTSUM
    } cases[] = {
        {"9007199254740993", "1", "~|1|0"},
        {"3", "0.10000000000000001", "3|~|0"},
        {"3", "0.1", "3|0.1|0.3"},
        {"9007199254740992", "1", "9007199254740990|1|9007199254740990"},
    };
    QString file = QStringLiteral("x\r\n約定履歴照会\r\n約定日,銘柄コード,約定数量,約定単価\r\n");
    for (const auto &c : cases)
        file += QStringLiteral("2026/01/05,7203,\"%1\",%2\r\n").arg(QLatin1String(c.stocks), QLatin1String(c.unitp));
    path = folder() + "numbers.csv";
    writeCp932(path, file);
    ASSERT_EQ(run(), 0);
    QStringList expected;
    for (const auto &c : cases)
        expected << QLatin1String(c.stored);
    EXPECT_EQ(rows(QStringLiteral("SELECT STOCKS,UNITP,CNTRCTSUM FROM TRD ORDER BY TRDCNT")), expected);
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

TEST_F(BrokerImportTest, RefusalsInsertNothing)
{
    // Both lookups are made before the import gives up: with company and currency missing there
    // are two messages, and the currency's result is returned.
    const struct {
        const char *company, *currency;
        int result;
        int messages;
    } cases[] = {
        {"other", "円", -10, 1},
        {"E*TRADE", "yen", -11, 1},
        {"other", "yen", -11, 2},
    };
    for (const auto &c : cases) {
        msg->clear();
        sql(QStringLiteral("UPDATE SCRTYCO SET SCRTYCONM='%1' WHERE SCRTYCOCD='5'").arg(QString::fromUtf8(c.company)));
        sql(QStringLiteral("UPDATE CRNCY SET CRNCYNM='%1' WHERE CRNCYCD='1'").arg(QString::fromUtf8(c.currency)));
        EXPECT_EQ(run(), c.result) << c.company << c.currency;
        EXPECT_EQ(msg->count(), c.messages) << c.company << c.currency;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("0"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BRAND")), QStringLiteral("0"));
    }
    EXPECT_TRUE(msg->texts().first().startsWith(QStringLiteral("E*TRADEの証券会社コードを取得できません。")));
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("円の通貨コードを取得できません。")));
}

TEST_F(BrokerImportTest, KindMappings)
{
    // 売買 contains both characters and gives 19, so 買 outranks 売. A text with neither has no code.
    const struct {
        const char *text, *code;
    } kinds[] = {{"買付", "11"}, {"信用買", "19"}, {"売却", "29"}, {"売買", "19"}, {"配当", ""}, {"", ""}};
    for (const auto &k : kinds)
        EXPECT_EQ(brokerTradeKindCode(dm->qry_wk, QString::fromUtf8(k.text)), QString::fromUtf8(k.code)) << k.text;
    const struct {
        const char *text, *code;
    } keeps[] = {{"特定", "5"}, {"特定預り", "5"}, {"一般", "1"}, {"", "1"}};
    for (const auto &k : keeps)
        EXPECT_EQ(brokerKeepKindCode(dm->qry_wk, QString::fromUtf8(k.text)), QString::fromUtf8(k.code)) << k.text;
}

TEST_F(BrokerImportTest, DetectsFileKinds)
{
    // A table name counts only in upper case, without quotes, up to the first comma and with a
    // second line after it.
    const struct {
        const char *content;
        int kind;
    } cases[] = {
        {"x\r\n約定履歴照会\r\n", 11},
        {"TRD\r\n\"1\",\"1\"\r\n", 1},
        {"TRD,more\n1\n", 1},
        {"TRD\r\n", 0},
        {"trd\r\n1\r\n", 0},
        {"\"TRD\"\r\n1\r\n", 0},
        {"x\r\n履歴\r\n", 0},
        {"", 0},
    };
    const QString file = folder() + "kind.csv";
    for (const auto &c : cases) {
        writeCp932(file, QString::fromUtf8(c.content));
        EXPECT_EQ(detectImportFile(file), c.kind) << c.content;
    }
    EXPECT_EQ(detectImportFile(folder() + "missing.csv"), 0);
    EXPECT_EQ(detectImportFile(folder()), 0);
}
