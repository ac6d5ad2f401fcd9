#include "widgets/row_list_window.h"

#include "core/busy.h"
#include "widgets/busy_refusal.h"
#include "core/msgbox.h"
#include "widgets/numeric_edit.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "widgets/row_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

bool row_accepted = true;

RowListWindow::RowListWindow(const RowListConfig &config, QWidget *parent)
    : QDialog(parent), config_(config)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    tbar_ = new QToolBar(this);
    tbar_->setObjectName(QStringLiteral("tbar"));
    tbar_->setFocusPolicy(Qt::NoFocus);
    QAction *del = tbar_->addAction(QStringLiteral("削除"));
    del->setObjectName(QStringLiteral("tbtn_del"));
    del->setToolTip(QStringLiteral("削除"));
    connect(del, &QAction::triggered, this, &RowListWindow::deleteRow);
    if (auto *b = qobject_cast<QToolButton *>(tbar_->widgetForAction(del))) {
        b->setObjectName(QStringLiteral("tbtn_del"));
        b->setFocusPolicy(Qt::NoFocus);
    }
    layout_->addWidget(tbar_);

    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    p_body_ = new QWidget(this);
    p_body_->setObjectName(QStringLiteral("p_body"));
    p_body_->installEventFilter(this);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    // Not a tab stop and not taken by a click: a click must not leave the
    // row before the position change asks to commit it.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setTracking(false);
    scroll_->setRange(0, 0);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(1);
    connect(scroll_, &QScrollBar::valueChanged, this, &RowListWindow::scrollChange);
    bodyRow->addWidget(p_body_, 1);
    bodyRow->addWidget(scroll_);
    layout_->addLayout(bodyRow, 1);

    connect(qApp, &QApplication::focusChanged, this, &RowListWindow::onFocusChanged);
    qApp->installEventFilter(this);
}

RowListWindow::~RowListWindow()
{
    // Frames die after this destructor; their focus moves must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
}

void RowListWindow::setHeader(QWidget *header)
{
    layout_->insertWidget(1, header);
}

int RowListWindow::frameCount() const
{
    int n = 0;
    for (RowFrame *f : frames_)
        n += f ? 1 : 0;
    return n;
}

RowFrame *RowListWindow::frameOf(const QWidget *w) const
{
    for (const QWidget *p = w; p && p != this; p = p->parentWidget()) {
        if (auto *f = qobject_cast<RowFrame *>(const_cast<QWidget *>(p)))
            return slotOf(f) >= 0 ? f : nullptr;
    }
    return nullptr;
}

int RowListWindow::slotOf(const RowFrame *frame) const
{
    for (int i = 0; i < kMaxFrames; ++i)
        if (frames_[i] && frames_[i] == frame)
            return i;
    return -1;
}

RowFrame *RowListWindow::focusedFrame() const
{
    return frameOf(current_);
}

void RowListWindow::setScrollQuietly(int max, int value)
{
    const QSignalBlocker block(scroll_);
    scroll_->setMaximum(max);
    scroll_->setValue(value);
}

// --- Frames and page -------------------------------------------------------

int RowListWindow::framesToFit() const
{
    return qBound(0, p_body_->height() / config_.pitch, kMaxFrames);
}

void RowListWindow::SetFrames()
{
    const int n = framesToFit();
    for (int i = 0; i < n; ++i) {
        if (frames_[i])
            continue;
        RowFrame *f = createFrame(p_body_);
        f->setObjectName(config_.framePrefix + QString::number(i));
        f->setGeometry(4, i * config_.pitch + 4, f->width(), config_.pitch - 2);
        f->show();
        frames_[i] = f;
    }
    if (config_.setsLargeChange)
        scroll_->setPageStep(n > 0 ? n : 1);
    for (int i = n; i < kMaxFrames; ++i)
        freeFrame(i);
}

void RowListWindow::freeFrame(int slot)
{
    RowFrame *f = frames_[slot];
    if (!f)
        return;
    frames_[slot] = nullptr;
    if (f->isAncestorOf(QApplication::focusWidget()) || (current_ && f->isAncestorOf(current_))) {
        focusQuietly(scroll_);
        current_ = scroll_;
    }
    f->hide();
    f->deleteLater();
    f->setParent(nullptr);
}

