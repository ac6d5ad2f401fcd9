/*
 * Shows the program's title, version and web addresses. The constructor sets what stays the same,
 * the icon and the three addresses, while FormShow() writes the title and version again at each
 * program-made show. Clicks on the address labels arrive through eventFilter(), which hands the
 * label's text to the browser.
 */
#include "shell/VELMO_verinfo.h"

#include "core/files.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "shell/site.h"
#include "ui_VELMO_verinfo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>

Tf_verinfo *f_verinfo = nullptr;

Tf_verinfo::Tf_verinfo(QWidget *parent) : QDialog(parent), ui(new Ui::Tf_verinfo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_verinfo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // The window follows the layout's size hint, so it fits the texts that FormShow() sets later.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    ui->i_icon->setPixmap(icon.pixmap(32, 32));
    ui->st_url_dl->setText(siteAddress() + QStringLiteral("/download/"));
    ui->st_url_site->setText(siteAddress() + QStringLiteral("/"));
    ui->st_url_products->setText(siteAddress() + QStringLiteral("/products/velmo/"));
    // QLabel has no clicked signal for plain text, so the dialog watches the mouse events of these
    // labels itself.
    for (QLabel *link : {ui->st_url_dl, ui->st_url_site, ui->st_url_products})
        link->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete Ui::Tf_verinfo to delete it.
Tf_verinfo::~Tf_verinfo() = default;

QString Tf_verinfo::versionText()
{
    return QStringLiteral("Version ") + exeDateText() + QLatin1Char(' ');
}

void Tf_verinfo::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void Tf_verinfo::FormShow()
{
    ui->st_title->setText(appTitle() + QStringLiteral(" 2004"));
    ui->st_ver->setText(versionText());
}

bool Tf_verinfo::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Each link opens the address it shows.
        if (auto *link = qobject_cast<QLabel *>(object)) {
            // The label text is the target itself, so it must remain a complete address.
            openBrowser(link->text());
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}
