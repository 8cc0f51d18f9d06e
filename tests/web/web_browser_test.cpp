// A real browser against a web project served on 127.0.0.1: headless
// chromium logs in, clicks a button by a mouse event, and sees the page the
// server rendered after the click's actions ran. The screenshot is kept in
// the build folder.

#include "player/password_hash.h"
#include "tests/support/test_files.h"
#include "tests/support/test_paths.h"
#include "tests/web/cdp_browser.h"
#include "web/page_tokens.h"
#include "tests/web/web_data_fixture.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/image.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

TEST_F(WebServerTest, ChromiumLogsInAndClicksAButton) {
    Project.UserName = QStringLiteral("ann");
    Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 400;
    a.PanelObject->Height = 160;
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Not clicked yet"));
    AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Click me"),
                 {Command(ctSetObjectText, QStringLiteral("Clicked in the browser"), QStringLiteral("Label1"))});
    // the other plain twins, to be seen in the screenshot
    auto list = std::make_unique<TZxListBoxBlock>();
    list->Items = {QStringLiteral("Apples"), QStringLiteral("Pears"), QStringLiteral("Plums")};
    list->ItemIndex = 1;
    TZxObject& listObject = AddObject(a, QStringLiteral("List1"), otListBox, 10, 90, std::move(list));
    listObject.Height = 60;
    // a list whose click list runs: the page's script posts each change
    listObject.OnClickActions.Edit().Actions = {
        Command(ctSetObjectText, QStringLiteral("The list changed"), QStringLiteral("Label1"))};
    auto combo = std::make_unique<TZxComboBoxBlock>();
    combo->Items = {QStringLiteral("Small"), QStringLiteral("Large")};
    combo->ItemIndex = 0;
    AddObject(a, QStringLiteral("Combo1"), otComboBox, 140, 90, std::move(combo));
    auto image = std::make_unique<TZxImageBlock>();
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    image->Picture.SetGraphic(GraphicFromImage(TGraphicClass::PngImage, picture));
    image->Center = true;
    AddObject(a, QStringLiteral("Image1"), otImage, 270, 90, std::move(image)).Height = 60;
    Serve();

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    ASSERT_TRUE(browser.Start(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port))) << browser.Error.toStdString();

    // the login page: the two fields, then a mouse click on the OK button
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.querySelector('input[name=password]')"), 15000));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('input[name=user]').value='ann';"
                                                "document.querySelector('input[name=password]').value='secret';true")));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('button[value=ok]').id='login-ok';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("login-ok")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Not clicked yet')>=0"), 15000))
        << browser.Evaluate(QStringLiteral("document.body.innerText"))->toString().toStdString();

    // the page's button: a real submit button, clicked with the mouse
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c1")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Clicked in the browser')>=0"), 15000));
    // the session cookie is HttpOnly: the page's scripts cannot read it
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.cookie"))->toString(), QString());

    // choosing another item posts the page at once
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("var s=document.getElementById('c2');s.selectedIndex=2;"
                                                "s.dispatchEvent(new Event('change',{bubbles:true}));true")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('The list changed')>=0"), 15000));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').selectedIndex"))->toInt(), 2);
    // the picture came from the session's image address
    EXPECT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('img').naturalWidth==120"))->toBool());
    const QByteArray png = browser.Screenshot();
    const QImage shot = QImage::fromData(png);
    ASSERT_FALSE(shot.isNull());
    QFile file(QDir::current().filePath(QStringLiteral("web_browser_click.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
}

class WebDataBrowser : public WebData {};

TEST_F(WebDataBrowser, ChromiumClicksAGridRowEditsTheRecordAndSeesItAfterReload) {
    TPageFormBase& page = AddPage(QStringLiteral("Shop"));
    page.PanelObject->Width = 420;
    page.PanelObject->Height = 220;
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto grid = std::make_unique<TZxDBGridBlock>();
    grid->DataSetName = QStringLiteral("T");
    grid->WebRowClick = true;
    grid->WebRowCurrentColor = 0xFFE0C0;
    grid->WebRowAlternateColor = 0xF0F0F0;
    grid->WebRollOverColor = 0xC0FFFF;
    AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(grid)).Width = 380;
    page.PanelObject->Objects.back()->Height = 110;
    auto edit = std::make_unique<TZxDBEditBlock>();
    edit->DataSetName = QStringLiteral("T");
    edit->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("DE"), otDBEdit, 10, 140, std::move(edit));
    AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Save"), {Command(ctDataSetPost, QStringLiteral("T"))})
        .Top = 140;
    page.PanelObject->Objects.back()->Left = 150;
    Serve();

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    ASSERT_TRUE(browser.Start(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port))) << browser.Error.toStdString();
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c2')"), 15000));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("Ada"));

    // a mouse click on the second row moves the record
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelectorAll('#c1 tbody tr')[1].querySelector('button').id='row2';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("row2")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.getElementById('c2').value==\"O'Brien\""), 15000));

    // a changed edit posted with the save button is stored
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='Obi';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c3")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Obi')>=0"), 15000));
    // the mark on the old document tells it from the reloaded one, so the
    // wait cannot end before the reload has even started
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("window.quellOld=true;location.reload();true")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!window.quellOld&&document.readyState=='complete'&&"
                                               "!!document.getElementById('c2')&&"
                                               "document.getElementById('c2').value=='Obi'"),
                                15000));
    EXPECT_EQ(Names(), (QStringList{"Ada", "Obi", "Cy"}));

    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull()) << browser.Error.toStdString();
    QFile file(QDir::current().filePath(QStringLiteral("web_browser_data.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
}

// A memo of 100 KB typed in the browser arrives whole; a form over the
// server's limit gets a page of the same session that says so.
TEST_F(WebServerTest, ChromiumSendsALargeMemoWholeAndIsToldOfOneTooLarge) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 420;
    a.PanelObject->Height = 200;
    auto memo = std::make_unique<TZxMemoBlock>();
    TZxObject& memoObject = AddObject(a, QStringLiteral("Memo1"), otMemo, 10, 40, std::move(memo));
    memoObject.Width = 400;
    memoObject.Height = 100;
    AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Send"),
                 {Command(ctSetObjectText, QStringLiteral("Sent"), QStringLiteral("Label1"))})
        .Top = 150;
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Not sent")).Top = 150;
    Serve();

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    ASSERT_TRUE(browser.Start(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port))) << browser.Error.toStdString();
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c0')"), 15000));

    QString text;
    while (text.toUtf8().size() < 100 * 1024) text += QStringLiteral("漢字かな😀 <b>&amp;</b> naïve \"quoted\"\n");
    // the text goes in as the page's own script would put it (typing it key
    // by key would take minutes)
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c0').value=%1[0];true").arg(literal)));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c1")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Sent')>=0"), 15000));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c0').value"))->toString(), text);

    // over the limit: the page says so and keeps what the server had
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c0').value='x'.repeat(1200000);true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c1")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('The form was not sent')>=0"), 15000))
        << browser.Evaluate(QStringLiteral("document.body.innerText"))->toString().toStdString();
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c0').value"))->toString(), text);
    EXPECT_EQ(server->SessionCount(), 1u);

    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_too_large.png")), png);
}

