#include "widgets/message_box_text.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

void giveTextRoom(QMessageBox *box)
{
    // Qt's own name for the text of the box.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString &line : box->text().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // Qt makes no box wider than this and breaks the text anywhere beyond it;
    // the icon and the margins beside the text take about 120 pixels of it.
    const int boxLimit = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
    const int room = qMin(screenWidth * 3 / 5, boxLimit - 120);
    // A little slack: the label's own margins must not push the last character over.
    label->setMinimumWidth(qMin(widest + metrics.averageCharWidth(), room));
}
