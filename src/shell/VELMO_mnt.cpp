#include "shell/VELMO_mnt.h"

#include "core/VELMO_dm.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/mnt_table_model.h"
#include "core/msgbox.h"
#include "core/sql.h"
#include "shell/VELMO_pick.h"
#include "ui_VELMO_mnt.h"
#include "widgets/busy_refusal.h"
#include "widgets/master_combos.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlRecord>

Tf_mnt *f_mnt = nullptr;

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCenter = Qt::AlignCenter;

MntColumn text(const char *field, const char *title, int width, int bytes = 0)
{
    MntColumn c;
    c.field = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.bytes = bytes;
    return c;
}

MntColumn name(const char *field, const char *title, int width, int bytes = 0)
{
    MntColumn c = text(field, title, width, bytes);
    c.ime = true;
    return c;
}

MntColumn number(const char *field, const char *title, int width)
{
    MntColumn c = text(field, title, width);
    c.number = true;
    c.align = kRight;
    return c;
}

MntColumn listed(MntColumn c, Qt::Alignment align = kLeft)
{
    c.ellipsis = true;
    c.align = align;
    return c;
}

// A column that leaves the input method as the user set it.
MntColumn imeKept(MntColumn c)
{
    c.ime = true;
    return c;
}

// "code = literal", or IS NULL for an empty code: "= NULL" matches nothing.
QString codeCondition(const QString &column, const QString &comboText)
{
    const QString literal = sqlStr(textBefore(comboText, QStringLiteral(":")));
    if (literal == QLatin1String("NULL"))
        return column + QStringLiteral(" IS NULL");
    return column + QLatin1Char('=') + literal;
}

void setKey(QSqlRecord &values, const QString &column, const QString &comboText)
{
    values.setValue(column, textBefore(comboText, QStringLiteral(":")));
    values.setGenerated(column, true);
}

} // namespace