// A message floats over the top of the page: the controls under it keep
// their places, it lies above them, and a click puts it away.
TEST_F(WebServerTest, ChromiumShowsAMessageOverThePageWithoutMovingIt) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 420;
    a.PanelObject->Height = 120;
    AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Save"),
                 {Action(ctMessage, QStringLiteral("The order was saved."))});  // c0, at 10, 10
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Order 17"));       // c1
    Serve();

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    ASSERT_TRUE(browser.Start(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port))) << browser.Error.toStdString();
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c0')"), 15000));
    const QString places = QStringLiteral(
        "['c0','c1'].map(function(id){var r=document.getElementById(id).getBoundingClientRect();"
        "return r.left+','+r.top+','+r.width+','+r.height}).join(' ')");
    const QString before = browser.Evaluate(places)->toString();
    // what lies at the centre of the button: the message once it is shown
    const QString onTop = QStringLiteral(
        "(function(){var r=document.getElementById('c0').getBoundingClientRect();"
        "var e=document.elementFromPoint(r.left+r.width/2,r.top+r.height/2);"
        "return e.closest('div.messages')?'message':e.id})()");
    EXPECT_EQ(browser.Evaluate(onTop)->toString(), QStringLiteral("c0"));

    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.querySelector('div.messages')"), 15000));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.querySelector('div.messages').innerText.trim()"))->toString(),
              QStringLiteral("The order was saved."));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("getComputedStyle(document.querySelector('div.messages')).position"))
                  ->toString(),
              QStringLiteral("fixed"));
    EXPECT_EQ(browser.Evaluate(places)->toString(), before);
    EXPECT_EQ(browser.Evaluate(onTop)->toString(), QStringLiteral("message"));
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_message.png")), png);

    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('div.messages').id='message';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("message")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!document.querySelector('div.messages')"), 15000));
    EXPECT_EQ(browser.Evaluate(onTop)->toString(), QStringLiteral("c0"));
    EXPECT_EQ(browser.Evaluate(places)->toString(), before);
}

