#include "support/test_env.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/install.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ScriptedMsgBox::ScriptedMsgBox()
{
    setMsgBoxBackend([this](MsgKind, const QString &text) {
        texts_.append(text);
        // Once the scripted answers are used up, each further box is answered with 1.
        if (answers_.empty())
            return 1;
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    setMsgBoxBackend(nullptr);
}

NamedPipe::NamedPipe(const QString &path) : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(::mkfifo(name.constData(), 0600), 0) << name.constData();
    // A reader would block on a pipe without a writer. The thread opens and closes it every few
    // milliseconds, so the reader gets through and sees an empty file.
    writer_ = std::thread([this, name] {
        while (!done_) {
            // Succeeds only while a reader has the pipe open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

NamedPipe::~NamedPipe()
{
    done_ = true;
    // The thread uses members of this object, so it has to end before they go.
    writer_.join();
    QFile::remove(path_);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // The signal a process gets for passing the limit would end the test.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit limit = saved_;
    // Only the soft limit is lowered, because a process may raise that again without privileges.
    // It holds for every file the process writes; a write beyond it fails with an error.
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// The limit is lifted before the old handler returns, so no write meets both.
FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
}

void ProgramFolderTest::SetUp()
{
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QString error;
    ASSERT_TRUE(installProgramFolder(dir_->path(), &error)) << error.toStdString();
    app_dir = folder();
    msg = std::make_unique<ScriptedMsgBox>();
    // Waits between SQL attempts take no time.
    setSqlSleeper([](int) {});
    data_ = std::make_unique<Tdm>();
    dm = data_.get();
    ASSERT_TRUE(dm->openDatabase(databaseFile(), &error)) << error.toStdString();
}

void ProgramFolderTest::TearDown()
{
    // A test may have put its own object there, which is left alone.
    if (dm == data_.get())
        dm = nullptr;
    // Destroyed while the folder still exists, since the database file lies in it.
    data_.reset();
    msg.reset();
    setSqlSleeper(nullptr);
    setClock(nullptr);
    app_dir.clear();
    dir_.reset();
}

void ProgramFolderTest::sql(const QString &statement)
{
    // The false keeps Qt from opening the connection itself.
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kDbConnection), false));
    ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
}

QString ProgramFolderTest::scalar(const QString &select)
{
    Query q;
    q.addSql(select);
    QString error;
    EXPECT_TRUE(q.open(&error)) << select.toStdString() << ": " << error.toStdString();
    // No row gives a null string.
    return q.eof() ? QString() : q.field(0).asString();
}

QStringList ProgramFolderTest::rows(const QString &select)
{
    Query q;
    q.addSql(select);
    QString error;
    EXPECT_TRUE(q.open(&error)) << select.toStdString() << ": " << error.toStdString();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cols;
        // Joined with bars, NULL as a tilde: 1, NULL and x become "1|~|x".
        for (int c = 0; c < q.fieldCount(); ++c)
            cols << (q.field(c).isNull() ? QStringLiteral("~") : q.field(c).asString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

void ProgramFolderTest::setNow(const QDateTime &now)
{
    setClock([now] { return now; });
}

QString ProgramFolderTest::folder() const
{
    return dir_->path() + QLatin1Char('/');
}
