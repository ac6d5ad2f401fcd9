#include "support/gtest_qt.h"

#include "platform/window_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {
// The face of every glyph of `text`, in the order of the text.
QStringList facesOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    std::sort(runs.begin(), runs.end(), [](const QGlyphRun &a, const QGlyphRun &b) {
        return a.positions().constFirst().x() < b.positions().constFirst().x();
    });
    QStringList faces;
    for (const QGlyphRun &run : runs) {
        for (int i = 0; i < run.glyphIndexes().size(); ++i)
            faces << run.rawFont().familyName();
    }
    return faces;
}
} // namespace

// With VL Gothic installed for the printed forms, the windows still draw
// their Japanese in Noto Sans CJK JP, punctuation beside it included, and
// their Latin text and digits in their own face, as before VL Gothic was
// there; the forms, which ask for VL Gothic by name, still get it. The tests'
// main sets the program's font up as the program's main does.
TEST(WindowFont, JapaneseInNotoUnlessVlGothicIsAskedFor)
{
    const QString noto = QStringLiteral("Noto Sans CJK JP"), vl = QStringLiteral("VL Gothic");
    QLabel label;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString general = QFontInfo(label.font()).family();
    const QString mono = QFontInfo(fixed).family();
    ASSERT_NE(general, noto);
    const struct {
        QFont font;
        const char *text;
        QStringList faces;
    } cases[] = {
        {label.font(), "…この金額", {noto, noto, noto, noto, noto}},
        {label.font(), "金額面日", {noto, noto, noto, noto}},
        {label.font(), "資本金：¥1,000", {noto, noto, noto, noto, general, general, general, general, general, general}},
        {label.font(), "※この税金額", {noto, noto, noto, noto, noto, noto}},
        {fixed, "TRD: 取引", {mono, mono, mono, mono, mono, noto, noto}},
        {QFont(vl), "金額 A1", {vl, vl, vl, vl, vl}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(facesOf(QString::fromUtf8(c.text), c.font), c.faces) << c.text;
}
