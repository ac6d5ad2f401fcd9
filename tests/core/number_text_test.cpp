/*
 * Checks the conversions between numbers and text: plain output, strict and lenient reading, the
 * test for decimals a double can hold, and amounts with separators. The tests are mostly tables of
 * input and expected result, and the failing input is printed with the message. The functions
 * differ on purpose in what they accept, so a text refused in one table may be read in another.
 */
#include "support/gtest_qt.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberText, GeneralNumberText)
{
    struct Case {
        double value;
        const char *text;
    };
    // Output has at most 15 significant digits and no exponent: 123456789012345678 is rounded to
    // 123456789012346 and filled up with zeros. Negative zero, infinity and NaN all become "0".
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e-7, "0.0000001"},
        {1e16, "10000000000000000"},
        {1e15, "1000000000000000"},
        {-0.0, "0"},
        {0.0, "0"},
        {1500.0, "1500"},
        {-12345.67, "-12345.67"},
        {33.3333333333333333, "33.3333333333333"},
        {100.0 / 3.0, "33.3333333333333"},
        {1050.005, "1050.005"},
        {123456789012345678.0, "123456789012346000"},
        {0.000123456789012345678, "0.000123456789012346"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, PlainDecimalAndReading)
{
    struct Case {
        const char *text;
        bool plain;
    };
    // The whole text must be an optional sign, digits and at most one point, with at least one
    // digit. Exponents, spaces and separators are refused.
    const Case cases[] = {
        {"12.5", true}, {"-3", true},      {"+3", true},   {".5", true},   {"5.", true},
        {"", false},    {"-", false},      {".", false},   {"1,234", false}, {"1e5", false},
        {"inf", false}, {"nan", false},    {"0x10", false}, {"5--", false},  {" 5", false},
        {"1.2.3", false}, {"1);DELETE FROM TRD;--", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPlainDecimal(QString::fromLatin1(c.text)), c.plain) << c.text;

    double v = 1;
    EXPECT_TRUE(readNumber(QStringLiteral("-12345.67"), &v));
    EXPECT_DOUBLE_EQ(v, -12345.67);
    // v still holds the earlier number, so the 0 checked next shows that a failed read overwrites
    // it.
    EXPECT_FALSE(readNumber(QStringLiteral("abc"), &v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(numberOrZero(QStringLiteral("3.0")), 3.0);
    // Exponents are read here although isPlainDecimal() refuses them.
    EXPECT_EQ(numberOrZero(QStringLiteral("1e+20")), 1e20);
    EXPECT_EQ(numberOrZero(QStringLiteral("x")), 0.0);
    EXPECT_EQ(numberOrZero(QString()), 0.0);
}

// Up to 15 significant digits pass without a conversion; longer texts pass
// only when a double reads back as the same number.
TEST(NumberText, ExactDecimalAtTheDigitBoundary)
{
    // With this many zeros "1" + z298 is 1e298, and "0." + z298 + "1" puts the 1 in the 299th
    // place, which is 1e-299.
    const QString z298(298, QLatin1Char('0'));
    struct Case {
        QString text;
        bool exact;
    };
    // 9007199254740993 lies between the neighbouring doubles ...992 and ...994, so it cannot read
    // back unchanged; 1234567890123456 can, although it too has 16 digits.
    const Case cases[] = {
        {"123456789012345", true},                 // 15 digits
        {"-0.000123456789012345", true},           // 15 after leading zeros
        {"000000123456789012345.000", true},       // leading and trailing zeros do not count
        {"123456789012345000000", true},
        {"1234567890123456", true},                // 16 digits a double holds
        {"9007199254740993", false},               // 2^53 + 1
        {"-9007199254740993", false},
        {"0.30000000000000004", true},             // 17 digits, the shortest of its double
        {"12345678901234567", false},              // 17 digits, reads back ...568
        {"1" + z298, true},                        // 1e298
        {"1" + z298 + "00", true},                 // 1e300, past the quick window
        {"1" + z298 + QString(11, '0'), false},    // 1e309 overflows
        {"0." + z298 + "1", true},                 // 1e-299
        {"-0." + z298 + "12345678901234567", false},
        {"0." + z298, true},                       // zero with many places
        {QString(400, QLatin1Char('9')), false},
        {"1e5", false},
        {"1.2.3", false},
        {"-", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isExactDecimal(c.text), c.exact) << qPrintable(c.text.left(40)) << " (" << c.text.size() << ")";
        // The UTF-8 overload must agree with the QString one. Its view points into a temporary
        // that lives until the call has returned.
        EXPECT_EQ(isExactDecimal(QByteArrayView(c.text.toUtf8())), c.exact) << "as UTF-8: " << qPrintable(c.text.left(40));
    }
}

TEST(NumberText, AmountsWithSeparators)
{
    struct Case {
        double value;
        int decimals;
        bool yen;
        const char *text;
    };
    // Halves round away from zero, judged by the decimal value: 1.005 is stored slightly below
    // itself and still gives 1.01. A result of zero loses its minus sign, and the yen sign stands
    // before the minus.
    const Case cases[] = {
        {1234567.891, 2, false, "1,234,567.89"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {0.125, 2, false, "0.13"},
        {1050 * 0.05, 0, false, "53"},
        {-0.001, 2, false, "0.00"},
        {999, 0, true, "\xc2\xa5" "999"},
        {-1234, 0, true, "\xc2\xa5-1,234"},
        {100000, 0, false, "100,000"},
        {0.235, 2, false, "0.24"},
        {333 * 0.235, 2, false, "78.26"},
        {1.005, 2, false, "1.01"},
        {-1.005, 2, false, "-1.01"},
        {9.995, 2, false, "10.00"},
        {999999.5, 0, false, "1,000,000"},
        {1e16, 0, false, "10,000,000,000,000,000"},
        {1234.5, 3, false, "1,234.500"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmtAmount(c.value, c.decimals, c.yen), QString::fromUtf8(c.text)) << c.text;
    // Only the integer part is grouped; the four decimals stay together.
    EXPECT_EQ(insertThousands(QStringLiteral("-1234.5678")), QStringLiteral("-1,234.5678"));
}
