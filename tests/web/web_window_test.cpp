// The web server window: it starts the server, tells the port, hides itself
// only where a notification area can bring it back, and "Shut Down..."
// stops the server.

#include "tests/web/web_fixture.h"
#include "web/window/web_main_form.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

namespace {

TEST_F(WebServerTest, TheServerWindowStartsTheServerAndShutsItDown) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Served"));
    Serve();
    server.reset();  // the window owns a server of its own
    Project.AppTitle = QStringLiteral("Shop");
    TWebServerSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = 0;
    TWebMainForm window(settings);
    ASSERT_TRUE(window.Start());
    window.show();
    const int port = window.Server().Port();
    EXPECT_EQ(window.BalloonText(), QStringLiteral("The application server started, listening on port: %1").arg(port));
    EXPECT_EQ(window.size(), QSize(354, 73));
    ASSERT_EQ(window.PopupMenu1->actions().size(), 1);
    EXPECT_EQ(window.ShutDown2->text(), QStringLiteral("Shut Down..."));
    window.grab().save(QDir::current().filePath(QStringLiteral("web_server_window.png")));

    TBrowser browser(port);
    EXPECT_NE(browser.Get().find("Served"), std::string::npos);
    // offscreen there is no notification area: the window stays to be closed
    QTest::qWait(200);
    EXPECT_EQ(window.TrayIcon() != nullptr, !window.isVisible());

    window.ShutDown2->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Server().SessionCount(), 0u);
    httplib::Client after("127.0.0.1", port);
    after.set_connection_timeout(2, 0);
    EXPECT_FALSE(after.Get("/"));
}

}  // namespace
