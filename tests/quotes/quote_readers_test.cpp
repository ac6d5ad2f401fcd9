/*
 * Feeds built pages, as bytes, to the domestic, US and rate page readers and checks the values
 * they give. Both stock readers fill a QuoteValues that starts from freshQuoteValues(), so the
 * tests also show what stands there when a cell cannot be read. The clock has to be set before a
 * stock page is read, since it supplies the current day and the year of dates written without one.
 * The last tests check the currency and month tables and the addresses, which need no clock.
 */
#include "support/quote_pages.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "platform/cp932.h"
#include "quotes/quote_readers.h"

namespace {

// The readers stand on a fixed day: 19 May 2025 unless a case says otherwise.
class QuoteReaders : public ::testing::Test {
protected:
    // The clock is shared by the whole program, so the one set by standOn() must not outlive the
    // test.
    void TearDown() override { setClock(nullptr); }
    static void standOn(const QDate &day)
    {
        // The day is captured by value, as the clock is asked after standOn() has returned.
        setClock([day] { return QDateTime(day, QTime(12, 0)); });
    }
    static QuoteValues readDomestic(const QString &page, const QString &code = QStringLiteral("7203"))
    {
        QuoteValues v = freshQuoteValues();
        readDomesticPage(Cp932::encode(page), code, v);
        return v;
    }
    // The page is turned into Latin-1, one byte for each character, so the cells given here must
    // keep to that set.
    static QuoteValues readUs(const QString &page, const QString &code = QStringLiteral("AAPL"))
    {
        QuoteValues v = freshQuoteValues();
        readUsPage(page.toLatin1(), code, v);
        return v;
    }
};

// The two days lie on either side of 20 May, which decides whether a cell with that date means
// 2024 or 2025.
const QDate kMay19(2025, 5, 19);
const QDate kMay21(2025, 5, 21);

} // namespace

TEST_F(QuoteReaders, DomesticPageGivesEveryValue)
{
    standOn(kMay19);
    const QuoteValues v = readDomestic(domesticPage(QStringLiteral("7203")));
    EXPECT_EQ(v.trddt, QStringLiteral("20250519"));
    EXPECT_EQ(v.trdtm, QStringLiteral("1500"));
    EXPECT_EQ(v.lastp, 2500);
    EXPECT_EQ(v.chngp, 12);
    EXPECT_EQ(v.openp, 2490);
    EXPECT_EQ(v.highp, 2510);
    EXPECT_EQ(v.lowp, 2480);
    EXPECT_EQ(v.vol, 1234500);
    EXPECT_EQ(v.bidp, 2499);
    EXPECT_EQ(v.askp, 2501);
    EXPECT_EQ(v.name, QStringLiteral("トヨタ自動車"));
}

TEST_F(QuoteReaders, DomesticTimeOrDateCell)
{
    // trdtm tells what the cell held: four digits for a time (9:05 becomes 0905), 9999 for a date,
    // nothing for neither. An impossible time such as 24:00 leaves today's date in place, while an
    // impossible date such as 2/30 empties trddt.
    const struct {
        const char *cell;
        QDate today;
        const char *trddt, *trdtm;
    } cases[] = {
        {"15:00", kMay19, "20250519", "1500"},
        {"9:05", kMay19, "20250519", "0905"},
        {"5/20", kMay19, "20240520", "9999"}, // ahead of today: last year's
        {"5/20", kMay21, "20250520", "9999"},
        {"5/19", kMay19, "20250519", "9999"}, // today itself is no later than today
        {"---", kMay19, "20250519", ""},      // neither a time nor a date
        {"", kMay19, "20250519", ""},
        {"24:00", kMay19, "20250519", ""}, // no hour of the day: no time
        {"9:60", kMay19, "20250519", ""},
        {"2/30", kMay19, "", "9999"}, // no real date: the row is not written
        {"13/1", kMay19, "", "9999"},
    };
    for (const auto &c : cases) {
        standOn(c.today);
        DomesticCells cells;
        cells.time = QString::fromUtf8(c.cell);
        const QuoteValues v = readDomestic(domesticPage(QStringLiteral("7203"), cells));
        EXPECT_EQ(v.trddt, QLatin1String(c.trddt)) << c.cell << " on " << c.today.toString().toStdString();
        EXPECT_EQ(v.trdtm, QLatin1String(c.trdtm)) << c.cell;
        // A bad time cell must not keep the price from being read.
        EXPECT_EQ(v.lastp, 2500) << c.cell;
    }
}

