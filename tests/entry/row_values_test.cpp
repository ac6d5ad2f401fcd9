/*
 * Checks the plain value functions behind the entry rows with no window or database: the net gain
 * from four optional amounts, the year text, and the kind and share count of a stock change.
 */
#include "support/gtest_qt.h"

#include "entry/row_values.h"

#include <gtest/gtest.h>

TEST(NetGain, FromItsFourParts)
{
    // The first part less the other three: 1,000,000 - 800,000 - 5,000 - 250 = 194,750. A result
    // below zero is kept.
    EXPECT_EQ(netGain({1000000.0, 800000.0, 5000.0, 250.0}), std::optional<double>(194750));
    EXPECT_EQ(netGain({100.0, 300.0, 0.0, 0.0}), std::optional<double>(-200));
    // One absent part of the four is enough to leave the gain without a value; it is not counted
    // as zero.
    for (int missing = 0; missing < 4; ++missing) {
        std::array<std::optional<double>, 4> parts{1000000.0, 800000.0, 5000.0, 250.0};
        parts[missing].reset();
        EXPECT_FALSE(netGain(parts).has_value()) << missing;
    }
}

TEST(YearText, Table)
{
    // Empty text is valid, so the year can be left blank.
    for (const char *good : {"2005", "0099", "1999", ""})
        EXPECT_TRUE(isValidYearText(QString::fromUtf8(good))) << good;
    // Full-width digits are refused, so QChar::isDigit, which accepts them, would be too wide a
    // test.
    for (const char *bad : {"0000", "99", "20O5", "-123", "２００５", "20051", " 200"})
        EXPECT_FALSE(isValidYearText(QString::fromUtf8(bad))) << bad;
}

TEST(StockChangeKind, LoadAndCheck)
{
    EXPECT_EQ(changeKindText(QStringLiteral("2")), QStringLiteral("2:併合"));
    EXPECT_EQ(changeKindText(QStringLiteral("3")), QStringLiteral("3:合併"));
    // A code without a label comes back unchanged.
    EXPECT_EQ(changeKindText(QStringLiteral("9")), QStringLiteral("9"));
    EXPECT_EQ(changeKindText(QStringLiteral("X")), QStringLiteral("X"));
    for (const char *good : {"1", "2:併合", "3", ""})
        EXPECT_TRUE(isValidChangeKind(QString::fromUtf8(good))) << good;
    for (const char *bad : {"0", "4", "9", "a"})
        EXPECT_FALSE(isValidChangeKind(QString::fromUtf8(bad))) << bad;
    // Zero shares pass only while the flag is false.
    EXPECT_TRUE(isValidChangeShares(false, 0));
    EXPECT_TRUE(isValidChangeShares(true, 0.5));
    EXPECT_FALSE(isValidChangeShares(true, 0));
    EXPECT_FALSE(isValidChangeShares(true, -2));
}