Tf_mnt::Tf_mnt(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_mnt)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_mnt"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    pages_ = {
        {ui->ts_scrtyco, QStringLiteral("SCRTYCO"), ui->dbg_scrtyco, nullptr,
         {text("SCRTYCOCD", "証券会社コード", 100), name("SCRTYCONM", "証券会社名", 300),
          text("SORTORD", "ソート文字列", 80)},
         {},
         QString()},
        {ui->ts_crncy, QStringLiteral("CRNCY"), ui->dbg_crncy, nullptr,
         {text("CRNCYCD", "通貨コード", 100, 3), name("CRNCYNM", "通貨名", 300), text("CRNCYMARK", "通貨記号", 60),
          text("SORTORD", "ソート文字列", 80)},
         {},
         QString()},
        {ui->ts_trdkind, QStringLiteral("TRDKIND"), ui->dbg_trdkind, nullptr,
         {text("TRDKINDCD", "取引種別コード", 100), name("TRDKINDNM", "取引種別名", 300),
          listed(text("CASHFLCTF", "現金増減", 60)), text("SORTORD", "ソート文字列", 80)},
         {},
         QStringLiteral("現金増減")},
        {ui->ts_trdcharge, QStringLiteral("TRDCHRG"), ui->dbg_trdcharge, nullptr,
         {number("CNT", "No.", 20), number("MINTRDP", "下限取引値", 80), number("MAXTRDP", "上限取引値", 80),
          number("CHRG", "手数料", 65), number("CHRGT", "税金", 55), listed(text("UNITCD", "単位", 30), kCenter),
          imeKept(number("BTRDP", "基本取引値", 70)), number("BCHRG", "基本手数料", 65),
          number("BCHRGT", "基本税金", 55), listed(text("BUNITCD", "基本単位", 55), kCenter)},
         {{QStringLiteral("SCRTYCOCD"), ui->cb_scrtycocd, QStringLiteral("SCRTYCO")},
          {QStringLiteral("CRNCYCD"), ui->cb_crncycd, QStringLiteral("CRNCY")},
          {QStringLiteral("CHRGKINDCD"), ui->cb_chrgkindcd, QString()}},
         QStringLiteral("単位")},
        {ui->ts_brand, QStringLiteral("BRAND"), ui->dbg_brand, nullptr,
         {text("BRANDCD", "銘柄コード", 100, 10), name("BRANDNM", "銘柄名", 300, 50),
          text("SORTORD", "ソート文字列", 80)},
         {{QStringLiteral("CRNCYCD"), ui->cb_brand_crncycd, QStringLiteral("CRNCY")}},
         QString()},
    };

    for (Page &page : pages_) {
        page.delegate = new MntDelegate(page.grid);
        page.grid->setItemDelegate(page.delegate);
        page.grid->installEventFilter(this);
        QTableView *grid = page.grid;
        connect(page.delegate, &MntDelegate::enterPressed, this, [this, grid] { advanceGridCell(grid); });
        connect(page.delegate, &MntDelegate::ellipsisClicked, this, [this, grid] { editButtonClick(grid); });
        page.grid->setMoveHooks(
            [this, grid = page.grid](MntGrid::CursorAction action, Qt::KeyboardModifiers modifiers) {
                return moveGridCursor(grid, action, modifiers);
            },
            [this, grid = page.grid](const QModelIndex &at) { return pointGridAt(grid, at); });
    }

    ui->cb_chrgkindcd->addItems(
        {QStringLiteral("1:注文金額単位"), QStringLiteral("2:１日金額単位"), QStringLiteral("3:株数単位")});
    for (const Page &page : pages_) {
        for (const FilterKey &key : page.keys) {
            DropDownCombo *combo = key.combo;
            if (!key.master.isEmpty())
                connect(combo, &DropDownCombo::dropDown, this,
                        [combo, master = key.master] { fillCombo(dm->qry_wk, master, combo); });
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, &Tf_mnt::refilter);
            connect(combo, &QComboBox::textActivated, this, &Tf_mnt::refilter);
            combo->installEventFilter(this);
            combo->lineEdit()->installEventFilter(this);
        }
    }

    connect(ui->dbnavi, &MntNavigator::clicked, this, &Tf_mnt::navigatorClick);
    {
        const QSignalBlocker block(ui->pc_mnt);
        ui->pc_mnt->setCurrentWidget(ui->ts_scrtyco);
    }
    connect(ui->pc_mnt, &QTabWidget::currentChanged, this, &Tf_mnt::pc_mntChange);
}

Tf_mnt::~Tf_mnt()
{
    // The model outlives the window: it must not call back into it.
    if (dm && dm->tbl_mnt)
        model()->setBeforePost({});
}

MntTableModel *Tf_mnt::model() const
{
    return static_cast<MntTableModel *>(dm->tbl_mnt);
}

const Tf_mnt::Page *Tf_mnt::boundPage() const
{
    return bound_ >= 0 ? &pages_[bound_] : nullptr;
}

QTableView *Tf_mnt::boundGrid() const
{
    return bound_ >= 0 ? pages_[bound_].grid : nullptr;
}

void Tf_mnt::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        bindTab();
    QDialog::showEvent(event);
}

void Tf_mnt::done(int result)
{
    if (bound_ >= 0) {
        commitEditor();
        if (!postPending())
            return;
        model()->clear();
        bound_ = -1;
    }
    QDialog::done(result);
}

void Tf_mnt::pc_mntChange(int index)
{
    if (bound_ >= 0 && index != bound_) {
        commitEditor();
        if (!postPending()) {
            const QSignalBlocker block(ui->pc_mnt);
            ui->pc_mnt->setCurrentIndex(bound_);
            return;
        }
    }
    bindTab();
}

