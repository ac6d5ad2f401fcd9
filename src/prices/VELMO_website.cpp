/*
 * Edits the web-site list as plain text, one line per site. Each showing fills the edit from the
 * file, so text left over from a cancelled session is dropped. OK splits the edit back into lines
 * and writes them, and the dialog closes only after the write succeeded.
 */
#include "prices/VELMO_website.h"

#include "core/msgbox.h"
#include "prices/site_list.h"
#include "ui_VELMO_website.h"
#include "widgets/busy_refusal.h"

#include <QShowEvent>

Tf_website *f_website = nullptr;

Tf_website::Tf_website(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_website>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_website"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->bbtn_ok, &QPushButton::clicked, this, &Tf_website::bbtn_okClick);
    connect(ui->bbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tf_website::~Tf_website() = default;

QString Tf_website::text() const
{
    return ui->m_website->toPlainText();
}

void Tf_website::setText(const QString &text)
{
    ui->m_website->setPlainText(text);
}

void Tf_website::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, such as a restore from the minimised
    // state; reloading then would throw away what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void Tf_website::FormShow()
{
    QStringList lines;
    readWebSiteLines(webSiteListPath(), &lines);
    ui->m_website->setPlainText(lines.join(QLatin1Char('\n')));
    ui->m_website->setFocus();
}

void Tf_website::bbtn_okClick()
{
    // Saving ends in a message box, which would hold a quote update's wait.
    if (refusedWhileBusy())
        return;
    // The edit's lines as a memo has them: a final line break ends the last
    // line rather than starting an empty one.
    const QString text = ui->m_website->toPlainText();
    QStringList lines;
    if (!text.isEmpty()) {
        // "a\nb\n" splits into "a", "b" and an empty text, which is dropped. An empty edit skips
        // the split, which would give one empty line, and so saves no lines.
        lines = text.split(QLatin1Char('\n'));
        if (text.endsWith(QLatin1Char('\n')))
            lines.removeLast();
    }
    QString error;
    const QString path = webSiteListPath();
    if (!writeWebSiteLines(path, lines, &error)) {
        msgBox(QStringLiteral("Webサイトの設定を保存できません！\n") + path + QLatin1Char('\n') + error);
        // The dialog stays open with the typed text, so the user can try again.
        return;
    }
    msgBox(QStringLiteral("Webサイトを設定しました。\nもしWeb画面が表示中でしたら、Webサイトの設定を反映するため一度閉じてから、再度Web画面を表示してください。"));
    accept();
}
