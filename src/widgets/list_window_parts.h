#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class RowListWindow;

// Pieces every entry list window adds to the row-frame base.

// The footer with the hint text below the rows.
void addFooter(QDialog *window, QWidget *footer);
// A separator and a tool button with its hint; it takes no focus, so the
// focused row is still the user's row when it runs.
void addToolButton(RowListWindow *window, const QString &name, const QString &hint, std::function<void()> action);
