// The real browser of the web window's tabs: a QWebEngineView.
#include "prices/web_browser.h"

#include "widgets/print_outcome.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>

#include <unistd.h>

namespace {
// The view is a child of the tab's widget, which deletes it; this object never does. The QPointer
// turns null when that happens, so each call checks it first and does nothing once the view is
// gone.
class WebEngineBrowser : public WebBrowser {
public:
    explicit WebEngineBrowser(QWidget *parent) : view_(new QWebEngineView(parent)) {}
    QWidget *widget() const override { return view_; }
    void navigate(const QUrl &url) override
    {
        if (view_)
            view_->load(url);
    }
    void goBack() override
    {
        if (view_)
            view_->back();
    }
    void goForward() override
    {
        if (view_)
            view_->forward();
    }
    void stop() override
    {
        if (view_)
            view_->stop();
    }
    void refresh() override
    {
        if (view_)
            view_->reload();
    }
    void print() override
    {
        if (!view_)
            return;
        // The page prints asynchronously: the printer lives until it is done.
        auto *printer = new QPrinter(QPrinter::HighResolution);
        QPrintDialog dialog(printer, view_);
        if (dialog.exec() != QDialog::Accepted) {
            // Nothing is printed after a cancel, so no finished signal would come to free the
            // printer.
            delete printer;
            return;
        }
        QWebEngineView *view = view_;
        // Connected before the print starts, and for one signal only: a handler left connected
        // would run again at the next print with a printer already deleted.
        QObject::connect(
            view, &QWebEngineView::printFinished, view,
            [printer](bool printed) {
                reportPrintOutcome(printed, *printer);
                delete printer;
            },
            Qt::SingleShotConnection);
        view->print(printer);
    }

private:
    QPointer<QWebEngineView> view_;
};

// Built at the first call, so it exists whenever a factory is set or asked for.
WebBrowserFactory &factory()
{
    static WebBrowserFactory f;
    return f;
}
} // namespace

void setWebBrowserFactory(WebBrowserFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<WebBrowser> createWebBrowser(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return std::make_unique<WebEngineBrowser>(parent);
}

void prepareWebEngine()
{
    // Qt wants this attribute set before the application object is created, so it is left alone
    // afterwards.
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Flags already set are kept and the switch is added once: "--x" becomes "--x --disable-gpu",
    // and a second call changes nothing.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags += flags.isEmpty() ? "--disable-gpu" : " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
