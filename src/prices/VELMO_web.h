#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class Tf_web;
}
class QTimer;
class WebBrowser;

// The web window: an MDI child with one tab per site of the web-site list,
// each holding a browser, a tool bar for the shown tab's browser and a timer
// that refreshes the shown tab every so many seconds.
class Tf_web : public QWidget {
    Q_OBJECT
public:
    explicit Tf_web(QWidget *parent = nullptr);
    ~Tf_web() override;

    // Once, after the window is first shown: the tabs from the list file and
    // the auto-refresh settings. The list is read only here.
    void FormShow();

    // The browser of the shown tab; none without tabs.
    WebBrowser *ActiveBrowser() const;
    QTimer *timer() const { return tm_web; }

    void tbtn_backClick();
    void tbtn_forwardClick();
    void tbtn_abortClick();
    void tbtn_refreshClick();
    void tbtn_prnClick();
    void chk_webautoupdfClick();
    void e_webautoupdtmChange();
    void tm_webTimer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addSite(int index, const QString &name, const QString &address);
    // Runs the timer exactly when the box is ticked and the interval gives one.
    void applyTimer();

    std::unique_ptr<Ui::Tf_web> ui;
    QTimer *tm_web;
    std::vector<std::unique_ptr<WebBrowser>> browsers_; // in tab order
};

extern QPointer<Tf_web> f_web;
