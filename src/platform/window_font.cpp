#include "platform/window_font.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

QFont withJapaneseFace(const QFont &font)
{
    static const QString japanese = QStringLiteral("Noto Sans CJK JP");
    // The face the font resolves to, not its family: a generic name such as
    // "Sans Serif" is no family of its own, and in a list Qt would pass over
    // it and draw the Latin text in the next one too.
    const QString own = QFontInfo(font).family();
    QFont result = font;
    result.setFamilies(own == japanese ? QStringList{own} : QStringList{own, japanese});
    return result;
}

void useJapaneseFaceInWindows()
{
    QGuiApplication::setFont(withJapaneseFace(QGuiApplication::font()));
}