TEST_F(QuoteReaders, DomesticNumberCells)
{
    standOn(kMay19);
    // A last price that cannot be read gives -1, a change 0, because -1 is a change that can
    // occur. Commas and blanks around the number, the full-width one included, are dropped: the
    // fourth row gives 1234.5.
    const struct {
        const char *last, *change;
        double lastp, chngp;
    } cases[] = {
        {"1,234", "-12", 1234, -12},
        {"-", "+5.5", -1, 5.5},
        {"", "---", -1, 0}, // a change cell found but unreadable gives 0
        {"　1,234.5 ", "0", 1234.5, 0},
        {"0", "1", 0, 1},
        // Digits before the point, and after it when there is one.
        {".5", ".5", -1, 0},
        {"5.", "-5.", -1, 0},
        {"+1.5E2", "-1e1", 150, -10},
    };
    for (const auto &c : cases) {
        DomesticCells cells;
        cells.last = QString::fromUtf8(c.last);
        cells.change = QString::fromUtf8(c.change);
        const QuoteValues v = readDomestic(domesticPage(QStringLiteral("7203"), cells));
        EXPECT_EQ(v.lastp, c.lastp) << c.last;
        EXPECT_EQ(v.chngp, c.chngp) << c.change;
    }
    // Without the markers nothing is given.
    const QuoteValues bare = readDomestic(pageWithoutQuotes());
    // The date is today's even on a page without quotes, so it alone does not show that anything
    // was read.
    EXPECT_EQ(bare.trddt, QStringLiteral("20250519"));
    EXPECT_EQ(bare.trdtm, QString());
    EXPECT_EQ(bare.lastp, -1);
    EXPECT_EQ(bare.vol, -1);
    // A change cell that is not there at all gives kNoChange, which differs from the 0 of a cell
    // found but unreadable.
    EXPECT_EQ(bare.chngp, kNoChange);
    EXPECT_EQ(bare.name, QString());
}

TEST_F(QuoteReaders, UsTimeAndHeaderDate)
{
    standOn(kMay19);
    // When the cell holds a time, the date comes from the page's header and not from the clock:
    // 4:00PM read on 19 May gives 20250516. A header that cannot be used empties trddt but leaves
    // the time. When the cell holds a date, the clock supplies the year. A null header keeps the
    // normal one.
    const struct {
        const char *time, *header;
        const char *trddt, *trdtm;
    } cases[] = {
        {"4:00PM", nullptr, "20250516", "1600"},
        {"9:30AM", nullptr, "20250516", "0930"},
        {"11:59PM", nullptr, "20250516", "2359"},
        {"12:30PM", nullptr, "20250516", "1230"},
        {"12:05AM", nullptr, "20250516", "0005"}, // five past midnight
        {"4:00PM", "x Markets, May 16, 2025", "", "1600"},                       // "Markets" too near the top
        {"4:00PM", "Friday May 16 2025 4:00PM ET - U.S. Markets closed", "", "1600"}, // no ","
        {"4:00PM", "Friday, Foo 16, 2025, 4:00PM ET - U.S. Markets closed", "", "1600"},
        {"May 20", nullptr, "20240520", "9999"}, // a date ahead of today: last year's
        {"May 16", nullptr, "20250516", "9999"},
        {"Foo 16", nullptr, "", "9999"},
        {"Feb 30", nullptr, "", "9999"},
    };
    for (const auto &c : cases) {
        UsCells cells;
        cells.time = QLatin1String(c.time);
        if (c.header)
            cells.header = QLatin1String(c.header);
        QString page = usPage(QStringLiteral("AAPL"), cells);
        // Put in front of the page, the text has its "Markets" at the sixth character, with no
        // room for a date before it.
        if (c.header && QByteArray(c.header).startsWith("x Markets"))
            page = QStringLiteral("<p>") + QLatin1String(c.header) + QStringLiteral("</p>") + page;
        const QuoteValues v = readUs(page);
        EXPECT_EQ(v.trddt, QLatin1String(c.trddt)) << c.time << " / " << (c.header ? c.header : "");
        EXPECT_EQ(v.trdtm, QLatin1String(c.trdtm)) << c.time;
    }
    standOn(kMay21);
    UsCells cells;
    cells.time = QStringLiteral("May 20");
    EXPECT_EQ(readUs(usPage(QStringLiteral("AAPL"), cells)).trddt, QStringLiteral("20250520"));
}

