/*
 * Edits five master tables in one dialog, a tab and a grid for each, all through the single
 * MntTableModel that dm holds. bindTab points that model at the visible tab's table; on two tabs,
 * combos narrow the rows and supply keys their grids do not show. Changes wait in the model until
 * the cursor leaves the row, the tab or filter changes, the window closes or the navigator posts
 * them. Text still in a cell editor has to go through commitEditor before postPending can write
 * it. bound_ is the live tab, insertedRow_ the new row, and moving_ marks cursor moves made by the
 * code itself.
 */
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

// Tf_main::mi_mntClick opens nothing while this is null.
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

// Marks a column as having an ellipsis button; the delegate's ellipsisClicked leads to
// editButtonClick. The alignment of the column passed in is replaced, so the unit columns have to
// ask for kCenter here.
MntColumn listed(MntColumn c, Qt::Alignment align = kLeft)
{
    c.ellipsis = true;
    c.align = align;
    return c;
}

// "code = literal", or IS NULL for an empty code: "= NULL" matches nothing.
QString codeCondition(const QString &column, const QString &comboText)
{
    // The code is the part of the combo text before the colon: "1:注文金額単位" gives the condition for
    // code 1.
    const QString literal = sqlStr(textBefore(comboText, QStringLiteral(":")));
    if (literal == QLatin1String("NULL"))
        return column + QStringLiteral(" IS NULL");
    return column + QLatin1Char('=') + literal;
}

void setKey(QSqlRecord &values, const QString &column, const QString &comboText)
{
    values.setValue(column, textBefore(comboText, QStringLiteral(":")));
    // setValue() leaves the generated flag as it was, and Qt puts only fields flagged as generated
    // into the SQL it builds. Without this line the key could be missing from the written row.
    values.setGenerated(column, true);
}

} // namespace

Tf_mnt::Tf_mnt(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_mnt)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_mnt"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    // bindTab uses the tab index of pc_mnt as an index into this list, so the entries must stand
    // in the order of the tabs. The first and last column of each entry also matter: they are
    // where Enter starts a row and where it leaves it.
    pages_ = {
        {ui->ts_scrtyco, QStringLiteral("SCRTYCO"), ui->dbg_scrtyco, nullptr,
         {text("SCRTYCOCD", "証券会社コード", 100), name("SCRTYCONM", "証券会社名", 300),
          text("SORTORD", "ソート文字列", 80)}},
        {ui->ts_crncy, QStringLiteral("CRNCY"), ui->dbg_crncy, nullptr,
         {text("CRNCYCD", "通貨コード", 100, 3), name("CRNCYNM", "通貨名", 300), text("CRNCYMARK", "通貨記号", 60),
          text("SORTORD", "ソート文字列", 80)}},
        {ui->ts_trdkind, QStringLiteral("TRDKIND"), ui->dbg_trdkind, nullptr,
         {text("TRDKINDCD", "取引種別コード", 100), name("TRDKINDNM", "取引種別名", 300),
          listed(text("CASHFLCTF", "現金増減", 60)), text("SORTORD", "ソート文字列", 80)}},
        {ui->ts_trdcharge, QStringLiteral("TRDCHRG"), ui->dbg_trdcharge, nullptr,
         {number("CNT", "No.", 20), number("MINTRDP", "下限取引値", 80), number("MAXTRDP", "上限取引値", 80),
          number("CHRG", "手数料", 65), number("CHRGT", "税金", 55), listed(text("UNITCD", "単位", 30), kCenter),
          number("BTRDP", "基本取引値", 70), number("BCHRG", "基本手数料", 65), number("BCHRGT", "基本税金", 55),
          listed(text("BUNITCD", "基本単位", 55), kCenter)}},
        {ui->ts_brand, QStringLiteral("BRAND"), ui->dbg_brand, nullptr,
         {text("BRANDCD", "銘柄コード", 100, 10), name("BRANDNM", "銘柄名", 300, 50),
          text("SORTORD", "ソート文字列", 80)}},
    };
    // The base-value column leaves the input method as the user set it.
    pages_[3].columns[6].ime = true;

    // Enter reaches advanceGridCell by two ways: through the delegate's signal while a cell editor
    // is open, and through eventFilter when the grid itself has the focus.
    for (Page &page : pages_) {
        page.delegate = new MntDelegate(page.grid);
        page.grid->setItemDelegate(page.delegate);
        page.grid->installEventFilter(this);
        QTableView *grid = page.grid;
        connect(page.delegate, &MntDelegate::enterPressed, this, [this, grid] { advanceGridCell(grid); });
        connect(page.delegate, &MntDelegate::ellipsisClicked, this, [this, grid] { editButtonClick(grid); });
    }

    ui->cb_chrgkindcd->addItems(
        {QStringLiteral("1:注文金額単位"), QStringLiteral("2:１日金額単位"), QStringLiteral("3:株数単位")});
    // The code lists are filled each time they drop down, so a code added on another tab is
    // offered without reopening the window.
    connect(ui->cb_scrtycocd, &DropDownCombo::dropDown, this,
            [this] { fillCombo(dm->qry_wk, QStringLiteral("SCRTYCO"), ui->cb_scrtycocd); });
    connect(ui->cb_crncycd, &DropDownCombo::dropDown, this,
            [this] { fillCombo(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd); });
    connect(ui->cb_brand_crncycd, &DropDownCombo::dropDown, this,
            [this] { fillCombo(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_brand_crncycd); });
    for (QComboBox *combo : {static_cast<QComboBox *>(ui->cb_scrtycocd), static_cast<QComboBox *>(ui->cb_crncycd),
                             static_cast<QComboBox *>(ui->cb_chrgkindcd),
                             static_cast<QComboBox *>(ui->cb_brand_crncycd)}) {
        // textEdited and textActivated come only from the user's typing or choosing. Texts set by
        // bindTab or put back by refilter therefore do not start another refilter.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &Tf_mnt::refilter);
        connect(combo, &QComboBox::textActivated, this, &Tf_mnt::refilter);
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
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
    // The cast has no run-time check: tbl_mnt must be an MntTableModel or null. A null stays null,
    // and bindTab tests for it before binding anything.
    return static_cast<MntTableModel *>(dm->tbl_mnt);
}