void Tf_mnt::bindTab()
{
    MntTableModel *m = model();
    if (!m)
        return;
    const int index = ui->pc_mnt->currentIndex();
    Page &page = pages_[index];
    for (const Page &other : pages_)
        if (other.grid != page.grid)
            other.grid->setModel(nullptr);
    m->clear();
    bound_ = -1;
    m->setTable(page.table);
    m->setBeforePost([this](QSqlRecord &values) { tbl_mntBeforePost(values); });

    // Each filter starts at the first code of its list.
    for (const FilterKey &key : page.keys) {
        if (!key.master.isEmpty()) {
            setComboFirst(dm->qry_wk, key.master, key.combo);
        } else {
            const QSignalBlocker block(key.combo);
            key.combo->setCurrentIndex(0);
            key.combo->setEditText(key.combo->itemText(0));
        }
    }
    bound_ = index;
    m->setFilter(filterText());
    filterTexts_ = filterTexts();

    QHash<int, MntColumn> columns;
    for (const MntColumn &c : page.columns)
        columns.insert(m->fieldIndex(c.field), c);
    page.delegate->setColumns(columns);
    if (page.grid->model() != m) {
        page.grid->setModel(m);
        connect(page.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tf_mnt::rowChanged);
    }
    connect(m, &QAbstractItemModel::modelReset, this, &Tf_mnt::applyColumns, Qt::UniqueConnection);
    if (!m->select())
        msgBox(m->lastError().text());
    applyColumns();

    if (!page.keys.isEmpty())
        page.keys.first().combo->setFocus();
    else
        page.grid->setFocus();
}

