#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// The browser of one tab of the web window: what the window's tool bar asks
// of it. The widget belongs to the tab it was made for.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual QWidget *widget() const = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void stop() = 0;
    virtual void refresh() = 0;
    // Prints the shown page after the print dialog (a PDF file where there is no printer).
    virtual void print() = 0;
};

// Makes the browser of a tab; tests put a fake here. An empty function puts
// the real browser back.
using WebBrowserFactory = std::function<std::unique_ptr<WebBrowser>(QWidget *parent)>;
void setWebBrowserFactory(WebBrowserFactory factory);
std::unique_ptr<WebBrowser> createWebBrowser(QWidget *parent);

// What the browser engine needs, said before the application object exists: shared
// graphics contexts and, for root only, no sandbox and no GPU (it refuses to
// start as root otherwise). Starts no browser process.
void prepareWebEngine();
