#pragma once

class QPrinter;

// Tells the user when a print (a web page, a tax form) did not come out: the
// engine reported a failure, or the PDF file it was to make is not whole on
// disk (a full disk cuts the file short while the print still reports done).
void reportPrintOutcome(bool printed, const QPrinter &printer);
