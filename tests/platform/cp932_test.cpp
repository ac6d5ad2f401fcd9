/*
 * Checks the conversion between QString and CP932 bytes in both directions, together with the byte
 * widths and cuts built on it. The cases are characters where CP932 differs from plain Shift-JIS
 * or where text can't survive the round trip.
 */
#include "support/gtest_qt.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

TEST(Cp932, RoundTripsTheCharactersWindowsFilesHold)
{
    // ソ and 表 end in 0x5C; ～ － ① 髙 are CP932-only; ¥ is the yen sign.
    const QString text = QStringLiteral("ソ表～－①髙¥ｱ\\A");
    bool ok = false;
    const QByteArray bytes = Cp932::encode(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.left(4), QByteArray("\x83\x5c\x95\x5c"));
    // Six characters of two bytes and four of one byte make 16.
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
    // Starts as true so that the check below proves encode() wrote false. The emoji is two UTF-16
    // units but gives a single question mark.
    bool ok = true;
    const QString text = QStringLiteral("A") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("B€");
    EXPECT_EQ(Cp932::encode(text, &ok), QByteArray("A?B?"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Cp932::canEncode(text));
    EXPECT_TRUE(Cp932::canEncode(QStringLiteral("株式①")));
}

TEST(Cp932, InvalidBytesDecodeAsReplacement)
{
    EXPECT_EQ(Cp932::decode(QByteArray("A\x81")), QStringLiteral("A\uFFFD"));
    // The literal is split because B is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(Cp932::decode(QByteArray("\xA0" "B")), QStringLiteral("\uFFFD" "B"));
}

TEST(Cp932, WidthsAndCutsCountBytesOnCharacterBoundaries)
{
    struct Case {
        QString text;
        int width;
        int cut;
        QString cutText;
    };
    const Case cases[] = {
        {QStringLiteral("ABC"), 3, 2, QStringLiteral("AB")},
        {QStringLiteral("株式"), 4, 3, QStringLiteral("株")},
        {QStringLiteral("ｶﾌﾞ"), 3, 2, QStringLiteral("ｶﾌ")},
        {QStringLiteral("¥1"), 2, 1, QStringLiteral("¥")},
        {QStringLiteral("A株"), 3, 0, QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp932::byteWidth(c.text), c.width) << c.text.toStdString();
        // A character that doesn't fit whole is dropped: 株式 cut to 3 bytes keeps only 株, which
        // takes 2.
        EXPECT_EQ(Cp932::cutToBytes(c.text, c.cut), c.cutText) << c.text.toStdString();
    }
}