// One page of another origin: a server on another port of 127.0.0.1 (or
// of another loopback address: another site) that answers every request
// with the same HTML, until it is destroyed.
class TOtherOriginPage {
public:
    explicit TOtherOriginPage(std::string html, in_addr_t address = INADDR_LOOPBACK) : html_(std::move(html)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(address);
        socklen_t length = sizeof at;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return;
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TOtherOriginPage() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int Port() const { return port_; }

private:
    void Serve() {
        // at most a few hundred requests, each waited for a short while
        for (int served = 0; served < 200 && !stop_;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++served;
            std::string request;
            char buffer[4096];
            for (int i = 0; i < 40 && request.find("\r\n\r\n") == std::string::npos; ++i) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0) continue;
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                       std::to_string(html_.size()) + "\r\nConnection: close\r\n\r\n" + html_;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string html_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A page on another port of the same host posts into the user's session
// through hidden frames, once with the token of the user's page and once
// with a guessed counter: the browser sends the session cookie with both
// (the same site), and neither runs the click. The user's own click does.
TEST_F(WebServerTest, ChromiumRunsNoClickPostedFromAnotherOrigin) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 300;
    a.PanelObject->Height = 100;
    AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Order"),
                 {Command(ctSetObjectText, QStringLiteral("The order was placed."), QStringLiteral("Label1"))});
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Nothing ordered"));
    Serve();
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(browser.Start(chromium, app)) << browser.Error.toStdString();
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c0')"), 15000));
    const QString token = browser.Evaluate(QStringLiteral("document.querySelector('input[name=_rc]').value"))->toString();
    ASSERT_EQ(token.size(), 32);

    auto form = [&](const char* id, const QString& value) {
        return QStringLiteral("<iframe name=\"%1s\" id=\"%1s\" style=\"display:none\"></iframe>"
                              "<form id=\"%1\" method=\"post\" action=\"%2\" target=\"%1s\">"
                              "<input type=\"hidden\" name=\"_rc\" value=\"%3\"><input type=\"hidden\" name=\"_shown\" value=\"1\">"
                              "<input type=\"hidden\" name=\"_click\" value=\"0\"></form>")
            .arg(QLatin1String(id), app, value);
    };
    const QString attack = QStringLiteral("<!DOCTYPE html><html><body>") + form("stolen", token) + form("guessed", QStringLiteral("2")) +
                           QStringLiteral("<script>window.loaded=0;window.onload=function(){"
                                          "for(const id of ['stolen','guessed']){"
                                          "document.getElementById(id+'s').onload=function(){window.loaded++;};"
                                          "document.getElementById(id).submit();}};</script></body></html>");
    TOtherOriginPage other(attack.toStdString());
    ASSERT_GT(other.Port(), 0);
    ASSERT_TRUE(browser.Send(QStringLiteral("Page.navigate"),
                             {{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/").arg(other.Port())}}));
    // both posts were answered
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("window.loaded===2"), 15000));

    ASSERT_TRUE(browser.Send(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), app}}));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c0')"), 15000));
    EXPECT_GE(browser.Evaluate(QStringLiteral("document.body.innerText.indexOf('Nothing ordered')"))->toInt(), 0);
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.body.innerText.indexOf('The order was placed.')"))->toInt(), -1);
    // the user's own click on the page runs
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('The order was placed.')>=0"), 15000));
}

