#pragma once

#include <gtest/gtest.h>

#include <QObject>

// A fatal assertion in a callback that runs inside a nested event loop (a
// timer while a dialog is up, a scripted backend, a page request) returns
// from that callback only: the dialog it was to close stays up and the test
// waits for ever. Told of a fatal failure, this hides every modal window and
// popup menu, those up now and each that opens until the test ends, so the
// loops they run end and the test fails where it failed. The test main
// installs one; others see only what they are handed.
class FatalFailureEndsNestedLoops : public QObject, public ::testing::EmptyTestEventListener {
public:
    ~FatalFailureEndsNestedLoops() override;

    void OnTestPartResult(const ::testing::TestPartResult &result) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideModalsSoon();

    bool ending_ = false;
    int test_ = 0; // which test a queued hiding belongs to
};
