/*
 * Builds one tab with a browser for each listed web site and lets the tool bar and a timer act on
 * the shown one. FormShow() reads the list, creates the tabs and then applies the stored refresh
 * settings. Tabs and browsers_ grow together, so the index of the current tab also finds its
 * browser. The check box, the seconds field and the tick all end in applyTimer(), which decides
 * whether the timer runs.
 */
#include "prices/VELMO_web.h"

#include "core/msgbox.h"
#include "core/settings.h"
#include "core/timer_interval.h"
#include "prices/site_list.h"
#include "prices/web_browser.h"
#include "ui_VELMO_web.h"
#include "widgets/busy_refusal.h"
#include "widgets/mdi_geometry.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

QPointer<Tf_web> f_web;

namespace {
constexpr qint64 secondMs = 1000;

// The style has no printer picture: a small one drawn here.
QIcon printerIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);   // paper going in
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(1, 6, 14, 6);  // body
    p.setBrush(Qt::white);
    // Drawn after the body, because the two overlap from y=10 to y=12 and the paper has to lie on
    // top.
    p.drawRect(4, 10, 8, 5);  // paper coming out
    p.setPen(QColor(40, 160, 40));
    p.drawPoint(13, 8);
    return QIcon(pixmap);
}
} // namespace

Tf_web::Tf_web(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Tf_web>()), tm_web(new QTimer(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("f_web"));
    tm_web->setObjectName(QStringLiteral("tm_web"));
    QStyle *s = style();
    ui->tbtn_back->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    ui->tbtn_forward->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    ui->tbtn_abort->setIcon(s->standardIcon(QStyle::SP_BrowserStop));
    ui->tbtn_refresh->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    ui->tbtn_prn->setIcon(printerIcon());
    ui->pc_web->tabBar()->setCursor(Qt::PointingHandCursor);

    connect(ui->tbtn_back, &QToolButton::clicked, this, &Tf_web::tbtn_backClick);
    connect(ui->tbtn_forward, &QToolButton::clicked, this, &Tf_web::tbtn_forwardClick);
    connect(ui->tbtn_abort, &QToolButton::clicked, this, &Tf_web::tbtn_abortClick);
    connect(ui->tbtn_refresh, &QToolButton::clicked, this, &Tf_web::tbtn_refreshClick);
    connect(ui->tbtn_prn, &QToolButton::clicked, this, &Tf_web::tbtn_prnClick);
    connect(ui->chk_webautoupdf, &QCheckBox::clicked, this, &Tf_web::chk_webautoupdfClick);
    // textChanged also fires on setText(), unlike clicked on setChecked(), so code that fills this
    // field has to block its signals.
    connect(ui->e_webautoupdtm, &QLineEdit::textChanged, this, &Tf_web::e_webautoupdtmChange);
    connect(tm_web, &QTimer::timeout, this, &Tf_web::tm_webTimer);
}

// The browsers go before the tabs that hold their widgets.
Tf_web::~Tf_web()
{
    tm_web->stop();
    browsers_.clear();
}

void Tf_web::FormShow()
{
    QStringList lines;
    // Without a readable list the method ends here: no tabs are made, and neither the refresh
    // settings nor the timer are applied.
    if (!readWebSiteLines(webSiteListPath(), &lines)) {
        msgBox(QStringLiteral("はじめにWebサイトの設定を行ってください。（[設定]メニューの[Webサイト]）"));
        return;
    }
    // Tabs are appended and never cleared, so a second call would show the sites twice.
    for (const WebSite &site : parseWebSites(lines))
        addSite(site.index, site.name, site.address);

    ui->chk_webautoupdf->setChecked(ini_web_autoupdf == QLatin1String("1"));
    {
        // The interval below is the stored one as it stands, also when it is 0.
        const QSignalBlocker block(ui->e_webautoupdtm);
        ui->e_webautoupdtm->setText(QString::number(ini_web_autoupdtm));
    }
    // A stored 0 is meant to leave the timer off, which applyTimer() ensures by its test of the
    // interval.
    tm_web->setInterval(timerIntervalMs(ini_web_autoupdtm, secondMs));
    applyTimer();
}

