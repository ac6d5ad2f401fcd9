#include "engine/engine_support.h"

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A computed value is stored as its general number text would store it; the
// quick reading of that rounding must give the very same double, also where
// the value lies exactly halfway at the 15th digit (the text rounds that
// half away from zero, a plain rounding to even would not).
TEST(StoredNumber, SameDoubleAsTheNumberText)
{
    const double cases[] = {0.0, -0.0, 0.1 + 0.2, 100.1 + 0.2, 33110032036284.25, -699901165720792.5,
                            6894818941941065.0, 1e15 + 0.5, 2.5e-7, 1e-320, 1.7976931348623157e308,
                            -123456.789, 12.345678901234565};
    for (double v : cases)
        EXPECT_TRUE(sameBits(storedNumber(v), v == 0 ? 0.0 : numberOrZero(numText(v)))) << v;
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(storedNumber(v), 0.0);

    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> cents(-100000000000000LL, 100000000000000LL);
    for (int i = 0; i < 20000; ++i) {
        double v = cents(random) / 100.0;
        if (i % 2) {
            const unsigned long long bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        }
        ASSERT_TRUE(sameBits(storedNumber(v), v == 0 ? 0.0 : numberOrZero(numText(v)))) << v;
    }
}

// Texts sort as SQLite sorts them, by UTF-8 bytes: a character beyond the
// basic plane after one near its end, though its UTF-16 unit is smaller.
TEST(CompareSqlValues, TextsInByteOrder)
{
    const struct {
        QVariant a, b;
        int order;
    } cases[] = {
        {QStringLiteral("20190401"), QStringLiteral("20190402"), -1},
        {QStringLiteral("2019"), QStringLiteral("20190101"), -1},
        {QStringLiteral("b"), QStringLiteral("a"), 1},
        {QStringLiteral("日本"), QStringLiteral("日本"), 0},
        {QString::fromUtf8("\xef\xbc\xa1"), QString::fromUtf8("\xf0\x9f\x98\x80"), -1}, // U+FF21 < U+1F600
        {QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("\xef\xbc\xa1"), 1},
        {QVariant(), QStringLiteral("a"), -1},
        {QVariant(qlonglong(9)), QStringLiteral("1"), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(compareSqlValues(c.a, c.b), c.order) << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
}
} // namespace
