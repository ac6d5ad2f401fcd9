#include "support/quote_pages.h"
#include "support/test_env.h"

#include "platform/cp932.h"
#include "platform/page_converter.h"

TEST(PageConverter, EveryEncodingGivesTheSameCp932Page)
{
    PageConverter converter;
    ASSERT_TRUE(converter.open());
    // Long enough for the detector to tell EUC-JP from Shift_JIS, with a
    // vendor character (①) that only the Windows tables hold.
    // ISO-2022-JP has no vendor characters: its page goes without.
    const QString plain = domesticPage(QStringLiteral("7203")) + QStringLiteral("<p>株式会社の銘柄情報です。</p>");
    const QString text = plain + QStringLiteral("<p>①髙</p>");
    ASSERT_FALSE(Cp932::encode(text).contains('?'));
    const struct {
        const char *what;
        QByteArray body, contentType;
    } cases[] = {
        {"Shift_JIS, no charset", encodedAs(text, "CP932"), "text/html"},
        {"Shift_JIS by header", encodedAs(text, "CP932"), "text/html; charset=Shift_JIS"},
        {"EUC-JP by header", encodedAs(text, "EUC-JP-MS"), "text/html; charset=EUC-JP"},
        {"EUC-JP, detected", encodedAs(text, "EUC-JP-MS"), ""},
        {"EUC-JP by meta", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\">"
                               + encodedAs(text, "EUC-JP-MS"), "text/html"},
        {"UTF-8 by header", encodedAs(text, "UTF-8"), "text/html; charset=utf-8"},
        {"UTF-8, no charset", encodedAs(text, "UTF-8"), ""},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + encodedAs(text, "UTF-8"), ""},
        {"ISO-2022-JP, no charset", encodedAs(plain, "ISO-2022-JP"), ""},
        // A label the bytes do not read in is passed over.
        {"Shift_JIS labelled EUC-JP", encodedAs(text, "CP932"), "text/html; charset=EUC-JP"},
        {"Shift_JIS whose meta says UTF-8", "<meta charset=\"utf-8\">" + encodedAs(text, "CP932"), "text/html"},
        {"EUC-JP labelled UTF-8", encodedAs(text, "EUC-JP-MS"), "text/html; charset=utf-8"},
        {"UTF-8 labelled ISO-2022-JP", encodedAs(text, "UTF-8"), "text/html; charset=ISO-2022-JP"},
        // A server's default label, which any bytes read in.
        {"Shift_JIS labelled ISO-8859-1", encodedAs(text, "CP932"), "text/html; charset=ISO-8859-1"},
    };
    for (const auto &c : cases) {
        ASSERT_FALSE(c.body.isEmpty()) << c.what;
        QByteArray got = converter.toCp932(c.body, c.contentType);
        if (got.startsWith("<meta"))
            got.remove(0, got.indexOf('>') + 1);
        const bool jis = QByteArray(c.what).startsWith("ISO");
        EXPECT_EQ(got, Cp932::encode(jis ? plain : text)) << c.what;
    }

    // Shift_JIS katakana lie in bytes that EUC-JP holds only as control codes,
    // which no page text is.
    const QString katakana = QStringLiteral("<td><b>トヨタ</b></td>");
    EXPECT_EQ(converter.toCp932(encodedAs(katakana, "CP932"), "text/html; charset=EUC-JP"), Cp932::encode(katakana));
}

TEST(PageConverter, LackingCharactersBadBytesAndNul)
{
    PageConverter converter;
    ASSERT_TRUE(converter.open());
    // A character CP932 lacks, a broken Shift_JIS byte pair, a NUL.
    EXPECT_EQ(converter.toCp932(QStringLiteral("株価😀です").toUtf8(), "text/html; charset=utf-8"),
              Cp932::encode(QStringLiteral("株価?です")));
    EXPECT_EQ(converter.toCp932(QByteArray("ab\x81", 3), "text/html; charset=Shift_JIS"), QByteArray("ab?"));
    EXPECT_EQ(converter.toCp932(QByteArray("<b>1</b>\0<b>2</b>", 17), "text/html; charset=utf-8"),
              QByteArray("<b>1</b>"));
    EXPECT_EQ(converter.toCp932(QByteArray(), "text/html"), QByteArray());
    // Not set up: nothing, and no crash.
    PageConverter closed;
    EXPECT_EQ(closed.toCp932("abc", "text/html"), QByteArray());
}