void RowListWindow::freeAllFrames()
{
    for (int i = 0; i < kMaxFrames; ++i)
        freeFrame(i);
}

QString RowListWindow::keyWhere(const QStringList &key) const
{
    QString where;
    for (int i = 0; i < config_.keyColumns.size(); ++i) {
        const KeyColumn &col = config_.keyColumns[i];
        const QString text = key.value(i);
        const QString lit = col.numeric ? sqlNum(text) : sqlStr(text);
        where += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + col.name
                 + (lit == QLatin1String("NULL") ? QStringLiteral(" IS NULL") : QLatin1Char('=') + lit);
    }
    return where;
}

int RowListWindow::countRecords()
{
    if (!filterComplete())
        return 0;
    Query &q = dm->*(config_.listQuery);
    if (!openSql(q, QStringLiteral("SELECT COUNT(*) CNT FROM ") + config_.table + whereClause()) || q.eof())
        return 0;
    return q.fieldByName(QStringLiteral("CNT")).asInteger();
}

void RowListWindow::DispData()
{
    if (reloadsHeld() || msgBoxShowing()) {
        reloadLater(false);
        return;
    }
    ReentryGuard busy(loading_);
    Query &q = dm->*(config_.listQuery);
    const QString from = QStringLiteral(" FROM ") + config_.table;
    const bool complete = filterComplete();
    const QString where = complete ? whereClause() : QString();
    const int count = countRecords();
    setScrollQuietly(count > 0 ? count - 1 : 0, scroll_->value());
    const int position = scroll_->value();
    shownPosition_ = position;

    const int k = frameCount();
    int loaded = 0;
    // Every ORDER BY is the full key, so LIMIT/OFFSET gives the same rows as
    // reading and skipping the records before the position.
    if (count > 0 && k > 0
        && openSql(q, QStringLiteral("SELECT *") + from + where + QLatin1Char(' ') + config_.orderBy
                          + QStringLiteral(" LIMIT %1 OFFSET %2").arg(k).arg(position))) {
        for (q.first(); !q.eof() && loaded < k; q.next()) {
            RowFrame *f = frames_[loaded++];
            f->loadRecord(q);
            QStringList key;
            for (const KeyColumn &col : config_.keyColumns)
                key << q.fieldByName(col.name).asString();
            f->setSavedKey(key);
        }
    }
    for (int i = loaded; i < k; ++i) {
        frames_[i]->clearFrame();
        prepareBlank(frames_[i]);
    }
    for (int i = 0; i < k; ++i)
        afterLoad(frames_[i]);
    afterPage();
}

void RowListWindow::reloadLater(bool refit)
{
    // Many requests during one operation or box give one reload after it.
    refitPending_ = refitPending_ || refit;
    pageReloadPending_ = pageReloadPending_ || !refit;
    if (reloadPending_)
        return;
    reloadPending_ = true;
    auto retry = [self = QPointer<RowListWindow>(this)] {
        if (!self)
            return;
        self->reloadPending_ = false;
        const bool refit = std::exchange(self->refitPending_, false);
        const bool reload = std::exchange(self->pageReloadPending_, false);
        if (!self->opened_)
            return;
        // A window sized back under the box has its frames: the row being
        // edited is not committed for it (its message would come again). A
        // reload asked for besides still runs.
        if (refit && self->framesToFit() != self->frameCount())
            self->bodyResize();
        else if (reload)
            self->DispData();
    };
    // The retry asks again: what follows a box may be busy in its turn.
    if (reloadsHeld())
        whenIdle(retry);
    else
        whenBoxesClosed(retry);
}

void RowListWindow::closeLater(bool idle)
{
    if (closePending_)
        return;
    closePending_ = true;
    auto retry = [self = QPointer<RowListWindow>(this)] {
        if (!self)
            return;
        self->closePending_ = false;
        // An MDI child closes through its frame window, which asks it first.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(self->parentWidget()))
            sub->close();
        else
            self->close();
    };
    if (idle)
        whenIdle(retry);
    else
        whenBoxesClosed(retry);
}

