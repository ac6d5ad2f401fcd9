#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// Where a printed form draws: positions and sizes in millimetres from the
// top-left corner of the form's band.
class MmCanvas {
public:
    virtual ~MmCanvas() = default;
    // The text in a box of one line, aligned horizontally within it.
    virtual void text(const QRectF &box, const QString &text, const QString &family, double pointSize,
                      Qt::Alignment align, bool underline) = 0;
    // A rectangle with a thin black border, or filled black (a ruling line).
    virtual void rect(const QRectF &box, bool filled) = 0;
};

// The size in millimetres of one line of text in the font.
QSizeF textSizeMm(const QString &text, const QString &family, double pointSize);

// Remembers what was drawn, for tests.
class RecordingCanvas : public MmCanvas {
public:
    struct Text {
        QRectF box;
        QString text;
        QString family;
        double pointSize = 0;
        Qt::Alignment align;
        bool underline = false;
    };
    struct Rect {
        QRectF box;
        bool filled = false;
    };

    void text(const QRectF &box, const QString &text, const QString &family, double pointSize, Qt::Alignment align,
              bool underline) override
    {
        texts.append({box, text, family, pointSize, align, underline});
    }
    void rect(const QRectF &box, bool filled) override { rects.append({box, filled}); }

    // The first text drawn with exactly this content; nullptr when none.
    const Text *find(const QString &content) const
    {
        for (const Text &t : texts) {
            if (t.text == content)
                return &t;
        }
        return nullptr;
    }

    QVector<Text> texts;
    QVector<Rect> rects;
};
