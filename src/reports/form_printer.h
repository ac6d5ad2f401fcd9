#pragma once

#include <functional>

class QPainter;
class QPrinter;
class Tqr_fitr;

// A4 portrait on the whole sheet: the forms place themselves from the
// paper's corner.
void setUpFormPrinter(QPrinter &printer);
// Paints the form on one page of the printer (a preview's, a PDF file's or a real one).
void printForm(const Tqr_fitr &form, QPrinter &printer);
// Paints the form on a painter whose device has this many dots per
// millimetre, from the paper's corner.
void paintForm(const Tqr_fitr &form, QPainter &painter, double dotsPerMm);

// Shows the form in the print preview ("プレビュー") and returns when it is closed.
void previewForm(Tqr_fitr &form);
// Who shows the preview; tests put a recorder here. An empty function puts
// the real preview back.
using PreviewHook = std::function<void(Tqr_fitr &form)>;
void setPreviewHook(PreviewHook hook);