const Tf_mnt::Page *Tf_mnt::boundPage() const
{
    // Null while no tab is bound, that is before the first show and after done(). Callers test for
    // it before they touch the filter or the columns.
    return bound_ >= 0 ? &pages_[bound_] : nullptr;
}

QTableView *Tf_mnt::boundGrid() const
{
    return bound_ >= 0 ? pages_[bound_].grid : nullptr;
}

void Tf_mnt::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Binding again then would clear the model and lose a pending row.
    if (!event->spontaneous())
        bindTab();
    QDialog::showEvent(event);
}

// Closing passes through here, so a row that cannot be written keeps the window open with its
// data. On success the model is cleared for the next user of the window, and bound_ = -1 makes the
// next show start from an unbound state.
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
    // The tab widget has already switched when this signal arrives, but bound_ still names the tab
    // being left, so its row can be posted. If that fails the old tab is put back with signals
    // blocked, or this handler would run again.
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
    // The grids share one model. The others are detached first, so that they do not follow it to a
    // table with different columns.
    for (const Page &other : pages_)
        if (other.grid != page.grid)
            other.grid->setModel(nullptr);
    m->clear();
    bound_ = -1;
    // A row number kept from the previous table would make untouchedInsert look at a stranger's
    // row.
    insertedRow_ = -1;
    m->setTable(page.table);
    m->setBeforePost([this](QSqlRecord &values) { tbl_mntBeforePost(values); });

    if (page.table == QLatin1String("TRDCHRG")) {
        setComboFirst(dm->qry_wk, QStringLiteral("SCRTYCO"), ui->cb_scrtycocd);
        setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_crncycd);
        const QSignalBlocker block(ui->cb_chrgkindcd);
        ui->cb_chrgkindcd->setCurrentIndex(0);
        ui->cb_chrgkindcd->setEditText(ui->cb_chrgkindcd->itemText(0));
    } else if (page.table == QLatin1String("BRAND")) {
        setComboFirst(dm->qry_wk, QStringLiteral("CRNCY"), ui->cb_brand_crncycd);
    }
    // bound_ has to be set before filterText() is called, which reads the page through it and
    // returns an empty filter while nothing is bound. The combos are filled before that, because
    // the filter is built from their texts.
    bound_ = index;
    m->setFilter(filterText());
    filterTexts_ = filterTexts();

    // The delegate gets its columns keyed by their position in the table, not in page.columns.
    // fieldIndex() can answer only after setTable().
    QHash<int, MntColumn> columns;
    for (const MntColumn &c : page.columns)
        columns.insert(m->fieldIndex(c.field), c);
    page.delegate->setColumns(columns);
    if (page.grid->model() != m) {
        page.grid->setModel(m);
        // setModel() gives the view a new selection model, so rowChanged is connected again each
        // time. When the model is already set the connection still stands, and a second one would
        // call rowChanged twice for a move.
        connect(page.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tf_mnt::rowChanged);
    }
    // bindTab runs at every show and tab change; UniqueConnection keeps applyColumns from piling
    // up on the same signal.
    connect(m, &QAbstractItemModel::modelReset, this, &Tf_mnt::applyColumns, Qt::UniqueConnection);
    if (!m->select())
        msgBox(m->lastError().text());
    applyColumns();

    if (page.table == QLatin1String("TRDCHRG"))
        ui->cb_scrtycocd->setFocus();
    else if (page.table == QLatin1String("BRAND"))
        ui->cb_brand_crncycd->setFocus();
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
    // Everything is hidden first and only the listed columns are shown again, so key fields such
    // as CRNCYCD on the BRAND tab stay out of sight. A listed field that the table lacks is
    // skipped.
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

