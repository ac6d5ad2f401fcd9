/*
 * Checks the CP932 converter in two ways: with fixed examples whose bytes or text are written out,
 * and with random input compared against a plain iconv loop that serves as the reference. Encoding
 * must agree with the byte widths, and where decoding to UTF-8 is tested it gets the same bytes as
 * decoding to QString and must give the same text.
 */
#include "support/gtest_qt.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <random>

namespace {
// The whole text through one iconv call at a time, each unconvertible
// character skipped by `skip(at, left)` bytes and written as `substitute`:
// what the converters must give, however they split the text.
template <typename Skip>
QByteArray wholeTextConversion(const char *to, const char *from, QByteArray in, const QByteArray &substitute, Skip skip)
{
    iconv_t cd = iconv_open(to, from);
    // Four bytes out for each byte in, plus 16, is more than these conversions fill: a bad CP932
    // byte gives the two bytes of U+FFFD. A full buffer would also make iconv return -1 and be
    // taken for a bad character.
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char *src = in.data();
    size_t inLeft = size_t(in.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    // iconv moves src and dst and lowers both counts itself, so after a -1 src stands on the
    // character that failed and the next call goes on from there. The reason isn't looked at: a
    // character cut off at the end is skipped like an invalid one.
    while (inLeft > 0 && iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1)) {
        // skip must give at least 1, or the loop stands still, and at most inLeft, or the unsigned
        // subtraction wraps round.
        const size_t n = skip(src, inLeft);
        src += n;
        inLeft -= n;
        for (char c : substitute)
            *dst++ = c;
        outLeft -= size_t(substitute.size());
    }
    iconv_close(cd);
    out.resize(dst - out.data());
    return out;
}
} // namespace

TEST(Cp932, RoundTripsTheCharactersWindowsFilesHold)
{
    // ソ and 表 end in 0x5C; ～ － ① 髙 are CP932-only; ¥ is the yen sign.
    const QString text = QStringLiteral("ソ表～－①髙¥ｱ\\A");
    bool ok = false;
    const QByteArray bytes = Cp932::encode(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.left(4), QByteArray("\x83\x5c\x95\x5c"));
    // Six two-byte characters and four of one byte make 16.
    EXPECT_EQ(bytes.size(), Cp932::byteWidth(text));
    const QString back = Cp932::decode(bytes);
    // ¥ and \ share 0x5C; the file gives back the backslash.
    EXPECT_EQ(back, QStringLiteral("ソ表～－①髙\\ｱ\\A"));
}

TEST(Cp932, LinuxWaveDashIsWrittenAsTheWindowsOne)
{
    EXPECT_EQ(Cp932::encode(QStringLiteral("〜")), QByteArray("\x81\x60"));
}

TEST(Cp932, UnencodableCharactersAreSubstituted)
{
    // Starts as true, so the false below can only come from encode().
    bool ok = true;
    // The emoji takes two UTF-16 units but counts as one character: five units become the four
    // bytes "A?B?".
    const QString text = QStringLiteral("A") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("B€");
    EXPECT_EQ(Cp932::encode(text, &ok), QByteArray("A?B?"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Cp932::canEncode(text));
    EXPECT_TRUE(Cp932::canEncode(QStringLiteral("株式①")));
}

TEST(Cp932, InvalidBytesDecodeAsReplacement)
{
    // Some literals are split because a hex escape takes in every hex digit after it: the B of
    // "\xA0" "B" would otherwise belong to the escape.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"A\x81", QStringLiteral("A\uFFFD")},
        {"\xA0" "B", QStringLiteral("\uFFFD" "B")},
        // After a byte that starts nothing, the next lead byte takes the "@" as its second half.
        {"\x85\x81\x40" "A", QStringLiteral("\uFFFD\u3000" "A")},
        {"x\x83\x5c\x95\x5c" "y", QStringLiteral("xソ表y")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp932::decode(c.bytes), c.text) << c.bytes.toHex().toStdString();
        // Text already in the target must be gone afterwards, not added to.
        QByteArray utf8 = "left over";
        Cp932::decodeToUtf8(c.bytes, &utf8);
        EXPECT_EQ(utf8, c.text.toUtf8()) << c.bytes.toHex().toStdString();
    }
}