void Tf_mnt::applyColumns()
{
    const Page *page = boundPage();
    MntTableModel *m = model();
    if (!page || !m || m->tableName().isEmpty())
        return;
    QTableView *grid = page->grid;
    for (int c = 0; c < m->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    for (const MntColumn &column : page->columns) {
        const int c = m->fieldIndex(column.field);
        if (c < 0)
            continue;
        m->setHeaderData(c, Qt::Horizontal, column.title);
        grid->setColumnHidden(c, false);
        grid->setColumnWidth(c, column.width);
    }
}

QHash<const QComboBox *, QString> Tf_mnt::filterTexts() const
{
    QHash<const QComboBox *, QString> texts;
    for (const Page &page : pages_)
        for (const FilterKey &key : page.keys)
            texts.insert(key.combo, key.combo->currentText());
    return texts;
}

QString Tf_mnt::filterText() const
{
    const Page *page = boundPage();
    if (!page || page->keys.isEmpty())
        return QString();
    QStringList conditions;
    for (const FilterKey &key : page->keys)
        conditions << codeCondition(key.column, key.combo->currentText());
    return conditions.join(QStringLiteral(" AND "));
}

void Tf_mnt::refilter()
{
    const Page *page = boundPage();
    if (!page || model()->tableName().isEmpty())
        return;
    if (page->keys.isEmpty())
        return;
    commitEditor();
    if (!postPending()) {
        // The rows shown must stay those the pending row belongs to.
        for (const Page &other : pages_) {
            for (const FilterKey &key : other.keys) {
                const QSignalBlocker block(key.combo);
                key.combo->setEditText(filterTexts_.value(key.combo));
            }
        }
        return;
    }
    model()->setFilter(filterText());
    filterTexts_ = filterTexts();
    if (!model()->select())
        msgBox(model()->lastError().text());
}

void Tf_mnt::tbl_mntBeforePost(QSqlRecord &values) const
{
    const Page *page = boundPage();
    if (!page)
        return;
    // The keys the grid does not show come from the filter row, as it stood
    // when the rows were read: a row still pending when the user changes a
    // combo is posted before the new filter applies and keeps the old keys.
    for (const FilterKey &key : page->keys)
        setKey(values, key.column, filterTexts_.value(key.combo));
}

bool Tf_mnt::untouchedInsert() const
{
    // Passing through the cells of a new row writes NULLs into them: the row
    // counts as untouched while none of its cells holds a value.
    if (!insertedRow_.isValid())
        return false;
    const QSqlRecord rec = model()->record(insertedRow_.row());
    for (int i = 0; i < rec.count(); ++i)
        if (!rec.isNull(i))
            return false;
    return true;
}

bool Tf_mnt::postPending()
{
    MntTableModel *m = model();
    if (bound_ < 0 || !m || !m->isDirty())
        return true;
    QTableView *grid = boundGrid();
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : firstColumn();
    // Removing or rewriting rows moves the cursor: those moves are ours.
    const bool wasMoving = moving_;
    moving_ = true;
    bool ok = true;
    // A row appended and left empty is dropped, not written as a row of NULLs.
    if (untouchedInsert())
        m->revertRow(insertedRow_.row());
    if (m->isDirty()) {
        // Writing reads the table again, in key order: the cursor goes back
        // onto the written row wherever that put it.
        ok = m->submitAll();
        if (ok) {
            const int row = m->findKey(m->lastPostedKey());
            if (row >= 0)
                setCurrent(row, column);
        }
    }
    moving_ = wasMoving;
    if (!ok)
        msgBox(m->lastError().text());
    return ok;
}

void Tf_mnt::discardPending()
{
    // Dropping an appended row moves the cursor off it: that move is ours and
    // must not try to post the row being dropped.
    const bool wasMoving = moving_;
    moving_ = true;
    model()->revertAll();
    moving_ = wasMoving;
}

QModelIndex Tf_mnt::leaveRow(const QModelIndex &to, const std::function<QModelIndex()> &again)
{
    MntTableModel *m = model();
    commitEditor();
    if (!m->isDirty())
        return to;
    // The post reads the table again, and a refusal shows a message with a
    // loop of its own: what is kept of the cell aimed at is its row's key.
    const bool dropping = untouchedInsert();
    const QSqlRecord target = to.row() == insertedRow_.row() ? QSqlRecord() : m->keyOf(to.row());
    const int column = to.column();
    if (!postPending())
        return boundGrid()->currentIndex();
    // The cursor is on the posted row now: a move of the keyboard goes on from
    // there. A dropped row has no place left to go on from.
    if (again && !dropping)
        return again();
    const int row = m->findKey(target);
    return row >= 0 ? m->index(row, column) : boundGrid()->currentIndex();
}

QModelIndex Tf_mnt::moveGridCursor(MntGrid *grid, MntGrid::CursorAction action,
                                   Qt::KeyboardModifiers modifiers)
{
    MntTableModel *m = model();
    const QModelIndex from = grid->currentIndex();
    if (grid != boundGrid() || !m || !from.isValid())
        return grid->plainMove(action, modifiers);
    // Past the last row the view would stop or wrap to the first row, whose
    // code the next key would then replace: a new row is started instead.
    const bool next = action == MntGrid::MoveNext;
    if ((action == MntGrid::MoveDown || (next && from.column() == lastColumn())) && m->isLastRow(from.row())) {
        const int column = next ? firstColumn() : from.column();
        commitEditor();
        // Already on a new row nobody has typed into: one is enough.
        if (from.row() == insertedRow_.row() && untouchedInsert())
            return m->index(from.row(), column);
        if (!m->isDirty())
            return m->index(appendRow(), column);
        // The post may move the row away from the end: the move goes on from
        // where it stands then.
        if (!postPending())
            return grid->currentIndex();
        return moveGridCursor(grid, action, modifiers);
    }
    if (action == MntGrid::MovePrevious && from.row() == 0 && from.column() == firstColumn())
        return from;
    const QModelIndex to = grid->plainMove(action, modifiers);
    if (!to.isValid() || to.row() == from.row())
        return to;
    return leaveRow(to, [this, grid, action, modifiers] { return moveGridCursor(grid, action, modifiers); });
}

bool Tf_mnt::pointGridAt(MntGrid *grid, const QModelIndex &at)
{
    const QModelIndex from = grid->currentIndex();
    if (grid != boundGrid() || !at.isValid() || !from.isValid() || at.row() == from.row() || !model()->isDirty())
        return true;
    // After the post another row may stand under the pointer: the cursor goes
    // to the row that was clicked, found by its key.
    const QModelIndex to = leaveRow(at, {});
    if (to.isValid())
        setCurrent(to.row(), to.column());
    return false;
}

void Tf_mnt::moveTo(const std::function<QModelIndex()> &aim)
{
    const QModelIndex from = boundGrid()->currentIndex();
    QModelIndex to = aim();
    if (to.isValid() && from.isValid() && to.row() != from.row())
        to = leaveRow(to, aim);
    if (to.isValid())
        setCurrent(to.row(), to.column());
}

void Tf_mnt::rowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The grid's own moves post the row before they move; this serves a
    // cursor set from outside them.
    if (moving_ || !previous.isValid() || !current.isValid() || current.row() == previous.row())
        return;
    MntTableModel *m = model();
    if (!m->isDirty(previous))
        return;
    const QSqlRecord target = current.row() == insertedRow_.row() ? QSqlRecord() : m->keyOf(current.row());
    const int column = current.column();
    const int pendingColumn = previous.column();
    moving_ = true;
    if (!postPending()) {
        // Back to the refused row, found again after its message.
        const int row = m->pendingRow();
        if (row >= 0)
            setCurrent(row, pendingColumn);
    } else if (!target.isEmpty()) {
        const int row = m->findKey(target);
        if (row >= 0)
            setCurrent(row, column);
    }
    moving_ = false;
}