QStringList Tf_mnt::filterTexts() const
{
    // The order is fixed: tbl_mntBeforePost reads positions 0 to 3 by number, and the combo array
    // in refilter follows the same order.
    return {ui->cb_scrtycocd->currentText(), ui->cb_crncycd->currentText(), ui->cb_chrgkindcd->currentText(),
            ui->cb_brand_crncycd->currentText()};
}

QString Tf_mnt::filterText() const
{
    const Page *page = boundPage();
    if (!page)
        return QString();
    if (page->table == QLatin1String("TRDCHRG"))
        return codeCondition(QStringLiteral("SCRTYCOCD"), ui->cb_scrtycocd->currentText()) + QStringLiteral(" AND ")
            + codeCondition(QStringLiteral("CRNCYCD"), ui->cb_crncycd->currentText()) + QStringLiteral(" AND ")
            + codeCondition(QStringLiteral("CHRGKINDCD"), ui->cb_chrgkindcd->currentText());
    if (page->table == QLatin1String("BRAND"))
        return codeCondition(QStringLiteral("CRNCYCD"), ui->cb_brand_crncycd->currentText());
    return QString();
}

void Tf_mnt::refilter()
{
    const Page *page = boundPage();
    if (!page || model()->tableName().isEmpty())
        return;
    if (page->table != QLatin1String("TRDCHRG") && page->table != QLatin1String("BRAND"))
        return;
    // The old filter is still in force here. The pending row is written first, under the keys
    // saved in filterTexts_, and only then are the new texts taken over.
    commitEditor();
    if (!postPending()) {
        // The rows shown must stay those the pending row belongs to.
        QComboBox *combos[] = {ui->cb_scrtycocd, ui->cb_crncycd, ui->cb_chrgkindcd, ui->cb_brand_crncycd};
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker block(combos[i]);
            combos[i]->setEditText(filterTexts_.value(i));
        }
        return;
    }
    insertedRow_ = -1;
    model()->setFilter(filterText());
    filterTexts_ = filterTexts();
    if (!model()->select())
        msgBox(model()->lastError().text());
}

// The model calls this before it writes a row, through the hook set in bindTab. On the three tabs
// without filter combos it changes nothing.
void Tf_mnt::tbl_mntBeforePost(QSqlRecord &values) const
{
    const Page *page = boundPage();
    if (!page)
        return;
    // The keys the grid does not show come from the filter row, as it stood
    // when the rows were read: a row still pending when the user changes a
    // combo is posted before the new filter applies and keeps the old keys.
    if (page->table == QLatin1String("TRDCHRG")) {
        setKey(values, QStringLiteral("SCRTYCOCD"), filterTexts_.value(0));
        setKey(values, QStringLiteral("CRNCYCD"), filterTexts_.value(1));
        setKey(values, QStringLiteral("CHRGKINDCD"), filterTexts_.value(2));
    } else if (page->table == QLatin1String("BRAND")) {
        setKey(values, QStringLiteral("CRNCYCD"), filterTexts_.value(3));
    }
}

bool Tf_mnt::untouchedInsert() const
{
    // insertedRow_ is -1 when there is no new row. The upper bound guards against a number left
    // over after the model has shrunk.
    if (insertedRow_ < 0 || insertedRow_ >= model()->rowCount())
        return false;
    const QSqlRecord rec = model()->record(insertedRow_);
    // A field's generated flag is set once a value has been entered, so one flagged field is
    // enough to make the row worth writing.
    for (int i = 0; i < rec.count(); ++i)
        if (rec.isGenerated(i))
            return false;
    return true;
}

