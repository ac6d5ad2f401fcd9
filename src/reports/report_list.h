#pragma once

#include <QStringList>
#include <QVector>

#include <initializer_list>

class QTableWidget;

// A read-only list of text rows with a header, grid lines and whole-row selection.
struct ReportColumn {
    int width;  // 0: the header's default
    bool right; // numbers are right-aligned
};
void setupReportList(QTableWidget *list, std::initializer_list<ReportColumn> columns);
// Replaces every row; a short row leaves the remaining cells empty.
void fillReportList(QTableWidget *list, const QVector<QStringList> &rows);