TEST_F(QuoteReaders, UsPricesAndChange)
{
    standOn(kMay19);
    const QuoteValues v = readUs(usPage(QStringLiteral("AAPL")));
    // The doubles are compared exactly, so a reader that went through float would fail here:
    // 189.84 has no exact float.
    EXPECT_EQ(v.lastp, 189.84);
    EXPECT_EQ(v.openp, 187.5);
    EXPECT_EQ(v.lowp, 186.9);
    EXPECT_EQ(v.highp, 190.1);
    EXPECT_EQ(v.vol, 52345678);
    EXPECT_EQ(v.bidp, 189.8);
    EXPECT_EQ(v.askp, 189.9);

    // The arrow word gives the sign, in upper or lower case, and the number the size. Without
    // either one the change is kNoChange, where the domestic reader gives 0 for an unreadable
    // cell.
    const struct {
        const char *arrow, *number;
        double chngp;
    } cases[] = {
        {"Down", "0.27", -0.27},
        {"Up", "0.27", 0.27},
        {"up", "1,000.5", 1000.5},
        {"Flat", "0.27", kNoChange}, // neither arrow word: no signed change
        {"Up", "n/a", kNoChange},    // no number after the arrow
    };
    for (const auto &c : cases) {
        UsCells cells;
        cells.arrow = QLatin1String(c.arrow);
        cells.change = QLatin1String(c.number);
        EXPECT_EQ(readUs(usPage(QStringLiteral("AAPL"), cells)).chngp, c.chngp) << c.arrow << " " << c.number;
    }
}

TEST_F(QuoteReaders, NameMarkers)
{
    standOn(kMay19);
    // A stored lower-case code is searched in upper case.
    DomesticCells dom;
    dom.name = QStringLiteral("ＡＢＣ商事");
    const QString domPage = domesticPage(QStringLiteral("ABC"), dom);
    EXPECT_EQ(readDomestic(domPage, QStringLiteral("abc")).name, QStringLiteral("ＡＢＣ商事"));
    UsCells us;
    us.name = QStringLiteral("Abc Corp");
    EXPECT_EQ(readUs(usPage(QStringLiteral("ABC"), us), QStringLiteral("abc")).name, QStringLiteral("Abc Corp"));
    // Another code's marker gives no name.
    EXPECT_EQ(readDomestic(domPage, QStringLiteral("XYZ")).name, QString());

    // The name lies in the 100 bytes before the marker; for a marker within
    // the first 100 bytes of the page those 100 bytes are looked at, so a US
    // name, which has no end mark, takes the marker and what follows along.
    const QString pad(100, QLatin1Char('.'));
    // In the third page the 100 dots push the first name out of reach and the nearer one is taken.
    // In the fourth they fill the whole stretch before the marker, so its <b> is not seen and
    // there is no name.
    const struct {
        QString page;
        bool us;
        QString name;
    } cases[] = {
        {QStringLiteral("<b>近い</b>(東証:7203)"), false, QStringLiteral("近い")},
        {QStringLiteral("<b>Near Inc. (AAPL)"), true, QStringLiteral("Near Inc. (AAPL)")},
        {QStringLiteral("<b>遠い</b>") + pad + QStringLiteral("<b>名前</b>(:7203)"), false, QStringLiteral("名前")},
        {QStringLiteral("<b>Far") + pad + QStringLiteral("(AAPL)"), true, QString()},
    };
    for (const auto &c : cases) {
        const QuoteValues v = c.us ? readUs(c.page) : readDomestic(c.page);
        EXPECT_EQ(v.name, c.name) << c.page.toStdString();
    }

    // A US name as its site sent it: no byte of it taken for half of a
    // Japanese character, no blank kept after an accent.
    const struct {
        // In CP932 the byte E9 opens a two-byte character, so a page read as Japanese would lose
        // the letter or blank that follows it.
        QByteArray name;
        QString read;
    } usNames[] = {
        {"Soci\xE9t\xE9 Exemple SA", QStringLiteral("Société Exemple SA")},
        {"Caf\xE9 ", QStringLiteral("Café")},
        {"Soci\xC3\xA9t\xC3\xA9 Exemple SA ", QStringLiteral("Société Exemple SA")}, // UTF-8
    };
    for (const auto &c : usNames) {
        QuoteValues v = freshQuoteValues();
        // The reader is called directly, as readUs() would re-encode the name. The 100 blanks put
        // the marker beyond the first 100 bytes, so the name ends before it.
        readUsPage(QByteArray(100, ' ') + "<td><b>" + c.name + "(SEXA)</td>", QStringLiteral("SEXA"), v);
        EXPECT_EQ(v.name, c.read) << c.name.toStdString();
    }
}

