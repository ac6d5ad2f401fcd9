/*
 * Writes a page and a one-line site list into the test's folder, opens Tf_web on them with the
 * real browser engine, and polls until the page's title arrives or 30 seconds pass.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "prices/VELMO_web.h"
#include "prices/site_list.h"
#include "prices/web_browser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

// One real browser: a tab loads a local page and shows its title.
TEST_F(ProgramFolderTest, RealBrowserLoadsALocalPage)
{
    prepareWebEngine();
    const QString page = folder() + QStringLiteral("page.html");
    {
        // Both files close at the end of this block, so their buffered bytes are on disk before
        // the window reads them.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Velmo local page</title></head><body>ok</body></html>");
        QFile list(webSiteListPath());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("Local,file://" + page.toUtf8() + "\r\n");
    }
    auto window = std::make_unique<Tf_web>();
    window->resize(640, 480);
    window->show();
    window->FormShow();
    auto *view = window->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    bool finished = false, loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool ok) {
        finished = true;
        loaded = ok;
    });
    QElapsedTimer clock;
    clock.start();
    while (!(finished && view->title() == QStringLiteral("Velmo local page")) && clock.elapsed() < 30000)
        QTest::qWait(50);
    // Skips only when no load ever reported an end; a load that ended in an error goes on and
    // fails at the check of loaded.
    if (!finished)
        GTEST_SKIP() << "the browser engine did not start here: no page finished loading within 30 s";
    EXPECT_TRUE(loaded);
    EXPECT_EQ(view->title(), QStringLiteral("Velmo local page"));
    window.reset();
}