void Tf_web::addSite(int index, const QString &name, const QString &address)
{
    // Created without a parent; addTab() below hands the sheet to the tab widget, which then owns
    // it.
    auto *sheet = new QWidget;
    // The site's index goes into the object name only; the tab's position follows the order of the
    // calls.
    sheet->setObjectName(QStringLiteral("ts") + QString::number(index));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    std::unique_ptr<WebBrowser> browser = createWebBrowser(sheet);
    layout->addWidget(browser->widget());
    ui->pc_web->addTab(sheet, name);
    // Anything but a web or file address stays an empty page.
    const QUrl url = webSiteUrl(address);
    if (!url.isEmpty())
        browser->navigate(url);
    // Added even when no address was opened: skipping it would shift the later browsers against
    // their tabs.
    browsers_.push_back(std::move(browser));
}

WebBrowser *Tf_web::ActiveBrowser() const
{
    const int i = ui->pc_web->currentIndex();
    // The index is -1 without tabs. It can also be one too high for a moment, since addTab() makes
    // the first tab current before addSite() has stored its browser.
    if (i < 0 || i >= int(browsers_.size()))
        return nullptr;
    return browsers_[size_t(i)].get();
}

void Tf_web::tbtn_backClick()
{
    // Without a tab there is no browser and the click does nothing; the other tool buttons rely on
    // the same test.
    if (WebBrowser *b = ActiveBrowser())
        b->goBack();
}

void Tf_web::tbtn_forwardClick()
{
    if (WebBrowser *b = ActiveBrowser())
        b->goForward();
}

void Tf_web::tbtn_abortClick()
{
    if (WebBrowser *b = ActiveBrowser())
        b->stop();
}

void Tf_web::tbtn_refreshClick()
{
    if (WebBrowser *b = ActiveBrowser())
        b->refresh();
}

void Tf_web::tbtn_prnClick()
{
    // Of the tool buttons only printing is refused while the program is busy.
    if (refusedWhileBusy())
        return;
    if (WebBrowser *b = ActiveBrowser())
        b->print();
}

void Tf_web::chk_webautoupdfClick()
{
    // Stored as "1" or "0", the form FormShow() compares with.
    ini_web_autoupdf = ui->chk_webautoupdf->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    applyTimer();
}

void Tf_web::e_webautoupdtmChange()
{
    bool ok = false;
    // An empty field or other text that is no number counts as 0: it is stored, but the running
    // timer is not touched.
    const int seconds = ui->e_webautoupdtm->text().toInt(&ok);
    ini_web_autoupdtm = ok ? seconds : 0;
    // 0 or less keeps the timer running as it was; the value is still stored.
    if (ini_web_autoupdtm <= 0)
        return;
    // Each change restarts the countdown: typing "30" applies 3 seconds, then 30.
    tm_web->stop();
    tm_web->setInterval(timerIntervalMs(ini_web_autoupdtm, secondMs));
    applyTimer();
}

void Tf_web::tm_webTimer()
{
    // Stopping and starting again measures the next interval from the end of this call. Only the
    // shown tab is refreshed; the others keep their pages.
    tm_web->stop();
    tbtn_refreshClick();
    applyTimer();
}

void Tf_web::applyTimer()
{
    // The interval test matters because a QTimer with interval 0 fires whenever the event loop is
    // idle, which would refresh without pause.
    if (ui->chk_webautoupdf->isChecked() && tm_web->interval() > 0)
        tm_web->start();
    else
        tm_web->stop();
}

void Tf_web::closeEvent(QCloseEvent *event)
{
    // The geometry is saved while the window still has its place.
    storeMdiGeometry(this, &ini_web_left, &ini_web_top, &ini_web_width, &ini_web_height);
    // A closed window that still exists would otherwise keep refreshing its page.
    tm_web->stop();
    event->accept();
}