RowListWindow::RowRef RowListWindow::rowRef(RowFrame *frame) const
{
    return RowRef{slotOf(frame), frame, frame->savedKey()};
}

RowFrame *RowListWindow::findAgain(const RowRef &row) const
{
    if (!row.frame || row.slot < 0 || frames_[row.slot] != row.frame || row.frame->savedKey() != row.savedKey)
        return nullptr;
    return row.frame;
}

// --- Saving ---------------------------------------------------------------

bool RowListWindow::saveRow(RowFrame *frame)
{
    frame->beforeSave();
    const QStringList shown = frame->shownKey();
    const QStringList saved = frame->savedKey();
    const QString table = config_.table;
    Query &wk = dm->qry_wk;

    // Deleting the old key and writing the new one is one unit: a failed
    // write must not lose the stored record.
    SqlTransaction tx;
    if (!saved.isEmpty() && saved != shown
        && !execSql(wk, QStringLiteral("DELETE FROM ") + table + keyWhere(saved)))
        return false;
    if (!openSql(wk, QStringLiteral("SELECT COUNT(*) CNT FROM ") + table + keyWhere(shown)))
        return false;
    const bool exists = !wk.eof() && wk.fieldByName(QStringLiteral("CNT")).asInteger() > 0;

    const QVector<RowFrame::ColumnValue> values = frame->rowValues();
    QString sql;
    if (exists) {
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET");
        for (int i = 0; i < values.size(); ++i)
            sql += (i == 0 ? QStringLiteral(" ") : QStringLiteral(",")) + values[i].first + QLatin1Char('=')
                   + values[i].second;
        sql += keyWhere(shown);
    } else {
        QStringList cols, lits;
        for (const auto &v : frame->leadingInsertValues()) {
            cols << v.first;
            lits << v.second;
        }
        for (int i = 0; i < config_.keyColumns.size(); ++i) {
            cols << config_.keyColumns[i].name;
            lits << (config_.keyColumns[i].numeric ? sqlNum(shown.value(i)) : sqlStr(shown.value(i)));
        }
        for (const auto &v : values + frame->insertOnlyValues()) {
            cols << v.first;
            lits << v.second;
        }
        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
              + QStringLiteral(") VALUES (") + lits.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!execSql(wk, sql))
        return false;
    if (!commitUnit(tx))
        return false;
    frame->markStored();
    frame->setSavedKey(shown);
    if (!exists)
        frame->afterInsert();
    return true;
}

// --- Focus ------------------------------------------------------------------

