#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "core/settings.h"
#include "support/test_env.h"
#include "widgets/row_frame.h"
#include "widgets/row_list_window.h"

#include <functional>
#include <memory>

// Shows a window offscreen and makes it the active one, so that focus moves
// reach its handlers the way they do for the user.
inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A named field of a window or row frame.
template <class T>
T *field(const QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sets the foreign-trades switch for one test and puts the old value back.
struct ForeignTradesSetting {
    explicit ForeignTradesSetting(const char *value) : old(cfg_overtrdf) { cfg_overtrdf = QString::fromLatin1(value); }
    ~ForeignTradesSetting() { cfg_overtrdf = old; }
    QString old;
};

// Passes over the first `rows` rows of a list window, stored rows all, the
// way a user tabbing over them does: into the first field of the top row,
// Tab from field to field and on into the rows below, then the last row is
// committed. False when a row was not stored or the focus got stuck in one.
inline bool tabThroughRows(RowListWindow &w, int rows)
{
    for (int slot = 0; slot < rows; ++slot) {
        if (!w.frameAt(slot)->isStored())
            return false;
    }
    w.frameAt(0)->firstField()->setFocus();
    for (int slot = 0; slot < rows; ++slot) {
        const RowFrame *row = w.frameAt(slot);
        for (int i = 0; i < 40 && row->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (row->isAncestorOf(QApplication::focusWidget()))
            return false;
    }
    return w.CommitRow();
}

// Passes over the first `rows` rows of the window `open` gives and expects
// the rows `read` gives to stay as they were, without a message.
inline void expectPassOverKeeps(const std::function<std::unique_ptr<RowListWindow>()> &open, int rows,
                                const std::function<QStringList()> &read, ScriptedMsgBox &msg, const char *name)
{
    const QStringList before = read();
    std::unique_ptr<RowListWindow> w = open();
    EXPECT_TRUE(tabThroughRows(*w, rows)) << name;
    EXPECT_EQ(read(), before) << name;
    EXPECT_EQ(msg.count(), 0) << name << ": " << msg.last().toStdString();
    w.reset();
    msg.clear();
}