// A click that runs past the time budget says so on the page.
TEST_F(WebServerTest, ChromiumShowsThatTheTimeBudgetStoppedAClick) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    a.PanelObject->Width = 420;
    a.PanelObject->Height = 120;
    Project.Variables.push_back(BoolVar(QStringLiteral("Flag"), false));
    TZxAction loop = Command(ctWhileDo, QStringLiteral("~~Flag"));
    loop.Actions1 = List({Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
    AddWebButton(a, QStringLiteral("Spin"), QStringLiteral("Count the stars"),
                 {Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True")), loop});
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("An endless task"));
    TWebServerSettings settings;
    settings.RunBudget = std::chrono::seconds(2);
    Serve(settings);
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "scripts/setup installs chromium";
    TCdpBrowser browser;
    ASSERT_TRUE(browser.Start(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port))) << browser.Error.toStdString();
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c0')"), 15000));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(
        QStringLiteral("document.body.innerText.indexOf('The action was stopped: it ran for longer than 2 seconds.')>=0"), 30000));
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_run_budget.png")), png);
}

// Starts headless chromium on url and waits for the element with that id;
// false, the test failed, when the browser or the page does not come.
bool OpenInChromium(TCdpBrowser& browser, const QString& url, const QString& id) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        ADD_FAILURE() << "scripts/setup installs chromium";
        return false;
    }
    if (!browser.Start(chromium, url)) {
        ADD_FAILURE() << browser.Error.toStdString();
        return false;
    }
    const bool shown = browser.WaitFor(QStringLiteral("!!document.getElementById('%1')").arg(id), 15000);
    EXPECT_TRUE(shown) << "the page did not come";
    return shown;
}

// Form1 of the tab tests: Order (c0) sets Label1 (c1), Edit1 (c2) takes
// what the user types, Other (c3) sets Label1 otherwise.
void AddOrderPage(TPageFormBase& a) {
    a.PanelObject->Width = 420;
    a.PanelObject->Height = 160;
    AddWebButton(a, QStringLiteral("Order"), QStringLiteral("Order"),
                 {Command(ctSetObjectText, QStringLiteral("Ordered"), QStringLiteral("Label1"))});
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("Nothing ordered"));
    AddWebEdit(a, QStringLiteral("Edit1"), QString());
    AddWebButton(a, QStringLiteral("Other"), QStringLiteral("Other"),
                 {Command(ctSetObjectText, QStringLiteral("Changed in another tab"), QStringLiteral("Label1"))});
}

QString InnerText(TCdpBrowser& browser) { return browser.Evaluate(QStringLiteral("document.body.innerText"))->toString(); }

// The page shown loads the application's page as a picture, as another page
// of the site may.
bool LoadThePageAsAPicture(TCdpBrowser& browser) {
    return browser.Evaluate(QStringLiteral(
               "window.seen=0;var i=new Image();i.onload=i.onerror=function(){window.seen=1};i.src='/';true")) &&
           browser.WaitFor(QStringLiteral("window.seen===1"), 15000);
}

// A client in the session of the page chromium shows: another window of it.
bool JoinTheSession(TBrowser& other, TCdpBrowser& browser, const QString& app) {
    other.Cookie = browser.Cookie(app, QString::fromStdString(SessionCookieName(QUrl(app).port()))).toStdString();
    return other.Cookie.size() == 32u;
}

