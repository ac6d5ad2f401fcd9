/*
 * Checks the result of a finished print and shows a single message when it failed; a good print
 * stays silent.
 */
#include "widgets/print_outcome.h"

#include "core/msgbox.h"
#include "platform/file_system.h"

#include <QDir>
#include <QPrinter>

void reportPrintOutcome(bool printed, const QPrinter &printer)
{
    // Empty for a real printer, where `printed` alone decides.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (printed && (file.isEmpty() || FileSystem::isWholePdf(file)))
        return;
    QString text = QStringLiteral("印刷に失敗しました。");
    if (!file.isEmpty())
        text += QLatin1Char('\n') + QDir::toNativeSeparators(file);
    msgBox(text);
}
