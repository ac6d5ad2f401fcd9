#include "engine_fixture.h"

#include "engine/engine_support.h"

namespace {
class WalkList : public EngineTest {};

// The company list hops along the key instead of reading every row; it must
// give exactly the keys, and the order, of the plain DISTINCT over the
// concatenation, also where that order is not the order of the key parts
// ("10:1" before "1:1") and where a part is empty or missing.
TEST_F(WalkList, SameKeysAndOrderAsTheWholeTable)
{
    const QString plain = QStringLiteral("SELECT DISTINCT(SCRTYCOCD||':'||CRNCYCD) KEY_LOOP FROM TRD ORDER BY KEY_LOOP");
    const struct {
        const char *rows; // VALUES of (SCRTYCOCD, CRNCYCD, TRDDT)
        QStringList expected;
    } cases[] = {
        {"", {}},
        {"('1','1','a'),('1','1','b'),('10','1','a'),('1','2','a'),('日本','1','a'),('a','B','a'),('A','b','a')",
         {"10:1", "1:1", "1:2", "A:b", "a:B", "日本:1"}},
        {"('1:1','1','a'),('1','1:1','a'),('','1','a'),('2','','a')", {"1:1:1", "2:", ":1"}},
        {"('5',NULL,'a'),('6','1','a')", {"~", "6:1"}},
        {"(NULL,'1','a'),(NULL,NULL,'b')", {"~"}},
    };
    for (const auto &c : cases) {
        sql(QStringLiteral("DELETE FROM TRD"));
        if (*c.rows)
            sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT) VALUES ") + QString::fromUtf8(c.rows));
        EXPECT_EQ(rows(walkListSql()), c.expected) << c.rows;
        EXPECT_EQ(rows(walkListSql()), rows(plain)) << c.rows;
    }
}
} // namespace