// A second tab, and the page loaded again as a picture (as another page of
// the site may), leave the first tab its click and what was typed in it.
// When another tab has changed the page, the first tab's click does not run,
// the page says so and the typing stays.
TEST_F(WebServerTest, ChromiumASecondTabLeavesTheFirstItsClickAndTyping) {
    AddOrderPage(AddPage(QStringLiteral("Form1")));
    Serve();
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(OpenInChromium(browser, app, QStringLiteral("c0")));
    const QString title = browser.Evaluate(QStringLiteral("document.title"))->toString();

    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='two spoons';true")));
    ASSERT_TRUE(browser.OpenTab(app, title, 15000)) << browser.Error.toStdString();
    ASSERT_TRUE(LoadThePageAsAPicture(browser));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Ordered')>=0"), 15000))
        << InnerText(browser).toStdString();
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("two spoons"));
    EXPECT_FALSE(browser.Evaluate(QStringLiteral("!!document.querySelector('div.messages')"))->toBool());
    EXPECT_EQ(server->SessionCount(), 1u);

    // another tab of the same session clicks Other
    TBrowser other = Browser();
    ASSERT_TRUE(JoinTheSession(other, browser, app)) << browser.Error.toStdString();
    other.Get();
    other.Click(3);
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='three forks';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.querySelector('div.messages')"), 15000));
    EXPECT_TRUE(InnerText(browser).contains(QStringLiteral("Your click did not run"))) << InnerText(browser).toStdString();
    EXPECT_TRUE(InnerText(browser).contains(QStringLiteral("Changed in another tab")));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("three forks"));
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_click_did_not_run.png")), png);

    // clicked again (the message put away first: it lies over the button), it runs
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('div.messages').remove();true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Ordered')>=0&&"
                                               "!document.querySelector('div.messages')"),
                                15000));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("three forks"));
}

// The page loaded as a picture (as another page of the site may) leaves the
// messages waiting for the next page: the user sees them there.
TEST_F(WebServerTest, ChromiumAPictureOfThePageLeavesItsMessagesToThePageShownNext) {
    AddOrderPage(AddPage(QStringLiteral("Form1")));
    Serve();
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(OpenInChromium(browser, app, QStringLiteral("c0")));
    // a click of another window that could not run: its message waits
    TBrowser other = Browser();
    ASSERT_TRUE(JoinTheSession(other, browser, app)) << browser.Error.toStdString();
    other.Post({{"_rc", "junk"}, {"_shown", "1"}, {"_click", "0"}}, false);

    ASSERT_TRUE(LoadThePageAsAPicture(browser));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("location.reload();true")));
    EXPECT_TRUE(browser.WaitFor(QStringLiteral("document.readyState=='complete'&&!!document.getElementById('c0')&&"
                                               "document.body.innerText.indexOf('Your click did not run')>=0"),
                                15000))
        << InnerText(browser).toStdString();
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_message_after_picture_load.png")), png);
}

// A page of another site sends the browser to the application: the browser
// arrives in the user's own session, with its label and typed text.
TEST_F(WebServerTest, ChromiumSentHereByAnotherSiteKeepsTheUsersSession) {
    AddOrderPage(AddPage(QStringLiteral("Form1")));
    Serve();
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(OpenInChromium(browser, app, QStringLiteral("c0")));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='my note';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Ordered')>=0"), 15000));
    const QString cookie = browser.Cookie(app, QString::fromStdString(SessionCookieName(port)));
    ASSERT_FALSE(cookie.isEmpty());

    // another site: another loopback address
    TOtherOriginPage elsewhere("<!DOCTYPE html><html><body><script>location.href='" + app.toStdString() +
                                   "';</script></body></html>",
                               INADDR_LOOPBACK + 1);
    ASSERT_GT(elsewhere.Port(), 0);
    ASSERT_TRUE(browser.Send(QStringLiteral("Page.navigate"),
                             {{QStringLiteral("url"), QStringLiteral("http://127.0.0.2:%1/").arg(elsewhere.Port())}}));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("location.host=='127.0.0.1:%1'&&document.readyState=='complete'&&"
                                               "!!document.getElementById('c0')")
                                    .arg(port),
                                15000));
    EXPECT_TRUE(InnerText(browser).contains(QStringLiteral("Ordered"))) << InnerText(browser).toStdString();
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("my note"));
    EXPECT_EQ(browser.Cookie(app, QString::fromStdString(SessionCookieName(port))), cookie);
    EXPECT_EQ(server->SessionCount(), 1u);
    // and the session goes on
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c3")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Changed in another tab')>=0"), 15000));
}

