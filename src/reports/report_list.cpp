/*
 * Turns a table widget into a list of text rows in two steps: setup sizes the columns and keeps
 * their alignments as a property on the widget, and a fill reads that property back. Setup has to
 * come first, because a fill writes no cell beyond the column count that setup gave.
 */
#include "reports/report_list.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {
const char *const kRightColumns = "rightColumns";
}

void setupReportList(QTableWidget *list, std::initializer_list<ReportColumn> columns)
{
    list->setColumnCount(int(columns.size()));
    QList<QVariant> right;
    int c = 0;
    for (const ReportColumn &col : columns) {
        if (col.width > 0)
            list->setColumnWidth(c, col.width);
        right.append(col.right);
        // Setting the column count creates no header items, so a column that has not been given a
        // title yet is skipped here.
        if (QTableWidgetItem *header = list->horizontalHeaderItem(c))
            header->setTextAlignment(Qt::AlignVCenter | (col.right ? Qt::AlignRight : Qt::AlignLeft));
        ++c;
    }
    list->setProperty(kRightColumns, right);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->verticalHeader()->hide();
}

void fillReportList(QTableWidget *list, const QVector<QStringList> &rows)
{
    const QList<QVariant> right = list->property(kRightColumns).toList();
    list->setUpdatesEnabled(false);
    list->clearContents();
    list->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size() && c < list->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).at(c));
            // A column without a stored entry is aligned left.
            const bool alignRight = c < right.size() && right.at(c).toBool();
            item->setTextAlignment(Qt::AlignVCenter | (alignRight ? Qt::AlignRight : Qt::AlignLeft));
            list->setItem(r, c, item);
        }
    }
    list->setUpdatesEnabled(true);
}
