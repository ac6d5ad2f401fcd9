/*
 * Holds one form as a layout plus a map of field texts, and draws both onto a canvas measured in
 * millimetres. The layout is loaded once in the constructor; setText then fills the map, and
 * render looks each field up by name.
 */
#include "reports/VELMO_qr_fitr.h"

#include "core/msgbox.h"
#include "reports/mm_canvas.h"

Tqr_fitr *qr_fitr1 = nullptr;
Tqr_fitr *qr_fitr2 = nullptr;
Tqr_fitr *qr_fitr3 = nullptr;

// The layout files are compiled into this library.
static void initReportResources()
{
    // The static initialiser registers the resources once, however many forms are created, and the
    // constructor calls it before reading its layout.
    static const bool done = [] {
        Q_INIT_RESOURCE(reports);
        return true;
    }();
    Q_UNUSED(done);
}

Tqr_fitr::Tqr_fitr(const QString &layoutFile, const QStringList &valueFields, QObject *parent) : QObject(parent)
{
    initReportResources();
    QString error;
    // A failed load only shows a message; the object still exists, and a layout without items
    // renders nothing.
    if (!loadReportLayout(layoutFile, valueFields, &layout_, &error))
        msgBox(QStringLiteral("帳票の定義を読めません。\n") + layoutFile + QLatin1Char('\n') + error);
}

bool Tqr_fitr::hasField(const QString &name) const
{
    for (const LayoutItem &item : layout_.items) {
        if (item.kind == LayoutItem::Field && item.name == name)
            return true;
    }
    return false;
}

void Tqr_fitr::setText(const QString &field, const QString &text)
{
    // Every field the filling writes is in a layout that loaded.
    Q_ASSERT(layout_.items.isEmpty() || hasField(field));
    // A second text for the same field replaces the first.
    texts_.insert(field, text);
}

QString Tqr_fitr::text(const QString &field) const
{
    // A field never set reads as empty; render then skips its text but still draws its frame.
    return texts_.value(field);
}

void Tqr_fitr::render(MmCanvas &canvas) const
{
    const QString family = printFontFamily(layout_.font);
    for (const LayoutItem &item : layout_.items) {
        switch (item.kind) {
        case LayoutItem::Line:
        case LayoutItem::Box:
            canvas.rect(QRectF(item.left, item.top, item.width, item.height), item.kind == LayoutItem::Line);
            break;
        case LayoutItem::Text:
        case LayoutItem::Field: {
            const QString content = item.kind == LayoutItem::Text ? item.text : text(item.name);
            // The height always comes from the measured text, even when the layout fixes the
            // width. With a width of 0, a text measuring 23.5 mm gets a box 23.5 mm wide.
            const QSizeF size = textSizeMm(content, family, item.pointSize);
            // A field without a width grows with its text, as a fixed text does.
            const double width = item.width > 0 ? item.width : size.width();
            const QRectF box(item.left, item.top, width, size.height());
            if (!content.isEmpty())
                canvas.text(box, content, family, item.pointSize, item.align, item.underline);
            if (item.frame)
                canvas.rect(box, false);
            break;
        }
        }
    }
}