void RowListWindow::focusQuietly(QWidget *w)
{
    ReentryGuard busy(busy_);
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

void RowListWindow::refocus(QWidget *w)
{
    current_ = w;
    focusQuietly(w);
}

void RowListWindow::onFocusChanged()
{
    // Moves made by our own handlers, popups, message boxes and other windows
    // do not leave a field: only a move between two of our own widgets does.
    // Nor do the moves Qt makes while the window is hidden (an MDI frame hides
    // its child while it maximises and gives the focus back afterwards).
    if (busy_ || msgBoxShowing() || !isVisible())
        return;
    QWidget *to = QApplication::focusWidget();
    if (!to || !isAncestorOf(to) || to == current_)
        return;
    leave(current_, to);
}

bool RowListWindow::leave(QWidget *fromField, QWidget *toField)
{
    ReentryGuard busy(busy_);
    // A check may show a message, and anything may run in its event loop:
    // every widget is looked at again after one.
    QPointer<QWidget> from(fromField);
    QPointer<QWidget> to(toField);
    QPointer<RowFrame> fromFrame(frameOf(from));
    redirect_ = nullptr;
    if (from && from != scroll_) {
        const bool ok = fromFrame ? fromFrame->fieldExit(from) : filterExit(from);
        if (!ok) {
            row_accepted = false;
            if (from)
                refocus(from);
            return false;
        }
    }
    if (redirect_ && fromFrame && frameOf(to) == fromFrame) {
        to = redirect_.data();
    }
    redirect_ = nullptr;
    const bool leavesRow = fromFrame && frameOf(to) != fromFrame;
    if (leavesRow && !frameExit(fromFrame)) {
        row_accepted = false;
        if (fromFrame && slotOf(fromFrame) >= 0)
            refocus(fromFrame->firstField());
        return false;
    }
    if (leavesRow && resizeHeld_) {
        resizeHeld_ = false;
        QMetaObject::invokeMethod(this, [this] { bodyResize(); }, Qt::QueuedConnection);
    }
    RowFrame *toFrame = frameOf(to);
    if (toFrame && toFrame != fromFrame)
        toFrame->setSelected(true);
    current_ = to;
    if (to && QApplication::focusWidget() != to)
        focusQuietly(to);
    return true;
}

bool RowListWindow::frameExit(RowFrame *frame)
{
    if (!frame->isTouched()) {
        frame->setSelected(false);
        return true;
    }
    const RowRef row = rowRef(frame);
    if (!frame->hasRequired()) {
        if (msgBox(QStringLiteral("現在の行で必要なデータが全て入力されていないため、データを登録することができません。\n"
                                  "この行のデータを破棄しますか？"))
            == 1) {
            if (RowFrame *again = findAgain(row)) {
                again->clearFrame();
                again->setSelected(false);
            }
            return true;
        }
        return false;
    }
    // A failed statement or the brand registry after an insert shows a message.
    const QPointer<RowFrame> saved(frame);
    if (!saveRow(frame))
        return false;
    if (saved)
        saved->setSelected(false);
    return true;
}

bool RowListWindow::CommitRow()
{
    row_accepted = true;
    // An amount refused on leaving shows its message before the row is left.
    const QPointer<QWidget> from = current_.data();
    if (!frameOf(from))
        return true;
    {
        // Let the field's own focus-out run first (a numeric edit formats or
        // refuses its text there).
        ReentryGuard busy(busy_);
        scroll_->setFocus(Qt::OtherFocusReason);
    }
    // In a window that is not active the move above sends no focus-out: an
    // amount still being typed is finished here.
    auto *amount = qobject_cast<TNumericEdit *>(from.data());
    if (amount && amount->isEditing()) {
        ReentryGuard busy(busy_);
        if (!amount->finishEditing()) {
            row_accepted = false;
            current_ = amount;
            return false;
        }
    }
    QWidget *now = QApplication::focusWidget();
    if (now && now != scroll_ && frameOf(now)) {
        // The field took the focus back: its value is refused.
        row_accepted = false;
        current_ = now;
        return false;
    }
    if (!leave(from, scroll_))
        return false;
    return row_accepted;
}

// --- Keys -----------------------------------------------------------------

bool RowListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == p_body_ && event->type() == QEvent::Resize) {
        bodyResize();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w != QApplication::focusWidget() || !isAncestorOf(w) || busy_ || msgBoxShowing())
        return false;
    return handleEnter(w);
}