// Two applications on one host, each in a tab of one browser: the browser
// sends each the cookies of the other too, and neither takes the other's
// session for its own, ends it or overwrites its cookie.
TEST_F(WebServerTest, ChromiumKeepsTheSessionsOfTwoApplicationsOnOneHost) {
    AddOrderPage(AddPage(QStringLiteral("Form1")));
    Serve();
    TWebServerSettings second;
    second.Host = "127.0.0.1";
    second.Port = 0;
    TIWServerController other(second);
    ASSERT_TRUE(other.Start());
    const QString appA = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString appB = QStringLiteral("http://127.0.0.1:%1/").arg(other.Port());
    TCdpBrowser browser;
    ASSERT_TRUE(OpenInChromium(browser, appA, QStringLiteral("c0")));
    const QString title = browser.Evaluate(QStringLiteral("document.title"))->toString();
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='two spoons';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c0")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Ordered')>=0"), 15000));
    const QString cookieA = browser.Cookie(appA, QString::fromStdString(SessionCookieName(port)));
    ASSERT_EQ(cookieA.size(), 32);

    // the second application in another tab gets a session of its own
    ASSERT_TRUE(browser.OpenTab(appB, title, 15000)) << browser.Error.toStdString();
    EXPECT_EQ(other.SessionCount(), 1u);
    const QString cookieB = browser.Cookie(appB, QString::fromStdString(SessionCookieName(other.Port())));
    EXPECT_EQ(cookieB.size(), 32);
    EXPECT_EQ(browser.Cookie(appA, QString::fromStdString(SessionCookieName(port))), cookieA);

    // the first goes on with what was typed
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c2').value='three forks';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("c3")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.body.innerText.indexOf('Changed in another tab')>=0"), 15000))
        << InnerText(browser).toStdString();
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c2').value"))->toString(), QStringLiteral("three forks"));
    EXPECT_FALSE(InnerText(browser).contains(QStringLiteral("ended")));
    EXPECT_EQ(server->SessionCount(), 1u);
    // and the second's session is still there after the first's answers
    EXPECT_EQ(other.SessionCount(), 1u);
    EXPECT_EQ(browser.Cookie(appB, QString::fromStdString(SessionCookieName(other.Port()))), cookieB);
    // a picture for the eye: the first tab in front again (a tab behind
    // another may give no frame)
    browser.Send(QStringLiteral("Page.bringToFront"));
    if (const QByteArray png = browser.Screenshot(); !QImage::fromData(png).isNull())
        WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_two_applications.png")), png);
}

// With RowClick on, the row clicked is the current record that the
// navigator's buttons act on; the navigator's captions stay on one line.
TEST_F(WebDataBrowser, ChromiumDeletesTheGridRowClicked) {
    AddGridPage();  // the table c0, grid c1, navigator c2
    Serve();
    TCdpBrowser browser;
    ASSERT_TRUE(OpenInChromium(browser, QStringLiteral("http://127.0.0.1:%1/").arg(port), QStringLiteral("c2")));

    // every caption of the navigator on a single line
    const QString lines = QStringLiteral(
        "Array.from(document.querySelectorAll('#c2 button')).map(function(b){var r=document.createRange();"
        "r.selectNodeContents(b);return r.getClientRects().length}).join(',')");
    EXPECT_EQ(browser.Evaluate(lines)->toString(), QStringLiteral("1,1,1,1,1,1,1,1,1,1"));

    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelectorAll('#c1 tbody tr')[1].querySelector('button').id='row2';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("row2")));
    // the clicked row shows as the current one
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("(function(){var td=document.querySelectorAll('#c1 tbody tr')[1].children[1];"
                                               "return td.innerText==\"O'Brien\"&&"
                                               "getComputedStyle(td).backgroundColor=='rgb(192, 224, 255)'})()"),
                                15000))
        << browser.Evaluate(QStringLiteral("document.getElementById('c1').outerHTML"))->toString().toStdString();
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_grid_navigator.png")), png);

    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('#c2 button[value$=\":n5\"]').id='delete';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("delete")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.querySelectorAll('#c1 tbody tr').length==2"), 15000));
    EXPECT_EQ(Names(), (QStringList{"Ada", "Cy"}));
}

