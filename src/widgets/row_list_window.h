#pragma once

// The row-frame list window: one record per row frame in a stack of frames
// with a scroll bar beside it; a row is checked and written when the focus
// leaves its frame. This base owns the frames, the scroll bar, the page
// load, the commit on leaving a row, the Enter chain, the delete button and
// the close query. A window adds only its fields, SQL and checks.
//
// How to build a window on it
// ---------------------------
// 1. The row: derive from RowFrame (row_frame.h). In the constructor run the
//    frame's setupUi (a .ui in resources/ui whose top widget is a QFrame of
//    the row's size), then declare the table's columns once with
//    setColumns(): per column its field, its kind and whether it is key,
//    context (a hidden key field the window fills on blank rows) or
//    insert-only. From that list the base loads a record, empties the row,
//    gives the shown key and builds the INSERT/UPDATE literals; it writes the
//    statements, the DELETE of a changed key and the COUNT, all in one
//    SqlTransaction. Implement:
//      isTouched(), hasRequired(), hasKey()   the row's emptiness tests;
//      firstField(), lastField(), newRowTestField()
//      enterTarget(f)    the Enter chain inside the row (null: stay);
//      fieldExit(f)      field completion and checks; false = refuse (show
//                        the message yourself, the base puts the focus back);
//    and, where the row has fields of its own, override and call the base:
//      loadRecord(q), clearFields()   computed fields, decimals;
//      rowValues()       computed columns (an update date);
//      beforeSave(), afterInsert()    defaults, a brand registry.
//    A field exit that wants to move the focus on (a filled-in name) calls
//    window->redirectFocus(widget).
// 2. The window: derive from RowListWindow, pass a RowListConfig (pitch,
//    frame prefix, table, key columns, ORDER BY, LargeChange, position after
//    show, modal or MDI), build the header from its .ui and hand it to
//    setHeader(). Implement:
//      createFrame(parent), filterComplete(), whereClause() (" WHERE ..."),
//      prepareBlank(frame) (filter context into a blank frame),
//      afterLoad(frame) (decimals and defaults on every frame),
//      setFilterDefaults(), afterShow(), filterExit(w), filterEnterTarget(w),
//      formClose() (the window's own closing work).
//    Connect every filter's user change to filterChanged().
//    Extra toolbar buttons: toolBar()->addAction(...); buttons that act on
//    the focused row must not take focus (QToolButton in a QToolBar does not).
// 3. Opening: a modal window calls showModal() (runs the opening once, then
//    exec()); an MDI child runs the opening on its first show by itself.
//    focusedFrame() is the row the user is in (tracked through popups and
//    message boxes), CommitRow() the commit every command runs first.
// 4. Message boxes: each runs an event loop in which other windows, timers
//    and resizes go on. The base holds a resize, a reload and a close asked
//    for under one until the last box has closed; a window's own command
//    keeps no frame pointer across one (askAndClearRow() finds its row again
//    by slot and saved key).

#include "core/VELMO_dm.h"
#include "core/mdi_close_query.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

class QScrollBar;
class QToolBar;
class QVBoxLayout;
class RowFrame;

// Whether the last commit of a row was accepted; shared by every list window.
extern bool row_accepted;

struct KeyColumn {
    QString name;
    bool numeric = false; // written as a number literal, else as sqlStr
};

struct RowListConfig {
    int pitch = 24;            // frame height + 2
    QString framePrefix;       // frames are named prefix + slot
    QString table;
    QVector<KeyColumn> keyColumns;
    QString orderBy;           // "ORDER BY ..." over the full key
    Query Tdm::*listQuery = &Tdm::qry_wk; // the window's own query
    bool setsLargeChange = false; // page step = the number of frames
    bool startAtEnd = false;   // after show the page starts at the last record
    bool mdiChild = false;     // else a modal dialog
};

class RowListWindow : public QDialog, public MdiCloseQuery {
    Q_OBJECT
public:
    static constexpr int kMaxFrames = 32;

    RowListWindow(const RowListConfig &config, QWidget *parent = nullptr);
    ~RowListWindow() override;

    // Commits the focused row; false when the user keeps editing a row that
    // cannot be saved (the caller's command must stop).
    bool CommitRow();
    // The close query: the same as CommitRow.
    bool closeQuery() override { return CommitRow(); }
    // Counts the records, sets the scroll range and loads the page at the
    // scroll position. While an operation holds the reloads (an engine run
    // asking its question) or a message box or question is open, the reload
    // waits and runs once after it; so do a resize and a close.
    void DispData();
    // Creates and frees frames to fit the body height.
    void SetFrames();
    // Shows a modal window: the opening, then the dialog's own loop.
    int showModal();