// Writes the pending changes and returns true, also when there was nothing to write. False means
// the write failed and the message has been shown; callers then stop, so the user stays with the
// row.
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
    if (untouchedInsert()) {
        m->revertRow(insertedRow_);
        insertedRow_ = -1;
    }
    // Dropping the empty row may have left nothing to write, so the model is asked again.
    if (m->isDirty()) {
        ok = m->submitAll();
        if (ok) {
            insertedRow_ = -1;
            // The written row may now stand elsewhere, since its key decides its place. It is
            // found again by key, and the cursor returns to it in the column it had; if it is not
            // found, the cursor is left alone.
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

void Tf_mnt::rowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Only a real change from one row to another counts. Moves made by the code, moves within a
    // row and moves from or to no cell are ignored.
    if (moving_ || !previous.isValid() || !current.isValid() || current.row() == previous.row())
        return;
    MntTableModel *m = model();
    if (!m->isDirty())
        return;
    // The key of the row the user is heading for is taken before posting, because posting can
    // renumber the rows. A move from row 2 to row 5 may have to end on row 4 if the edited row
    // sorts below it. The new row has no key yet, so its target stays empty.
    const QSqlRecord target = current.row() == insertedRow_ ? QSqlRecord() : m->keyOf(current.row());
    moving_ = true;
    if (!postPending()) {
        setCurrent(previous.row(), previous.column());
    } else if (!target.isEmpty()) {
        const int row = m->findKey(target);
        if (row >= 0)
            setCurrent(row, current.column());
    }
    // Plain false is right here, as the method returns at once when moving_ was already true.
    moving_ = false;
}

void Tf_mnt::setCurrent(int row, int column)
{
    QTableView *grid = boundGrid();
    // The old value is put back instead of false: setCurrent also runs inside postPending and
    // rowChanged, whose own guard has to last until they finish.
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
    // An open editor is the index widget of the current cell. Its text is not yet in the model, so
    // isDirty() would not see it.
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
    if (grid != boundGrid())
        return;
    commitEditor();
    const QModelIndex current = grid->currentIndex();
    // Within a row the cursor goes to the next visible column and nothing is posted. Only Enter in
    // the last column posts the row.
    if (current.isValid() && current.column() < lastColumn()) {
        int next = current.column() + 1;
        while (next < lastColumn() && grid->isColumnHidden(next))
            ++next;
        setCurrent(current.row(), next);
        return;
    }
    // Posting puts the cursor on the written row, wherever the key order put it.
    if (!postPending())
        return;
    MntTableModel *m = model();
    // Read again after posting, as the row may have moved. With three rows and the cursor on row
    // 2, row + 1 is 3, so a new row 3 is appended; with no current cell, -1 + 1 leads to row 0 if
    // there is one.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    // rowCount() covers only the rows fetched so far, so the rest must be fetched before this can
    // count as the last row.
    while (row + 1 >= m->rowCount() && m->canFetchMore())
        m->fetchMore();
    if (row + 1 < m->rowCount()) {
        setCurrent(row + 1, firstColumn());
        return;
    }
    appendRow(firstColumn());
}

void Tf_mnt::appendRow(int column)
{
    MntTableModel *m = model();
    const int appended = m->rowCount();
    m->insertRow(appended);
    // Set before the cursor moves, so that the row is already known as the new one. Callers post
    // first, since only one new row is tracked.
    insertedRow_ = appended;
    setCurrent(appended, column);
}

// Returns true when the key has been dealt with and the grid must not see it. That includes a
// failed post, where the cursor has to stay on the row.
bool Tf_mnt::downFromLastRow(QTableView *grid)
{
    if (grid != boundGrid())
        return false;
    MntTableModel *m = model();
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() && m->rowCount() > 0)
        return false;
    while (current.isValid() && current.row() + 1 >= m->rowCount() && m->canFetchMore())
        m->fetchMore();
    if (current.isValid() && current.row() + 1 < m->rowCount())
        return false; // an ordinary move down
    // Already on a new row nobody has typed into: one is enough.
    if (current.isValid() && current.row() == insertedRow_ && untouchedInsert())
        return true;
    const int column = current.isValid() ? current.column() : firstColumn();
    commitEditor();
    if (postPending())
        appendRow(column);
    return true;
}

void Tf_mnt::editButtonClick(QTableView *grid)
{
    // The value list is a modal window: not over a quote update's wait.
    if (!f_pick || grid != boundGrid() || refusedWhileBusy())
        return;
    f_pick->st_fldnm()->setText(grid == ui->dbg_trdkind ? QStringLiteral("現金増減") : QStringLiteral("単位"));
    if (f_pick->exec() != QDialog::Accepted)
        return;
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return;
    const QString value = f_pick->e_retcd()->text();
    // With an editor open the value goes through it, so that the editor's older text cannot
    // overwrite it later. Otherwise it is set in the model directly, an empty choice as NULL.
    // Either way the row is only pending.
    if (auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index))) {
        editor->setText(value);
        Q_EMIT boundPage()->delegate->commitData(editor);
    } else {
        model()->setData(index, value.isEmpty() ? QVariant() : QVariant(value));
    }
}

