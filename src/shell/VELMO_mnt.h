#pragma once

#include "shell/VELMO_mnt_grid.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class Tf_mnt;
}
class DropDownCombo;
class MntTableModel;
class QComboBox;
class QSqlRecord;
class QTableView;

// Master-table maintenance: the five master tables edited row by row in
// grids over the data module's table model, one table at a time.
class Tf_mnt : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mnt(QWidget *parent = nullptr);
    ~Tf_mnt() override;

    // The grid bound to the table now (null while the window is closed).
    QTableView *boundGrid() const;
    // Enter in a grid: the next column; on the last one the next row (the
    // edit posted first), a new empty row at the end of the table.
    void advanceGridCell(QTableView *grid);
    // Posts a pending edit and puts the cursor back on the posted row. On a
    // refusal the database's message is shown, the row stays as typed and
    // false comes back.
    bool postPending();
    // The ellipsis button of a cell: a value from the value list.
    void editButtonClick(QTableView *grid);
    void navigatorClick(MntNavigator::Button which);

    // Every way of closing comes here; a refused post keeps the window open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // A key column the grid does not show: the rows shown are those with
    // the code of a combo in the tab's filter row, and a new row takes it.
    struct FilterKey {
        QString column;
        DropDownCombo *combo = nullptr;
        QString master; // the table the combo lists; empty: its own items
    };
    // Everything that differs between the tabs, one entry per tab in tab order.
    struct Page {
        QWidget *tab = nullptr;
        QString table;
        MntGrid *grid = nullptr;
        MntDelegate *delegate = nullptr;
        QList<MntColumn> columns;
        QList<FilterKey> keys;  // in the order of the filter row; none: the whole table
        QString valueList;      // the list the "..." of its listed columns opens
    };

    MntTableModel *model() const;
    const Page *boundPage() const;
    void bindTab();
    void pc_mntChange(int index);
    void refilter();
    QString filterText() const;
    QHash<const QComboBox *, QString> filterTexts() const;
    void applyColumns();
    void tbl_mntBeforePost(QSqlRecord &values) const;
    // Where a move of the grid's keys ends: leaving a row posts it first,
    // and the move then goes on from the posted row.
    QModelIndex moveGridCursor(MntGrid *grid, MntGrid::CursorAction action, Qt::KeyboardModifiers modifiers);
    // A press or drag onto another row: false when dealt with here.
    bool pointGridAt(MntGrid *grid, const QModelIndex &at);
    // Leaves the current row for the cell `to`, posting the row. Returns the
    // cell to go to: `again` made anew after a post, else the row aimed at
    // found by its key; the current cell when the post was refused.
    QModelIndex leaveRow(const QModelIndex &to, const std::function<QModelIndex()> &again);
    // Moves the cursor to the cell `aim` gives, asked again after a post.
    void moveTo(const std::function<QModelIndex()> &aim);
    void rowChanged(const QModelIndex &current, const QModelIndex &previous);
    void setCurrent(int row, int column);
    void commitEditor();
    int appendRow();
    bool untouchedInsert() const;
    void discardPending();
    int firstColumn() const;
    int lastColumn() const;
    void comboEnter(QComboBox *combo);

    std::unique_ptr<Ui::Tf_mnt> ui;
    QList<Page> pages_;
    int bound_ = -1;
    // The new row not yet posted; a reload of the table forgets it.
    QPersistentModelIndex insertedRow_;
    bool moving_ = false;
    QHash<const QComboBox *, QString> filterTexts_;
};

extern Tf_mnt *f_mnt;