bool RowListWindow::handleEnter(QWidget *w)
{
    if (current_ != w) // a move the controller has not seen yet
        onFocusChanged();
    if (QApplication::focusWidget() != w)
        return true;
    if (RowFrame *f = frameOf(w)) {
        if (w == f->lastField()) {
            lastFieldEnter(f);
            return true;
        }
        if (QWidget *next = f->enterTarget(w))
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (w == scroll_)
        return true;
    if (QWidget *next = filterEnterTarget(w)) {
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void RowListWindow::lastFieldEnter(RowFrame *frame)
{
    const int slot = slotOf(frame);
    const int k = frameCount();
    if (slot < k - 1) {
        frames_[slot + 1]->entryField()->setFocus(Qt::TabFocusReason);
        return;
    }
    if (!CommitRow())
        return; // the user keeps editing: no second question
    // The commit and the reload may show a message: the last frame is found
    // again after each.
    auto lastFrame = [this]() -> RowFrame * {
        const int n = frameCount();
        return n > 0 ? frames_[n - 1] : nullptr;
    };
    RowFrame *last = lastFrame();
    if (!last)
        return;
    if (scroll_->value() < scroll_->maximum()) {
        scroll_->setValue(scroll_->value() + 1);
    } else if (isFilled(last->newRowTestField())) {
        setScrollQuietly(scroll_->maximum() + 1, scroll_->value() + 1);
        DispData();
    }
    if ((last = lastFrame()))
        last->entryField()->setFocus(Qt::TabFocusReason);
}

// --- Position, filters, resize ------------------------------------------

void RowListWindow::scrollChange(int value)
{
    if (loading_)
        return;
    if (value == shownPosition_)
        return;
    if (!CommitRow()) {
        setScrollQuietly(scroll_->maximum(), shownPosition_);
        return;
    }
    DispData();
}

void RowListWindow::filterChanged()
{
    if (loading_ || !opened_)
        return;
    if (!CommitRow())
        return;
    setScrollQuietly(scroll_->maximum(), 0);
    DispData();
}

void RowListWindow::bodyResize()
{
    if (!opened_ || !isVisible())
        return;
    if (reloadsHeld() || msgBoxShowing()) {
        // No commit and no new frames under a running operation or a box:
        // the code that showed the box goes on with its frames afterwards.
        reloadLater(true);
        return;
    }
    if (loading_ || busy_ || resizeHeld_)
        return;
    // The focused row is committed first; a refused commit keeps the page
    // until the row is left (one question, not one per resize step).
    QPointer<QWidget> field = frameOf(current_) ? current_.data() : nullptr;
    if (!CommitRow()) {
        resizeHeld_ = true;
        // A maximise or restore puts back the focus the MDI frame had before
        // once we return: keep it on the field the refusal chose, where the
        // row's checks expect the user to type.
        QMetaObject::invokeMethod(
            this, [this] {
                if (current_ && frameOf(current_))
                    focusQuietly(current_);
            },
            Qt::QueuedConnection);
        return;
    }
    SetFrames();
    DispData();
    // Back to the field the user was in, when its frame is still there.
    if (field && frameOf(field))
        field->setFocus(Qt::OtherFocusReason);
}

// --- Delete -----------------------------------------------------------------

void RowListWindow::deleteRow()
{
    if (refusedWhileBusy())
        return;
    askAndClearRow(QStringLiteral("現在カーソルがある行のデータを削除します。\nよろしいですか？"),
                   [this](const QStringList &savedKey) {
                       if (!savedKey.isEmpty())
                           execSql(dm->qry_wk, QStringLiteral("DELETE FROM ") + config_.table + keyWhere(savedKey));
                   });
}

void RowListWindow::askAndClearRow(const QString &question, const std::function<void(const QStringList &)> &onOk)
{
    RowFrame *f = focusedFrame();
    if (!f)
        return;
    if (!f->hasKey()) {
        f->clearFrame();
        return;
    }
    // The row asked about is the one its slot and saved key name now.
    const RowRef row = rowRef(f);
    if (msgBox(question) != 1)
        return;
    if (onOk)
        onOk(row.savedKey);
    if (RowFrame *again = findAgain(row))
        again->clearFrame();
    DispData();
}

// --- Window life -----------------------------------------------------------

void RowListWindow::formShow()
{
    {
        ReentryGuard busy(loading_);
        setScrollQuietly(0, 0);
        freeAllFrames();
        setFilterDefaults();
    }
    opened_ = true;
    SetFrames();
    if (config_.startAtEnd) {
        // The page starts at the last record: count first, so that only
        // that page is loaded.
        const int last = qMax(countRecords() - 1, 0);
        setScrollQuietly(last, last);
    }
    DispData();
    afterShow();
}

int RowListWindow::showModal()
{
    opened_ = false;
    return exec();
}

void RowListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised child shows it again: the opening runs once.
    if (!opened_)
        formShow();
}

void RowListWindow::closeEvent(QCloseEvent *event)
{
    if (!opened_) {
        event->accept();
        return;
    }
    if (msgBoxShowing()) {
        // The code that showed the box goes on with the frames afterwards.
        event->ignore();
        closeLater(false);
        return;
    }
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    current_ = nullptr;
    focusQuietly(scroll_);
    formClose();
    freeAllFrames();
    opened_ = false;
    resizeHeld_ = false;
    event->accept();
}

void RowListWindow::reject()
{
    // Esc closes a modal window through its close query; an MDI child stays.
    if (!config_.mdiChild)
        close();
}