void Tf_mnt::navigatorClick(MntNavigator::Button which)
{
    QTableView *grid = boundGrid();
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
    case MntNavigator::Last: {
        commitEditor();
        // Only the fetched rows are counted, so Last has to fetch them all to find the true end.
        if (which == MntNavigator::Last)
            while (m->canFetchMore())
                m->fetchMore();
        int target = which == MntNavigator::First ? 0
            : which == MntNavigator::Prior        ? row - 1
            : which == MntNavigator::Next         ? row + 1
                                                  : m->rowCount() - 1;
        // Prior on row 0 gives -1, which becomes 0 and moves nothing; Last with five rows gives 4.
        target = qBound(0, target, m->rowCount() - 1);
        // The grid is called directly here. Through setCurrent, moving_ would be true and
        // rowChanged would ignore the move.
        if (m->rowCount() > 0 && target != row)
            grid->setCurrentIndex(m->index(target, column)); // a row change posts the edit
        break;
    }
    case MntNavigator::Insert: {
        commitEditor();
        if (!postPending())
            return;
        // The new row goes above the current one, whose position is read only now because posting
        // may have changed it. In an empty grid it becomes row 0.
        const int at = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
        m->insertRow(at);
        insertedRow_ = at;
        setCurrent(at, firstColumn());
        break;
    }
    case MntNavigator::Delete:
        // Its question would hold a quote update's wait until answered.
        if (row < 0 || refusedWhileBusy() || msgBox(QStringLiteral("レコードを削除しますか？")) != 1)
            return;
        commitEditor();
        // Unposted changes are dropped first, otherwise submitAll() would write them along with
        // the deletion. If the row was the new one, this has already removed it and the table
        // needs no delete.
        discardPending();
        if (row == insertedRow_) {
            insertedRow_ = -1;
            return;
        }
        insertedRow_ = -1;
        m->removeRow(row);
        if (!m->submitAll()) {
            msgBox(m->lastError().text());
            // Takes back the refused deletion, which would otherwise stay pending and be tried
            // again at the next post.
            m->revertAll();
        } else if (m->rowCount() > 0) {
            // The cursor stays at the same position or goes to the new last row: deleting row 4 of
            // five leaves four rows and puts it on row 3.
            setCurrent(qMin(row, m->rowCount() - 1), column);
        }
        break;
    case MntNavigator::Edit:
        grid->edit(current);
        break;
    case MntNavigator::Post:
        commitEditor();
        postPending();
        break;
    case MntNavigator::Cancel:
        // Closed without commitData, so the typed text never reaches the model.
        if (QWidget *editor = grid->indexWidget(current))
            Q_EMIT boundPage()->delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        discardPending();
        insertedRow_ = -1;
        break;
    case MntNavigator::Refresh:
        commitEditor();
        // Reading the rows again would lose a pending one, so it is posted first, and nothing is
        // read when that fails.
        if (postPending() && !m->select())
            msgBox(m->lastError().text());
        break;
    }
    grid->setFocus();
}

// Enter leads from securities company to currency to charge kind and then into the grid, or from
// the brand currency into its grid. An empty combo keeps the focus.
void Tf_mnt::comboEnter(QComboBox *combo)
{
    if (combo->currentText().isEmpty())
        return;
    if (combo == ui->cb_scrtycocd)
        ui->cb_crncycd->setFocus();
    else if (combo == ui->cb_crncycd)
        ui->cb_chrgkindcd->setFocus();
    else if (combo == ui->cb_chrgkindcd)
        ui->dbg_trdcharge->setFocus();
    else if (combo == ui->cb_brand_crncycd)
        ui->dbg_brand->setFocus();
}

// Sees the keys of the grids, the filter combos and their line edits. Returning true consumes the
// key; an Enter passed on could press the dialog's default button.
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
    if (grid && key == Qt::Key_Down && downFromLastRow(grid))
        return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(object, event);
    if (grid) {
        advanceGridCell(grid);
        return true;
    }
    // In an editable combo the line edit has the focus, and the combo is its parent.
    QObject *owner = qobject_cast<QLineEdit *>(object) ? object->parent() : object;
    if (auto *combo = qobject_cast<QComboBox *>(owner)) {
        comboEnter(combo);
        return true;
    }
    return QDialog::eventFilter(object, event);
}
