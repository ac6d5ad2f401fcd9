#include "reports/report_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
bool readItem(const QJsonObject &o, LayoutItem *item, QString *error)
{
    const QJsonArray at = o.value(QStringLiteral("at")).toArray();
    if (o.contains(QStringLiteral("text"))) {
        item->kind = LayoutItem::Text;
        item->text = o.value(QStringLiteral("text")).toString();
    } else if (o.contains(QStringLiteral("field"))) {
        item->kind = LayoutItem::Field;
        item->name = o.value(QStringLiteral("field")).toString();
    } else if (o.contains(QStringLiteral("line"))) {
        item->kind = LayoutItem::Line;
    } else if (o.contains(QStringLiteral("box"))) {
        item->kind = LayoutItem::Box;
    } else {
        *error = QStringLiteral("unknown item");
        return false;
    }
    if (item->kind == LayoutItem::Line || item->kind == LayoutItem::Box) {
        const QJsonArray r = o.value(item->kind == LayoutItem::Line ? QStringLiteral("line") : QStringLiteral("box")).toArray();
        if (r.size() != 4) {
            *error = QStringLiteral("a line or box needs left, top, width, height");
            return false;
        }
        item->left = r[0].toDouble();
        item->top = r[1].toDouble();
        item->width = r[2].toDouble();
        item->height = r[3].toDouble();
        return true;
    }
    if (at.size() != 2) {
        *error = QStringLiteral("a text needs \"at\": [left, top]");
        return false;
    }
    item->left = at[0].toDouble();
    item->top = at[1].toDouble();
    item->width = o.value(QStringLiteral("width")).toDouble();
    item->pointSize = o.value(QStringLiteral("size")).toDouble(9);
    const QString align = o.value(QStringLiteral("align")).toString(QStringLiteral("left"));
    item->align = align == QLatin1String("right")  ? Qt::AlignRight
        : align == QLatin1String("center")          ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    item->frame = o.value(QStringLiteral("frame")).toBool();
    item->underline = o.value(QStringLiteral("underline")).toBool();
    return true;
}
} // namespace

bool loadReportLayout(const QString &path, const QStringList &valueFields, ReportLayout *layout, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (doc.isNull()) {
        *error = parse.errorString() + QStringLiteral(" at ") + QString::number(parse.offset);
        return false;
    }
    // Valid JSON of another shape would read as an empty form.
    if (!doc.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("items")).isArray()) {
        *error = QStringLiteral("no \"items\" list");
        return false;
    }
    ReportLayout result;
    result.title = root.value(QStringLiteral("title")).toString();
    result.font = root.value(QStringLiteral("font")).toString();
    result.marginMm = root.value(QStringLiteral("margin")).toDouble(10);
    const QJsonArray items = root.value(QStringLiteral("items")).toArray();
    QStringList missing = valueFields;
    for (int i = 0; i < items.size(); ++i) {
        LayoutItem item;
        QString why;
        if (!readItem(items[i].toObject(), &item, &why)) {
            *error = QStringLiteral("item ") + QString::number(i + 1) + QStringLiteral(": ") + why;
            return false;
        }
        if (item.kind == LayoutItem::Field)
            missing.removeAll(item.name);
        result.items.append(item);
    }
    // A field the filling writes and the page lacks would print nothing in its place.
    if (!missing.isEmpty()) {
        *error = QStringLiteral("no value field ") + missing.join(QStringLiteral(", "));
        return false;
    }
    *layout = result;
    return true;
}

QString printFontFamily(const QString &family)
{
    // The forms were drawn for a fixed-pitch Windows gothic; VL Gothic has the
    // same widths. Not Noto Sans CJK: Qt writes a PDF's text layer from the
    // font's character map read backwards, lowest code point first, and Noto
    // draws 金, 面, 日 and their kind with the glyphs of the Kangxi radicals,
    // so the text found and copied in the file was the radicals. Each
    // Shift-JIS character that VL Gothic draws has a glyph of its own.
    if (family == QStringLiteral("ＭＳ ゴシック") || family.isEmpty())
        return QStringLiteral("VL Gothic");
    return family;
}
