#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

// A one-page form as layout data: fixed texts, ruling lines, boxes and the
// named value fields, in millimetres from the top-left corner of the band.
struct LayoutItem {
    enum Kind { Text, Field, Line, Box };
    Kind kind = Text;
    QString name; // value fields only
    QString text; // fixed texts only
    double left = 0;
    double top = 0;
    double width = 0; // 0: as wide as the text
    double height = 0; // lines and boxes
    double pointSize = 9;
    Qt::Alignment align = Qt::AlignLeft;
    bool frame = false;
    bool underline = false;
};

struct ReportLayout {
    QString title;
    QString font;              // the family the form names
    double marginMm = 10;      // the band's origin from the paper's corner
    QVector<LayoutItem> items; // in drawing order
};

// Reads a layout file that must hold every one of `valueFields`; false with
// the reason in `error`.
bool loadReportLayout(const QString &path, const QStringList &valueFields, ReportLayout *layout, QString *error);

// The installed family that stands in for the family a form names.
QString printFontFamily(const QString &family);