// Each of the navigator's ten buttons shows its sign whole at a navigator's
// usual width, and names what it does when the pointer rests on it.
TEST_F(WebDataBrowser, ChromiumShowsEveryNavigatorCaptionWhole) {
    AddGridPage();  // the table c0, grid c1, navigator c2
    Serve();
    TCdpBrowser browser;
    ASSERT_TRUE(OpenInChromium(browser, QStringLiteral("http://127.0.0.1:%1/").arg(port), QStringLiteral("c2")));
    const QString cut = QStringLiteral(
        "Array.from(document.querySelectorAll('#c2 button')).filter(function(b){return b.scrollWidth>b.clientWidth})"
        ".map(function(b){return b.innerText}).join(',')");
    EXPECT_EQ(browser.Evaluate(cut)->toString(), QString());
    const QString titles = QStringLiteral(
        "Array.from(document.querySelectorAll('#c2 button')).map(function(b){return b.title}).join(',')");
    EXPECT_EQ(browser.Evaluate(titles)->toString(),
              QStringLiteral("First record,Prior record,Next record,Last record,Insert record,Delete record,Edit record,"
                             "Post edit,Cancel edit,Refresh data"));
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("kept_whole_web_navigator.png")), png);
}

// Two tabs of one browser on a grid whose rows are clicked, a navigator and
// an edit of the quantity. The second tab makes Cy current and saves 42 as
// its quantity; the first, where nothing was typed, clicks a row of its page
// that still shows Ada: the click does not run, the page then shows Cy's 42
// beside the grid showing Cy, and the first tab's Post leaves the 42 as it is.
TEST_F(WebDataBrowser, ChromiumAStaleTabNeverWritesOneRecordsValuesIntoAnother) {
    AddGridPage({QStringLiteral("qty")}, 130);  // the table c0, grid c1, navigator c2, the quantity's edit c3
    Serve();
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(OpenInChromium(browser, app, QStringLiteral("c3")));
    const QString qty = QStringLiteral("document.getElementById('c3').value");
    EXPECT_EQ(browser.Evaluate(qty)->toString(), QStringLiteral("4"));
    // clicks the row's button, or the navigator's, and waits for the page that answers
    const auto click = [&](const QString& selector) {
        return browser.Evaluate(QStringLiteral("window.before=1;document.querySelector('%1').id='target';true").arg(selector)) &&
               browser.ClickElement(QStringLiteral("target")) &&
               browser.WaitFor(QStringLiteral("document.readyState=='complete'&&!window.before&&!!document.getElementById('c3')"),
                               15000);
    };
    const QString row = QStringLiteral("#c1 tbody tr:nth-child(%1) button");
    const QString post = QStringLiteral("#c2 button[value$=\":n7\"]");

    ASSERT_TRUE(browser.OpenTab(app, browser.Evaluate(QStringLiteral("document.title"))->toString(), 15000))
        << browser.Error.toStdString();
    ASSERT_TRUE(browser.SwitchTab(1));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.getElementById('c3')"), 15000));
    ASSERT_TRUE(click(row.arg(3)));  // Cy
    ASSERT_EQ(browser.Evaluate(qty)->toString(), QStringLiteral("3"));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c3').value='42';true")));
    ASSERT_TRUE(click(post));
    ASSERT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "42"}));

    ASSERT_TRUE(browser.SwitchTab(0));
    ASSERT_TRUE(click(row.arg(2)));  // O'Brien, from the page showing Ada
    EXPECT_TRUE(InnerText(browser).contains(QStringLiteral("Your click did not run"))) << InnerText(browser).toStdString();
    EXPECT_EQ(browser.Evaluate(qty)->toString(), QStringLiteral("42"));
    EXPECT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('#c1 tbody tr:nth-child(3)').children[1].innerText=='Cy'&&"
                                                "getComputedStyle(document.querySelector('#c1 tbody tr:nth-child(3)')"
                                                ".children[1]).backgroundColor=='rgb(192, 224, 255)'"))
                    ->toBool());
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_stale_tab.png")), png);

    // the message put away (it lies over the page), Post keeps the 42
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('div.messages').remove();true")));
    ASSERT_TRUE(click(post));
    EXPECT_FALSE(InnerText(browser).contains(QStringLiteral("did not run")));
    EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "42"}));
}

