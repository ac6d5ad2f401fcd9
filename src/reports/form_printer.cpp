#include "reports/form_printer.h"

#include "core/msgbox.h"
#include "reports/VELMO_qr_fitr.h"
#include "reports/mm_canvas.h"
#include "widgets/print_outcome.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace {
// Millimetres of the band on a painter that works in device dots.
class PainterCanvas : public MmCanvas {
public:
    PainterCanvas(QPainter &painter, double dotsPerMm, double marginMm)
        : painter_(painter), scale_(dotsPerMm), margin_(marginMm)
    {
    }

    void text(const QRectF &box, const QString &text, const QString &family, double pointSize, Qt::Alignment align,
              bool underline) override
    {
        QFont font(family);
        font.setPointSizeF(pointSize);
        font.setUnderline(underline);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(toDots(box), static_cast<int>(align | Qt::AlignTop | Qt::TextDontClip), text);
    }

    void rect(const QRectF &box, bool filled) override
    {
        const QRectF r = toDots(box);
        if (filled) {
            // The outline is cosmetic: at least one dot wide however small the
            // preview draws the page, where a fill alone can fall between dots.
            painter_.setPen(QPen(Qt::black, 0));
            painter_.setBrush(Qt::black);
            painter_.drawRect(r);
            return;
        }
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * scale_);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(r);
    }

private:
    QRectF toDots(const QRectF &mm) const
    {
        return QRectF((mm.left() + margin_) * scale_, (mm.top() + margin_) * scale_, mm.width() * scale_,
                      mm.height() * scale_);
    }

    QPainter &painter_;
    double scale_;
    double margin_;
};

PreviewHook &hook()
{
    static PreviewHook h;
    return h;
}
} // namespace

void setUpFormPrinter(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
}

void printForm(const Tqr_fitr &form, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        msgBox(QStringLiteral("印刷を開始できません。"));
        return;
    }
    paintForm(form, painter, printer.resolution() / 25.4);
    // A PDF that a full disk cut short still ends "done": check the file.
    reportPrintOutcome(painter.end(), printer);
}

void paintForm(const Tqr_fitr &form, QPainter &painter, double dotsPerMm)
{
    PainterCanvas canvas(painter, dotsPerMm, form.layout().marginMm);
    form.render(canvas);
}

void previewForm(Tqr_fitr &form)
{
    if (hook()) {
        hook()(form);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpFormPrinter(printer);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("プレビュー"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&form](QPrinter *target) { printForm(form, *target); });
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->fitInView();
    // Closing is a button of the preview too, not only of the title bar.
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        QObject::connect(bar->addAction(QStringLiteral("閉じる")), &QAction::triggered, &dialog, &QDialog::reject);
    }
    // Its own size hint is a strip: give it most of the screen, so that it
    // reads where nothing maximises it and after it is un-maximised.
    if (const QScreen *screen = dialog.screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = area.size() * 0.9;
        dialog.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    }
    dialog.setWindowState(Qt::WindowMaximized);
    setDefaultCursor();
    dialog.exec();
}

void setPreviewHook(PreviewHook h)
{
    hook() = std::move(h);
}
