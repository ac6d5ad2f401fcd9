#include "support/gtest_qt.h"

#include "core/msgbox.h"
#include "platform/confirm_dialog.h"

#include <gtest/gtest.h>

TEST(MsgBox, TextChoosesTheBox)
{
    struct Case {
        const char *text;
        MsgKind kind;
    };
    // A question mark wins over an exclamation mark and counts anywhere in the text, in full-width
    // or ASCII form.
    const Case cases[] = {
        {"削除しますか？", MsgKind::Question},
        {"Delete?", MsgKind::Question},
        {"失敗しました！", MsgKind::Warning},
        {"failed!", MsgKind::Warning},
        {"本当に？エラー！", MsgKind::Question},
        {"完了しました。", MsgKind::Information},
        {"", MsgKind::Information},
    };
    for (const Case &c : cases)
        EXPECT_EQ(msgKindOf(QString::fromUtf8(c.text)), c.kind) << c.text;
}

// The windows install the real boxes; without them (a program or test with
// no windows) nothing may go ahead as if the user had said yes.
TEST(MsgBox, WithoutTheWindowsEachBoxIsAnsweredAsEscAnswersIt)
{
    setMsgBoxBackend(nullptr);
    setConfirmBackend(nullptr);
    EXPECT_EQ(msgBox(QStringLiteral("削除しますか？")), 2);
    EXPECT_EQ(msgBox(QStringLiteral("失敗しました！")), 1);
    EXPECT_EQ(infoMsgBox(QStringLiteral("完了しました。")), 1);
    EXPECT_EQ(confirmYesNoAll(QStringLiteral("更新してもよろしいですか？")), ConfirmAnswer::No);
    EXPECT_FALSE(msgBoxShowing());
}
