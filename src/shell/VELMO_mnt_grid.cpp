/*
 * Supplies the working parts of an editable table: a line edit with a button inside it, the
 * delegate that formats cells and writes them back, a button bar, and a view that asks before it
 * moves. The delegate finds a cell's rules in its column hash, so one editor routine serves
 * number, text and ellipsis columns. The delegate and the bar report to the owner by signals, the
 * view through the functions given to setMoveHooks. With no hooks set the view chooses its own
 * moves.
 */
#include "shell/VELMO_mnt_grid.h"

#include "widgets/cp932_validator.h"
#include "core/number_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>

EllipsisEdit::EllipsisEdit(QWidget *parent) : QLineEdit(parent), button_(new QToolButton(this))
{
    button_->setText(QStringLiteral("…"));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, &EllipsisEdit::ellipsisClicked);
}

void EllipsisEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The button is a square at the right end and the text margin is as wide: in an edit 120 by 20
    // it sits at x = 100, and the text stops there instead of running under it.
    const int side = height();
    button_->setGeometry(width() - side, 0, side, side);
    setTextMargins(0, 0, side, 0);
}

MntDelegate::MntDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QString MntDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // The locale's default would show 1000000 as "1e+06".
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        return QStyledItemDelegate::displayText(value, locale);
    }
}

void MntDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call takes the alignment from the model, so the column's own must be set after it;
    // a column missing from the hash keeps the model's.
    QStyledItemDelegate::initStyleOption(option, index);
    const auto it = columns_.constFind(index.column());
    if (it != columns_.constEnd())
        option->displayAlignment = it->align;
}

QWidget *MntDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const MntColumn column = columns_.value(index.column());
    QLineEdit *edit = nullptr;
    if (column.ellipsis) {
        auto *e = new EllipsisEdit(parent);
        connect(e, &EllipsisEdit::ellipsisClicked, this, &MntDelegate::ellipsisClicked);
        edit = e;
    } else {
        edit = new QLineEdit(parent);
    }
    edit->setFrame(false);
    edit->setAlignment(column.align);
    edit->setAttribute(Qt::WA_InputMethodEnabled, column.ime);
    // The pattern has to match the whole text: -12.5 can be typed, 1e5 cannot.
    if (column.number)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), edit));
    else
        limitBytes(edit, column.bytes);
    return edit;
}

void MntDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // Null is tested first because a null of a number type would convert to 0 and open as if a
    // zero had been entered.
    edit->setText(value.isNull() ? QString() : displayText(value, QLocale::c()));
}

void MntDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = qobject_cast<QLineEdit *>(editor)->text();
    const MntColumn column = columns_.value(index.column());
    // Text that readNumber refuses is stored as NULL, not as this 0. The validator does let
    // partial input such as a lone minus sign through.
    double number = 0;
    // An emptied cell is NULL, also in text columns.
    if (text.isEmpty())
        model->setData(index, QVariant());
    else if (column.number)
        model->setData(index, readNumber(text, &number) ? QVariant(number) : QVariant());
    else
        model->setData(index, text);
}

bool MntDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *editor = qobject_cast<QWidget *>(object);
            // The order matters: the value is committed while the editor still exists, then the
            // editor closes, and only then do listeners hear of Enter and may move on. NoHint
            // keeps the view from choosing a next cell itself.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            Q_EMIT enterPressed();
            return true;
        }
    }
    // Tab and Shift+Tab are left to the base class, which closes the editor with a hint; the view
    // then asks moveCursor for the next cell.
    return QStyledItemDelegate::eventFilter(object, event);
}

MntNavigator::MntNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        Button which;
        const char *glyph;
        const char *tip;
    } buttons[] = {
        {First, "|◀", "最初のレコード"},  {Prior, "◀", "前のレコード"},      {Next, "▶", "次のレコード"},
        {Last, "▶|", "最後のレコード"},   {Insert, "+", "レコードの挿入"},    {Delete, "−", "レコードの削除"},
        {Edit, "▲", "レコードの編集"},    {Post, "✓", "編集の確定"},          {Cancel, "✕", "編集のキャンセル"},
        {Refresh, "↻", "データの再表示"},
    };
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromUtf8(b.tip));
        // The grid keeps the focus, so an open cell is not left by a click here
        // before the button knows which row it acts on.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(36);
        // The lambda outlives the loop and its table, so it holds a copy.
        const Button which = b.which;
        connect(button, &QToolButton::clicked, this, [this, which] { Q_EMIT clicked(which); });
        layout->addWidget(button);
        buttons_.insert(which, button);
    }
    layout->addStretch();
}

MntGrid::MntGrid(QWidget *parent) : QTableView(parent) {}

void MntGrid::setMoveHooks(KeyMove keyMove, PointerMove pointerMove)
{
    keyMove_ = std::move(keyMove);
    pointerMove_ = std::move(pointerMove);
}

QModelIndex MntGrid::plainMove(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The qualified call skips the override below, so a hook can ask for the view's own move
    // without being called again.
    return QTableView::moveCursor(action, modifiers);
}

QModelIndex MntGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return keyMove_ ? keyMove_(action, modifiers) : plainMove(action, modifiers);
}

void MntGrid::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    // From a cell, Tab and Shift+Tab stay with the grid, as they do in a cell
    // editor: a move the window holds back (a row it could not post, the
    // first cell) must not pass the keyboard on to the next widget. An empty
    // grid lets them go on.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Shift is not in the mask because Shift+Tab carries it.
    if (tab && currentIndex().isValid() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        event->accept();
}

void MntGrid::mousePressEvent(QMouseEvent *event)
{
    // A press outside the cells passes an invalid index. After false the view never sees the
    // press, so it neither selects nor opens a cell.
    if (pointerMove_ && !pointerMove_(indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void MntGrid::mouseMoveEvent(QMouseEvent *event)
{
    // A drag with the button held moves the cursor as well.
    if (pointerMove_ && (event->buttons() & Qt::LeftButton)
        && !pointerMove_(indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}