    int frameCount() const;
    RowFrame *frameAt(int slot) const { return frames_[slot]; }
    // The row that holds the focus, or null.
    RowFrame *focusedFrame() const;
    // The field or filter the window last gave the focus to.
    QWidget *focusedField() const { return current_; }
    // Shown and not yet closed (also while minimised, when it is hidden).
    bool isOpen() const { return opened_; }
    // From inside a field exit: go on to this field instead of the one the
    // user moved to (only while staying in the row).
    void redirectFocus(QWidget *target) { redirect_ = target; }

    QScrollBar *scrollBar() const { return scroll_; }
    QWidget *body() const { return p_body_; }
    QToolBar *toolBar() const { return tbar_; }
    const RowListConfig &config() const { return config_; }

public Q_SLOTS:
    // A filter changed: commit, then the first page of the new selection.
    void filterChanged();
    // The delete button.
    void deleteRow();

protected:
    virtual RowFrame *createFrame(QWidget *parent) = 0;
    virtual bool filterComplete() const = 0;
    virtual QString whereClause() const = 0;
    virtual void prepareBlank(RowFrame *frame) { Q_UNUSED(frame); }
    virtual void afterLoad(RowFrame *frame) { Q_UNUSED(frame); }
    // After every page load, with every frame loaded or blanked.
    virtual void afterPage() {}
    virtual void setFilterDefaults() {}
    virtual void afterShow() {}
    virtual bool filterExit(QWidget *filter) { Q_UNUSED(filter); return true; }
    virtual QWidget *filterEnterTarget(QWidget *filter) const { Q_UNUSED(filter); return nullptr; }
    virtual void formClose() {}

    // The header (filters, column captions) above the body.
    void setHeader(QWidget *header);
    // Whether a reload is in progress (filters set by the program do not reload).
    bool loading() const { return loading_ > 0; }
    // Writes the row as the frame says; false after a failure (rolled back).
    bool saveRow(RowFrame *frame);
    // " WHERE K1=... AND K2=..." for a key of this window's table.
    QString keyWhere(const QStringList &key) const;
    // The delete and cancel buttons: a focused row with an empty key field is
    // only cleared; any other is cleared after `question` is answered OK, then
    // the page reloads. `onOk` runs first, with the saved key the row had when
    // it was asked about.
    void askAndClearRow(const QString &question, const std::function<void(const QStringList &)> &onOk);
    // Closes the window once the message boxes have closed, or once the
    // program is idle; one close for many requests.
    void closeLater(bool idle);
    bool closePending() const { return closePending_; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    int countRecords();
    void onFocusChanged();
    bool leave(QWidget *from, QWidget *to);
    bool frameExit(RowFrame *frame);
    void refocus(QWidget *w);
    void focusQuietly(QWidget *w);
    bool handleEnter(QWidget *w);
    void lastFieldEnter(RowFrame *frame);
    void scrollChange(int value);
    void bodyResize();
    int framesToFit() const;
    void freeFrame(int slot);
    void freeAllFrames();
    RowFrame *frameOf(const QWidget *w) const;
    int slotOf(const RowFrame *frame) const;
    void setScrollQuietly(int max, int value);
    void reloadLater(bool refit);

    // A row to find again after a message: its slot, its frame and the saved
    // key it had. Null when the frame has gone or shows another record.
    struct RowRef {
        int slot;
        QPointer<RowFrame> frame;
        QStringList savedKey;
    };
    RowRef rowRef(RowFrame *frame) const;
    RowFrame *findAgain(const RowRef &row) const;

    RowListConfig config_;
    QVBoxLayout *layout_;
    QToolBar *tbar_;
    QWidget *p_body_;
    QScrollBar *scroll_;
    std::array<RowFrame *, kMaxFrames> frames_{};
    QPointer<QWidget> current_;
    QPointer<QWidget> redirect_;
    int busy_ = 0;
    int loading_ = 0;
    int shownPosition_ = 0;
    bool opened_ = false;
    bool resizeHeld_ = false; // a resize waits for the refused row to be left
    bool reloadPending_ = false; // a reload waits for the busy operation or the box to end
    bool refitPending_ = false;  // and fits the frames to the body first
    bool pageReloadPending_ = false; // a reload of the page was asked for, not only a refit
    bool closePending_ = false;  // a close waits likewise
};