void Tf_mnt::setCurrent(int row, int column)
{
    QTableView *grid = boundGrid();
    const bool wasMoving = moving_;
    moving_ = true;
    grid->setCurrentIndex(model()->index(row, column));
    moving_ = wasMoving;
}

void Tf_mnt::commitEditor()
{
    const Page *page = boundPage();
    if (!page)
        return;
    if (QWidget *editor = page->grid->indexWidget(page->grid->currentIndex())) {
        Q_EMIT page->delegate->commitData(editor);
        Q_EMIT page->delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int Tf_mnt::firstColumn() const
{
    const Page *page = boundPage();
    return page ? model()->fieldIndex(page->columns.first().field) : 0;
}

int Tf_mnt::lastColumn() const
{
    const Page *page = boundPage();
    return page ? model()->fieldIndex(page->columns.last().field) : 0;
}

void Tf_mnt::advanceGridCell(QTableView *grid)
{
    const Page *page = boundPage();
    if (!page || grid != page->grid)
        return;
    commitEditor();
    if (!grid->currentIndex().isValid()) {
        if (!postPending())
            return;
        if (model()->isLastRow(-1))
            setCurrent(appendRow(), firstColumn());
        else
            setCurrent(0, firstColumn());
        return;
    }
    // The next column; on the last one the next row, or a new one at the end.
    const QModelIndex to = moveGridCursor(page->grid, MntGrid::MoveNext, Qt::NoModifier);
    if (to.isValid())
        setCurrent(to.row(), to.column());
}

int Tf_mnt::appendRow()
{
    MntTableModel *m = model();
    while (m->canFetchMore())
        m->fetchMore();
    const int appended = m->rowCount();
    m->insertRow(appended);
    insertedRow_ = QPersistentModelIndex(m->index(appended, 0));
    return appended;
}

void Tf_mnt::editButtonClick(QTableView *grid)
{
    // The value list is a modal window: not over a quote update's wait.
    if (!f_pick || !grid || grid != boundGrid() || refusedWhileBusy())
        return;
    f_pick->st_fldnm()->setText(boundPage()->valueList);
    if (f_pick->exec() != QDialog::Accepted)
        return;
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return;
    const QString value = f_pick->e_retcd()->text();
    if (auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index))) {
        editor->setText(value);
        Q_EMIT boundPage()->delegate->commitData(editor);
    } else {
        model()->setData(index, value.isEmpty() ? QVariant() : QVariant(value));
    }
}

