/*
 * Drives askStartDate with a replaced input box and a fixed clock, so that no dialog waits for a
 * user. Each case compares the return value, the date written and the message shown.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "entry/start_date_box.h"

TEST_F(ProgramFolderTest, StartDateBoxAnswers)
{
    // Month and day alone are completed with the year of this clock: 0315 becomes 20240315.
    setNow(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    struct Case {
        bool answered;
        const char *typed;
        bool accepted;
        const char *date;
    };
    const Case cases[] = {
        {true, "", true, ""},
        {true, "20240229", true, "20240229"},
        {true, "0315", true, "20240315"},
        {true, "20230229", false, ""},
        {true, "2024/3/1", false, ""},
        {true, "1399", false, ""},
        {false, "20240101", false, ""},
    };
    for (const Case &c : cases) {
        setInputBoxBackend([&](const QString &, const QString &, QString *text) {
            *text = QString::fromLatin1(c.typed);
            return c.answered;
        });
        msg->clear();
        // This marker shows whether an accepted empty answer really overwrites the date.
        QString date = QStringLiteral("unchanged");
        EXPECT_EQ(askStartDate(QStringLiteral("t"), QStringLiteral("p"), &date), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(date, QString::fromLatin1(c.date)) << c.typed;
        }
        // Cancelling is refused without a message.
        const bool refused = c.answered && !c.accepted;
        EXPECT_EQ(msg->texts(), refused ? QStringList{QStringLiteral("日付の入力に誤りがあります。")} : QStringList())
            << c.typed;
    }
    // The installed lambda refers to the loop's case, so it must not outlive the test.
    setInputBoxBackend({});
}
