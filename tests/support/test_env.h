#pragma once

#include "support/gtest_qt.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

#include <sys/resource.h>

class Tdm;

// Records every message box and answers from a script (OK when the script is empty).
class ScriptedMsgBox {
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox();

    void answer(int button) { answers_.push_back(button); }
    void answerOk() { answer(1); }
    void answerCancel() { answer(2); }

    const QStringList &texts() const { return texts_; }
    int count() const { return texts_.size(); }
    QString last() const { return texts_.isEmpty() ? QString() : texts_.last(); }
    void clear() { texts_.clear(); }

private:
    std::deque<int> answers_;
    QStringList texts_;
};

// A named pipe, for code that must refuse one. Should the code under test
// open it and wait for a writer, a writer comes along and leaves at once, so
// the test fails on what the code did next instead of hanging for ever.
class NamedPipe {
public:
    explicit NamedPipe(const QString &path);
    ~NamedPipe();
    const QString &path() const { return path_; }

private:
    QString path_;
    std::atomic<bool> done_{false};
    std::thread writer_;
};

// A file of tests/fixtures/, e.g. fixturePath("broker/trades.csv").
inline QString fixturePath(const char *relative)
{
    return QStringLiteral(VELMO_FIXTURES_DIR "/") + QString::fromUtf8(relative);
}

// Files written while it lives stop growing at `bytes`: the kernel fails the
// write that would pass it, as a full disk does, without needing one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*handler_)(int) = nullptr;
};

// A temporary program folder with a database from the schema, opened in a
// fresh `dm`; the SQL retry wait switched off and message boxes scripted.
// `app_dir` points at the folder while the fixture lives.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement directly and fails the test when it does not run.
    void sql(const QString &statement);
    // The first column of the first row of a SELECT, as text ("" for NULL or no row).
    QString scalar(const QString &select);
    // All rows of a SELECT, columns joined with "|", NULL as "~".
    QStringList rows(const QString &select);

    // Stands the clock at the given time until the fixture ends.
    void setNow(const QDateTime &now);

    QString folder() const; // with a trailing "/"

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Tdm> data_;
    std::unique_ptr<ScriptedMsgBox> msg;
};
