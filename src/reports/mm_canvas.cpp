#include "reports/mm_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

QSizeF textSizeMm(const QString &text, const QString &family, double pointSize)
{
    // Measured at the printer's resolution, so the preview, the PDF and the
    // tests agree on every autosized box.
    static const int dpi = 1200;
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        return image;
    }();
    QFont font(family);
    font.setPointSizeF(pointSize);
    const QFontMetricsF metrics(font, &device);
    const double mmPerDot = 25.4 / dpi;
    return QSizeF(metrics.horizontalAdvance(text) * mmPerDot, metrics.height() * mmPerDot);
}
