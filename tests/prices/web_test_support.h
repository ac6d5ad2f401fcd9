#pragma once

#include "prices/web_browser.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// A browser that records what the window asks of it.
struct FakeBrowserLog {
    QStringList calls; // "<tab object name>:navigate:<url>", "...:refresh", ...
};

class FakeBrowser : public WebBrowser {
public:
    FakeBrowser(QWidget *parent, FakeBrowserLog *log) : widget_(new QWidget(parent)), log_(log) {}
    QWidget *widget() const override { return widget_; }
    void navigate(const QUrl &url) override { note(QStringLiteral("navigate:") + url.toString()); }
    void goBack() override { note(QStringLiteral("back")); }
    void goForward() override { note(QStringLiteral("forward")); }
    void stop() override { note(QStringLiteral("stop")); }
    void refresh() override { note(QStringLiteral("refresh")); }
    void print() override { note(QStringLiteral("print")); }

private:
    void note(const QString &what) { log_->calls << widget_->parentWidget()->objectName() + QLatin1Char(':') + what; }
    QWidget *widget_;
    FakeBrowserLog *log_;
};

// Puts the fake in place for the life of the object.
class FakeBrowsers {
public:
    FakeBrowsers()
    {
        setWebBrowserFactory([this](QWidget *parent) { return std::make_unique<FakeBrowser>(parent, &log); });
    }
    ~FakeBrowsers() { setWebBrowserFactory({}); }
    FakeBrowserLog log;
};