// A page left open while the session showed more pages than it remembers:
// its Post says the page is too old and runs nothing; the quantity and the
// note typed into it stay, as the record is still the one shown, and the
// password box, empty again, is asked for anew.
TEST_F(WebDataBrowser, ChromiumAPageTooOldKeepsWhatWasTypedIntoTheRecordShownAndAsksForThePassword) {
    TPageFormBase& page = AddGridPage({QStringLiteral("qty")}, 130);  // the table c0, grid c1, navigator c2, quantity c3
    page.PanelObject->Height = 330;
    TZxObject& note = AddWebEdit(page, QStringLiteral("Note"), QString());  // c4
    note.Left = 10;
    note.Top = 210;
    TZxObject& password = AddWebEdit(page, QStringLiteral("Password"), QString());  // c5
    password.Left = 10;
    password.Top = 250;
    static_cast<TZxEditBlock&>(*password.Properties).PasswordChar = '*';
    Serve();
    TCdpBrowser browser;
    const QString app = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(OpenInChromium(browser, app, QStringLiteral("c3")));
    const auto value = [&](const char* id) {
        return browser.Evaluate(QStringLiteral("document.getElementById('%1').value").arg(QLatin1String(id)))->toString();
    };
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.getElementById('c3').value='7';document.getElementById('c4').value="
                                                "'two spoons';document.getElementById('c5').value='secret';true")));
    // another window of the session shows the page more often than it remembers pages
    TBrowser other = Browser();
    ASSERT_TRUE(JoinTheSession(other, browser, app)) << browser.Error.toStdString();
    for (size_t i = 0; i <= TPageTokens::kKept; ++i) other.Get();
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('#c2 button[value$=\":n7\"]').id='post';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("post")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("!!document.querySelector('div.messages')"), 15000));
    const QString told = InnerText(browser);
    EXPECT_TRUE(told.contains(QStringLiteral("Your click did not run: this page is too old"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("What you typed is still here."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("A password is not shown again: please type it again."))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("no longer the one shown"))) << told.toStdString();
    EXPECT_EQ(value("c3"), QStringLiteral("7"));
    EXPECT_EQ(value("c4"), QStringLiteral("two spoons"));
    EXPECT_EQ(value("c5"), QString());
    EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
    const QByteArray png = browser.Screenshot();
    ASSERT_FALSE(QImage::fromData(png).isNull());
    WriteFileBytes(QDir(QuellScreenshotDir()).filePath(QStringLiteral("web_browser_page_too_old.png")), png);
}

// A memo whose text begins with a line break shows it in the browser, and
// a post of the page (here the navigator's Next) writes nothing into its
// record: the browser drops one line break after a text area's start tag.
TEST_F(WebDataBrowser, ChromiumKeepsTheLineBreakAMemoBeginsWith) {
    Exec(QStringLiteral("UPDATE customers SET name = char(10) || 'Ada' WHERE id = 1"));
    TPageFormBase& page = AddGridPage();  // the table c0, grid c1, navigator c2
    auto memo = std::make_unique<TZxDBMemoBlock>();
    memo->DataSetName = QStringLiteral("T");
    memo->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("M"), otDBMemo, 10, 175, std::move(memo));  // c3
    Serve();
    TCdpBrowser browser;
    ASSERT_TRUE(OpenInChromium(browser, QStringLiteral("http://127.0.0.1:%1/").arg(port), QStringLiteral("c3")));
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.getElementById('c3').value"))->toString(), QStringLiteral("\nAda"));
    ASSERT_TRUE(browser.Evaluate(QStringLiteral("document.querySelector('#c2 button[value$=\":n2\"]').id='next';true")));
    ASSERT_TRUE(browser.ClickElement(QStringLiteral("next")));
    ASSERT_TRUE(browser.WaitFor(QStringLiteral("document.getElementById('c3')&&document.getElementById('c3').value==\"O'Brien\""),
                                15000));
    EXPECT_EQ(Names(), (QStringList{"\nAda", "O'Brien", "Cy"}));
}

}  // namespace