TEST_F(QuoteReaders, RatePage)
{
    // A rate that cannot be read is -1, like a price, and an empty page gives the same.
    EXPECT_EQ(readRatePage(Cp932::encode(ratePage(QStringLiteral("USDJPY"), QStringLiteral("150.25")))), 150.25);
    EXPECT_EQ(readRatePage(Cp932::encode(ratePage(QStringLiteral("USDJPY"), QStringLiteral("-")))), -1);
    EXPECT_EQ(readRatePage(QByteArray()), -1);
}

TEST(QuoteTables, CurrencyPairsAndMonths)
{
    // The whole name has to match: a blank behind 米ドル, or スイスフラン, which merely begins with a known
    // name, gives no pair.
    const struct {
        const char *name, *pair;
    } pairs[] = {{"米ドル", "USDJPY"}, {"豪ドル", "AUDJPY"},   {"英ポンド", "GBPJPY"}, {"カナダドル", "CADJPY"},
                 {"スイス", "CHFJPY"}, {"ユーロ", "EURJPY"},   {"米ドル ", ""},        {"米ドル建", ""},
                 {"ドル", ""},         {"スイスフラン", ""}, {"", ""}};
    for (const auto &p : pairs)
        EXPECT_EQ(currencyPairOf(QString::fromUtf8(p.name)), QLatin1String(p.pair)) << p.name;

    EXPECT_EQ(monthNumberOf(QStringLiteral("Jan")), QStringLiteral("01"));
    EXPECT_EQ(monthNumberOf(QStringLiteral("May")), QStringLiteral("05"));
    EXPECT_EQ(monthNumberOf(QStringLiteral("Dec")), QStringLiteral("12"));
    // Upper and lower case count here, and so does the length: only the three letters as the page
    // writes them are a month.
    EXPECT_EQ(monthNumberOf(QStringLiteral("MAY")), QString());
    EXPECT_EQ(monthNumberOf(QStringLiteral("may")), QString());
    EXPECT_EQ(monthNumberOf(QStringLiteral("Mayo")), QString());
}

TEST(QuoteTables, AddressesEncodeTheCode)
{
    const QString host = QStringLiteral("127.0.0.1:8080");
    EXPECT_EQ(domesticQuoteAddress(host, QStringLiteral("7203")),
              QStringLiteral("http://127.0.0.1:8080/quotes?SYMBOLS=7203&detailed=t"));
    EXPECT_EQ(rateQuoteAddress(host, QStringLiteral("USDJPY")), QStringLiteral("http://127.0.0.1:8080/q?s=USDJPY=X&d=t"));
    EXPECT_EQ(usQuoteAddress(host, QStringLiteral("BRK-B.A_")), QStringLiteral("http://127.0.0.1:8080/q?s=BRK-B.A_"));
    // A code that would change the request stays inside its value.
    EXPECT_EQ(domesticQuoteAddress(host, QStringLiteral("A&B #?=")),
              QStringLiteral("http://127.0.0.1:8080/quotes?SYMBOLS=A%26B%20%23%3F%3D&detailed=t"));
    // The slashes become %2F, so the two dots between them cannot act as a step up in a path.
    EXPECT_EQ(usQuoteAddress(host, QStringLiteral("x/../y")), QStringLiteral("http://127.0.0.1:8080/q?s=x%2F..%2Fy"));
}
