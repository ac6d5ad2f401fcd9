#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "core/settings.h"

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