void Tf_mnt::navigatorClick(MntNavigator::Button which)
{
    MntGrid *grid = boundPage() ? boundPage()->grid : nullptr;
    MntTableModel *m = model();
    if (!grid || !m)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int column = current.isValid() ? current.column() : firstColumn();
    switch (which) {
    case MntNavigator::First:
    case MntNavigator::Prior:
    case MntNavigator::Next:
    case MntNavigator::Last:
        commitEditor();
        // Asked again after a post: the rows stand elsewhere then.
        moveTo([m, grid, which, column]() -> QModelIndex {
            if (which == MntNavigator::Last) {
                while (m->canFetchMore())
                    m->fetchMore();
                return m->index(m->rowCount() - 1, column);
            }
            if (which == MntNavigator::First || !grid->currentIndex().isValid())
                return m->index(0, column);
            return grid->plainMove(which == MntNavigator::Prior ? MntGrid::MoveUp : MntGrid::MoveDown,
                                   Qt::NoModifier);
        });
        break;
    case MntNavigator::Insert: {
        commitEditor();
        if (!postPending())
            return;
        const int at = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
        m->insertRow(at);
        insertedRow_ = QPersistentModelIndex(m->index(at, 0));
        setCurrent(at, firstColumn());
        break;
    }
    case MntNavigator::Delete: {
        // Its question would hold a quote update's wait until answered.
        if (row < 0 || refusedWhileBusy())
            return;
        // The question runs a loop of its own: the row is found again by the
        // key it is stored under once it has been answered.
        const bool newRow = row == insertedRow_.row();
        const QSqlRecord key = newRow ? QSqlRecord() : m->storedKeyOf(row);
        if (msgBox(QStringLiteral("レコードを削除しますか？")) != 1)
            return;
        commitEditor();
        discardPending();
        if (newRow)
            return;
        const int at = m->findKey(key);
        if (at < 0)
            return;
        m->removeRow(at);
        if (!m->submitAll()) {
            msgBox(m->lastError().text());
            m->revertAll();
        } else if (m->rowCount() > 0) {
            setCurrent(qMin(at, m->rowCount() - 1), column);
        }
        break;
    }
    case MntNavigator::Edit:
        grid->edit(current);
        break;
    case MntNavigator::Post:
        commitEditor();
        postPending();
        break;
    case MntNavigator::Cancel:
        if (QWidget *editor = grid->indexWidget(current))
            Q_EMIT boundPage()->delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        discardPending();
        break;
    case MntNavigator::Refresh: {
        commitEditor();
        if (!postPending())
            break;
        // The cursor stays on its row, wherever the rows read now put it.
        const QModelIndex at = grid->currentIndex();
        const QSqlRecord key = at.isValid() ? m->keyOf(at.row()) : QSqlRecord();
        const int keptColumn = at.isValid() ? at.column() : firstColumn();
        if (!m->select()) {
            msgBox(m->lastError().text());
        } else {
            const int found = m->findKey(key);
            if (found >= 0)
                setCurrent(found, keptColumn);
        }
        break;
    }
    }
    grid->setFocus();
}

void Tf_mnt::comboEnter(QComboBox *combo)
{
    if (combo->currentText().isEmpty())
        return;
    // Along the filter row, and from its last combo into the grid.
    for (const Page &page : pages_) {
        for (int i = 0; i < page.keys.size(); ++i) {
            if (page.keys.at(i).combo != combo)
                continue;
            if (i + 1 < page.keys.size())
                page.keys.at(i + 1).combo->setFocus();
            else
                page.grid->setFocus();
            return;
        }
    }
}

bool Tf_mnt::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(object, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    auto *grid = qobject_cast<QTableView *>(object);
    // An empty grid has no cell to type into: the keyboard starts a row as
    // the navigator's + does.
    if (grid && key == Qt::Key_Insert) {
        navigatorClick(MntNavigator::Insert);
        return true;
    }
    // Nor is there a cell to move down from: Down starts a row too. On the
    // last row the grid's own move does the same.
    if (grid && grid == boundGrid() && key == Qt::Key_Down && !grid->currentIndex().isValid()
        && model()->isLastRow(-1)) {
        setCurrent(appendRow(), firstColumn());
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(object, event);
    if (grid) {
        advanceGridCell(grid);
        return true;
    }
    QObject *owner = qobject_cast<QLineEdit *>(object) ? object->parent() : object;
    if (auto *combo = qobject_cast<QComboBox *>(owner)) {
        comboEnter(combo);
        return true;
    }
    return QDialog::eventFilter(object, event);
}
