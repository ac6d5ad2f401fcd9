/*
 * Shows log files as plain text, starting with the current day's when the window is created. The
 * other way in is the open button, which picks a file and passes it to openChosenLog; both ways
 * end in loadLog. Closing the window deletes it, and the destructor then clears the global
 * pointer.
 */
#include "shell/VELMO_log.h"

#include "core/clock.h"
#include "core/cp932_line_reader.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "ui_VELMO_log.h"
#include "widgets/busy_refusal.h"

#include <QFileDialog>
#include <QFileInfo>

Tf_log *f_log = nullptr;

Tf_log::Tf_log(QWidget *parent) : QWidget(parent), ui(new Ui::Tf_log)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_log"));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->tb_go, &QAction::triggered, this, &Tf_log::tb_goClick);
    // Once per opening: bringing the window to the front again must not reload it.
    FormShow();
}

Tf_log::~Tf_log()
{
    // The pointer may already belong to another viewer, which must keep it.
    if (f_log == this)
        f_log = nullptr;
}

QString Tf_log::dailyLogPath(const QDate &day)
{
    // 5 March 2024 gives Log/2024/0305.LOG under the program folder.
    return app_dir + QStringLiteral("Log/") + day.toString(QStringLiteral("yyyy")) + QLatin1Char('/')
        + day.toString(QStringLiteral("MMdd")) + QStringLiteral(".LOG");
}

QString Tf_log::text() const
{
    return ui->m_log->toPlainText();
}

bool Tf_log::loadLog(const QString &path)
{
    Cp932LineReader reader;
    // Returning before the view is touched keeps the old text on screen.
    if (!reader.open(path))
        return false;
    QStringList lines;
    QString line;
    while (reader.readLine(&line))
        lines << line;
    ui->m_log->setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

void Tf_log::FormShow()
{
    ui->m_log->clear();
    // The result is ignored: a day without a log leaves the view empty.
    loadLog(dailyLogPath(currentDateTime().date()));
}

void Tf_log::tb_goClick()
{
    if (refusedWhileBusy())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QString(), app_dir + QStringLiteral("Log"),
                                                      QStringLiteral("LOG (*.LOG)"));
    // A cancelled dialog returns an empty path.
    if (!path.isEmpty())
        openChosenLog(path);
}

void Tf_log::openChosenLog(const QString &path)
{
    // A file gone meanwhile shows nothing; one that is there but cannot be
    // read (a pipe, no permission) says so.
    if (!loadLog(path) && QFileInfo::exists(path))
        msgBox(Cp932LineReader::openFailedText(path));
}
