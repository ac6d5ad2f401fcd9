#include "support/gtest_qt.h"

#include "platform/window_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

namespace {
// The face that draws each glyph of `text`, one entry per run.
QStringList facesOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}
} // namespace

// The windows draw Japanese in Noto Sans CJK JP whatever other Japanese face
// fontconfig ranks first (VL Gothic is installed for the printed forms), and
// Latin text and digits in the face they had: the system's general face, and
// the fixed-pitch one where a list aligns its texts with blanks.
TEST(WindowFont, JapaneseInNotoLatinInTheFontsOwnFace)
{
    useJapaneseFaceInWindows();
    QLabel label(QStringLiteral("証券会社"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const struct {
        const char *what;
        QFont font;
        QString latinFace;
    } cases[] = {
        {"a window's text", label.font(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family()},
        {"a fixed-pitch list", withJapaneseFace(fixed), QFontInfo(fixed).family()},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.latinFace, QStringLiteral("Noto Sans CJK JP")) << c.what;
        EXPECT_EQ(facesOf(QStringLiteral("金額面日"), c.font), QStringList{QStringLiteral("Noto Sans CJK JP")}) << c.what;
        EXPECT_EQ(facesOf(QStringLiteral("TRD: 1,377,525.725"), c.font), QStringList{c.latinFace}) << c.what;
    }
}