TEST(Cp932, WidthsAndCutsCountBytesOnCharacterBoundaries)
{
    struct Case {
        QString text;
        int width;
        int cut;
        QString cutText;
    };
    // 株式 cut to 3 bytes keeps 株 alone, since 式 would fill bytes 3 and 4.
    const Case cases[] = {
        {QStringLiteral("ABC"), 3, 2, QStringLiteral("AB")},
        {QStringLiteral("株式"), 4, 3, QStringLiteral("株")},
        {QStringLiteral("ｶﾌﾞ"), 3, 2, QStringLiteral("ｶﾌ")},
        {QStringLiteral("¥1"), 2, 1, QStringLiteral("¥")},
        {QStringLiteral("A株"), 3, 0, QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp932::byteWidth(c.text), c.width) << c.text.toStdString();
        EXPECT_EQ(Cp932::cutToBytes(c.text, c.cut), c.cutText) << c.text.toStdString();
    }
}

// Random texts mixing ASCII with lead bytes, second halves (0x40-0x7E
// among them), half-width kana and bytes that start nothing, cut anywhere.
TEST(Cp932, ConversionsEqualOneWholeTextConversionOnRandomInput)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(932);
    const int ranges[][2] = {{0x20, 0x7E}, {0x81, 0x9F}, {0xE0, 0xFC}, {0x40, 0xFC}, {0xA1, 0xDF}, {0x80, 0xA0}, {0xFD, 0xFF}, {0x00, 0x1F}};
    const auto skipByte = [](const char *, size_t) { return size_t(1); };
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        for (int k = int(random() % 40); k > 0; --k) {
            const auto &r = ranges[random() % std::size(ranges)];
            // The + 1 takes in the upper end: 0x20 to 0x7E gives 95 values.
            bytes += char(r[0] + int(random() % unsigned(r[1] - r[0] + 1)));
        }
        // FD FF is U+FFFD in little-endian order. After one bad byte is skipped, the byte behind
        // it gets its own try as a lead byte.
        const QByteArray utf16 = wholeTextConversion("UTF-16LE", "CP932", bytes, QByteArray("\xFD\xFF", 2), skipByte);
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData()), utf16.size() / 2);
        ASSERT_EQ(Cp932::decode(bytes), text) << bytes.toHex().toStdString();
        QByteArray utf8 = "left over";
        Cp932::decodeToUtf8(bytes, &utf8);
        ASSERT_EQ(utf8, text.toUtf8()) << bytes.toHex().toStdString();
    }
    // Characters CP932 has, lacks, and lone or paired surrogates.
    const char16_t units[] = {u'a', u'"', u'\\', u'~', u'\u00A5', u'\u00E9', u'\u3042', u'\u30BD', u'\u8868', u'\uFF71',
                              u'\uFFE5', u'\u2225', u'\u301C', u'\uFFFD', u'\uE000', u'\u0080', 0xD83D, 0xDE00, 0xDFFF};
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int k = int(random() % 24); k > 0; --k)
            text += QChar(units[random() % std::size(units)]);
        const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        bool expectOk = true;
        const QByteArray expected = wholeTextConversion("CP932", "UTF-16LE", utf16, "?", [&](const char *at, size_t left) {
            expectOk = false;
            return QChar(char16_t(uchar(at[0]) | uchar(at[1]) << 8)).isHighSurrogate() && left >= 4 ? size_t(4) : size_t(2);
        });
        bool ok = true;
        ASSERT_EQ(Cp932::encode(text, &ok), expected) << utf16.toHex().toStdString();
        EXPECT_EQ(ok, expectOk);
    }
}
