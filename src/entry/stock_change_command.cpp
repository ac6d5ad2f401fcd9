#include "entry/recalc_commands.h"

#include "core/VELMO_dm.h"
#include "core/app_shell.h"
#include "core/msgbox.h"
#include "engine/stock_changes.h"

bool runStockChangeApplication(int *count)
{
    *count = 0;
    if (msgBox(QStringLiteral("株式変更として登録され、基準日に到達している銘柄を対象に更新を行います。\nよろしいですか？\n"
                              "※この処理のやり直しができるように、データのバックアップをしておくことをお勧めします。"))
        != 1)
        return false;
    setStatusText(0, QStringLiteral("株式変更更新中"));
    *count = applyStockChanges();
    setStatusText(0, QString());
    return true;
}

QString stockChangeResultText(int count)
{
    // Zero and negative counts share the wording without a number.
    if (count <= 0)
        return QStringLiteral("株式変更を行いました。\n(変更された取引データはありません)");
    return QStringLiteral("株式変更を行いました。\n(変更された取引データは") + QString::number(count)
           + QStringLiteral("件あります。詳細はログを参照してください。)");
}
