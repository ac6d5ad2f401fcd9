#pragma once

#include <QLineEdit>
#include <QHash>
#include <QStyledItemDelegate>
#include <QWidget>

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
