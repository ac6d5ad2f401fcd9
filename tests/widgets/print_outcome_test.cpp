/*
 * Checks what reportPrintOutcome tells the user after a print job, by comparing the texts
 * collected in msg. Each PDF case prints a real 40-line page first, because the outcome depends on
 * the file on disk as well as on the flag passed in.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "widgets/print_outcome.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace {
// A page drawn into a PDF file the way the engine prints one.
void printPage(QPrinter &printer)
{
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    for (int i = 0; i < 40; ++i)
        painter.drawText(100, 100 + i * 60, QStringLiteral("株価 line %1").arg(i));
    painter.end();
}
} // namespace

TEST_F(ProgramFolderTest, PrintThatDidNotComeOutIsReported)
{
    const QString pdf = folder() + QStringLiteral("page.pdf");
    const QString failed = QStringLiteral("印刷に失敗しました。");
    struct Case {
        const char *what;
        bool fullDisk;
        bool printed;
        QString message; // empty: none
    };
    for (const Case &c : {Case{"printed whole", false, true, QString()},
                          Case{"cut short by a full disk", true, true, failed + QLatin1Char('\n') + pdf},
                          Case{"failed in the engine", false, false, failed + QLatin1Char('\n') + pdf}}) {
        msg->clear();
        QFile::remove(pdf);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        {
            // The full-disk case still passes true as the engine's word, so its message can only
            // come from looking at the file. The limit ends with this block, after the painter has
            // finished and before the outcome is judged.
            std::unique_ptr<FileSizeLimit> full;
            if (c.fullDisk)
                full = std::make_unique<FileSizeLimit>(200);
            printPage(printer);
        }
        reportPrintOutcome(c.printed, printer);
        EXPECT_EQ(msg->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
    }

    // A printer of the system: only the engine's word counts.
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::NativeFormat);
    msg->clear();
    // There is no output file here, so the message carries no second line with a path.
    reportPrintOutcome(false, device);
    EXPECT_EQ(msg->texts(), QStringList{failed});
}
