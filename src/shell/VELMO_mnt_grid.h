#pragma once

#include <QHash>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>

class QToolButton;

// One column of a maintenance grid as the window layout fixes it.
struct MntColumn {
    QString field;
    QString title;
    int width = 0;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool number = false;   // a number column: digits, sign and point only
    int bytes = 0;         // the entry width in CP932 bytes; 0: no limit
    bool ime = false;      // the input method stays on (name columns)
    bool ellipsis = false; // the cell editor has a "..." button
};

// A cell editor with the "..." button of the columns that take a listed value.
class EllipsisEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit EllipsisEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    void ellipsisClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *button_;
};

// Shows and edits the cells of a maintenance grid: numbers in the general
// number text, the layout's alignment, entry widths counted in CP932 bytes,
// Enter reported to the window so that it can move the cell cursor on.
class MntDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MntDelegate(QObject *parent = nullptr);

    // Keyed by the model's column index.
    void setColumns(const QHash<int, MntColumn> &columns) { columns_ = columns; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    void enterPressed();
    void ellipsisClicked();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QHash<int, MntColumn> columns_;
};

// The navigator bar: first, prior, next, last, insert, delete, edit, post,
// cancel and refresh, each with its tool tip.
class MntNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

    explicit MntNavigator(QWidget *parent = nullptr);

    QToolButton *button(Button which) const { return buttons_.value(which); }

Q_SIGNALS:
    void clicked(MntNavigator::Button which);

private:
    QHash<int, QToolButton *> buttons_;
};

// A maintenance grid. Leaving a row posts it, and a post reads the table
// again, so the rows stand elsewhere afterwards. Every move of the cell
// cursor that the grid makes itself (keys, Tab out of a cell editor, a
// click or a drag of the pointer) therefore asks the window where it ends
// before the view moves, instead of the view moving to a cell it chose
// before the post.
class MntGrid : public QTableView {
    Q_OBJECT
public:
    // The view keeps its moves to itself; the window decides them here.
    using QAbstractItemView::CursorAction;
    using QAbstractItemView::MoveDown;
    using QAbstractItemView::MoveNext;
    using QAbstractItemView::MovePrevious;
    using QAbstractItemView::MoveUp;

    // Where a move of the keyboard ends; an invalid index: nowhere.
    using KeyMove = std::function<QModelIndex(CursorAction action, Qt::KeyboardModifiers modifiers)>;
    // The pointer pressed or dragged onto a cell: true lets the view go on;
    // false when the window has moved the cursor itself or refused.
    using PointerMove = std::function<bool(const QModelIndex &at)>;

    explicit MntGrid(QWidget *parent = nullptr);

    void setMoveHooks(KeyMove keyMove, PointerMove pointerMove);
    // The move as the table view makes it, from the current cell.
    QModelIndex plainMove(CursorAction action, Qt::KeyboardModifiers modifiers);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    KeyMove keyMove_;
    PointerMove pointerMove_;
};
