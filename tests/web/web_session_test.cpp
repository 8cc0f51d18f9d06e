#include "catalogue/catalogue.h"
#include "model/db_connection.h"
#include "model/file_access.h"
#include "model/block_io.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/password_hash.h"
#include "tests/web/web_fixture.h"
#include "web/held_memory.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <functional>
#include <optional>

namespace {

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// Form1: Button1 sets the project variable Flag, Button2 sets Label1 when
// Flag is set, Button3 shows Form2, Button4 goes to Form2 (no history).
// Form2: Close closes the page.
class WebSessionTest : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        Project.Variables.push_back(BoolVar(QStringLiteral("Flag"), false));
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Set"),
                     {Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
        TZxAction when = Command(ctIfThenElse, QStringLiteral("~~Flag"), {}, -1);
        when.Actions1 = List({Command(ctSetObjectText, QStringLiteral("Flag set"), QStringLiteral("Label1"))});
        AddWebButton(a, QStringLiteral("Button2"), QStringLiteral("Show"), {when});
        AddWebButton(a, QStringLiteral("Button3"), QStringLiteral("Sub"), {Command(ctShowPage, QStringLiteral("Form2"))});
        AddWebButton(a, QStringLiteral("Button4"), QStringLiteral("Go"), {Command(ctGoToPage, QStringLiteral("Form2"))});
        AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("First page"));
        TPageFormBase& b = AddPage(QStringLiteral("Form2"));
        AddWebButton(b, QStringLiteral("Close"), QStringLiteral("Close"), {Command(ctClosePage)});
        AddWebLabel(b, QStringLiteral("Label2"), QStringLiteral("Second page"));
    }
};

TEST_F(WebSessionTest, CatalogueWebBranchesReachTheSession) {
    auto text = NewVariable(QStringLiteral("Text"), vtString);
    text->StringValue = QStringLiteral("From the <catalogue>");
    Project.Variables.push_back(text);
    TZxAction message = Action(ctCallMethod, {}, QStringLiteral("MessageDialog"), QStringLiteral("~~Text"));
    message.OptionInt = GetMethodKindFromName(QStringLiteral("Dialogs"));
    TZxAction caption = Action(ctCallObjectMethod, QStringLiteral("~Form"), QStringLiteral("SetCaption"),
                               QStringLiteral("~Form\r\n~~Text"));
    TZxAction exit = Action(ctCallMethod, {}, QStringLiteral("Exit"));
    exit.OptionInt = -1;
    AddWebButton(*pages[0], QStringLiteral("Button5"), QStringLiteral("Say"), {message, caption});
    AddWebButton(*pages[0], QStringLiteral("Button6"), QStringLiteral("Leave"), {exit});
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    browser.Click(5);
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "<p>From the &lt;catalogue&gt;</p>")) << page;
    EXPECT_TRUE(Has(page, "<title>From the &lt;catalogue&gt;</title>"));
    auto res = browser.Click(6);
    ASSERT_TRUE(res);
    EXPECT_TRUE(Has(browser.Get(res->get_header_value("Location")), "Good bye."));
    EXPECT_EQ(server->SessionCount(), 0u);
}

TEST_F(WebSessionTest, ProjectVariablesAreCopiedPerSession) {
    Serve();
    TBrowser one = Browser(), two = Browser();
    one.Get();
    two.Get();
    one.Click(0);
    one.Get();
    one.Click(1);
    EXPECT_TRUE(Has(one.Get(), ">Flag set<"));
    two.Click(1);
    EXPECT_TRUE(Has(two.Get(), ">First page<"));
}

// The page history: what each step of clicks shows, and whether the session ends.
TEST_F(WebSessionTest, PageHistory) {
    struct Case {
        const char* name;
        std::vector<int> clicks;  // control indexes, one page rendered between clicks
        const char* shows;        // text of the page after the last click; null: the session ended
    };
    const Case cases[] = {
        {"show then close returns", {2, 0}, "First page"},
        {"go to then close ends", {3, 0}, nullptr},
        {"show, close, show again", {2, 0, 2}, "Second page"},
        {"show, close, show, close, show", {2, 0, 2, 0, 2}, "Second page"},
    };
    Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBrowser browser = Browser();
        browser.Get();
        std::string last;
        for (int index : c.clicks) {
            auto res = browser.Click(index);
            ASSERT_TRUE(res);
            last = browser.Get(res->get_header_value("Location"));
        }
        if (c.shows) {
            EXPECT_TRUE(Has(last, c.shows)) << last;
        } else {
            EXPECT_TRUE(Has(last, "Good bye."));
            EXPECT_TRUE(browser.Cookie.empty());
        }
    }
}

TEST_F(WebSessionTest, IdleSessionsEndAfterTheProjectTimeout) {
    Project.WebSessionTimeout = 5;
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    TWebServerSettings settings;
    settings.SessionTimeoutMinutes = 5;
    settings.Clock = [now] { return std::chrono::steady_clock::time_point(std::chrono::minutes(now->load())); };
    Serve(settings);
    TBrowser browser = Browser();
    browser.Get();
    const std::string id = browser.Cookie;
    *now = 4;
    browser.Get();  // a request within the timeout keeps it alive
    *now = 8;
    EXPECT_TRUE(Has(browser.Get(), "First page"));
    EXPECT_EQ(browser.Cookie, id);
    *now = 14;
    EXPECT_TRUE(Has(browser.Get(), "href=\"/start\""));
    EXPECT_EQ(server->SessionCount(), 0u);
}

// A full server makes room by ending its least recently used idle session
// that only looked; one that posted is kept, and the newcomer is told the
// server is busy (refusals, when every session is busy, are in the session
// room's own test).
TEST_F(WebSessionTest, AFullServerEndsItsLeastRecentlyUsedIdleSession) {
    TWebServerSettings settings;
    settings.MaxSessions = 1;
    Serve(settings);
    TBrowser one = Browser(), two = Browser(), three = Browser();
    one.Get();
    EXPECT_TRUE(Has(two.Get(), "First page"));  // one only looked: it makes room
    EXPECT_TRUE(Has(one.Get(), "href=\"/start\""));
    two.Click(0);
    three.Get();
    EXPECT_EQ(three.LastStatus, 503);
    EXPECT_TRUE(three.Cookie.empty());
    EXPECT_TRUE(Has(two.Get(), "First page"));
}

TEST_F(WebSessionTest, BadRequestsChangeNothing) {
    TWebServerSettings settings;
    settings.MaxBodyBytes = 4096;
    Serve(settings);
    TBrowser browser = Browser();
    browser.Get();
    httplib::Client client("127.0.0.1", port);
    httplib::Headers cookie{{"Cookie", browser.CookieHeader()}};
    // a form over the limit applies nothing; the session's page says why
    auto big = client.Post("/", cookie, std::string(10000, 'a'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 303);
    EXPECT_TRUE(Has(browser.Get(), "The form was not sent"));
    auto text = client.Post("/", cookie, "_click=0", "text/plain");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->status, 400);
    for (const char* path : {"/web.zqm", "/../web.zqm", "/%2e%2e/etc/passwd", "/favicon.ico/x"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_TRUE(res->status == 404 || res->status == 400) << path << " " << res->status;
    }
    browser.Click(1);
    EXPECT_TRUE(Has(browser.Get(), ">First page<"));
    EXPECT_EQ(server->SessionCount(), 1u);
}

// A connection to the server on loopback that sends a part of a request and
// then nothing.
class TSlowClient {
public:
    TSlowClient(int port, const std::string& part) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::send(fd_, part.data(), part.size(), MSG_NOSIGNAL) == ssize_t(part.size());
    }
    ~TSlowClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Connected() const { return connected_; }
    // What the server sent until it closed the connection or ended an
    // answer's headers; nullopt when it did neither within the limit.
    std::optional<std::string> Answer(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::string answer;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return answer;  // closed (or reset)
            answer.append(buffer, size_t(n));
            if (answer.find("\r\n\r\n") != std::string::npos) return answer;
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Clients that stop half way through their headers or their body are cut off
// after the read timeout; what they sent runs nothing, and other browsers are
// served meanwhile.
TEST_F(WebSessionTest, SlowClientsAreCutOffAndRunNothing) {
    TWebServerSettings settings;
    settings.ReadTimeout = std::chrono::seconds(1);
    Serve(settings);
    TBrowser browser = Browser();
    browser.Get();
    // Button3 shows Form2, with this rendering's counter
    const std::string click = "_shown=1&_click=2&_rc=" + browser.Counter();
    const std::string post = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + browser.CookieHeader() +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(click.size() + 8) + "\r\n\r\n" + click;
    TSlowClient headers(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    TSlowClient body(port, post);
    ASSERT_TRUE(headers.Connected());
    ASSERT_TRUE(body.Connected());
    TBrowser other = Browser();
    EXPECT_TRUE(Has(other.Get(), ">First page<"));
    for (TSlowClient* slow : {&headers, &body}) {
        const std::optional<std::string> answer = slow->Answer(std::chrono::seconds(5));
        ASSERT_TRUE(answer) << "no answer and the connection still open";
        // nothing, or an error status
        EXPECT_TRUE(answer->empty() || answer->rfind("HTTP/1.1 4", 0) == 0) << *answer;
    }
    EXPECT_TRUE(Has(browser.Get(), ">First page<"));
    EXPECT_EQ(server->SessionCount(), 2u);
}

// The project's connection to an SQLite file, stored as connected, so that
// every session opens a copy of its own.
class WebSessionErrorTest : public WebSessionTest {
protected:
    void SetUp() override {
        WebSessionTest::SetUp();
        database = dir.filePath(QStringLiteral("shop.db"));
        ASSERT_TRUE(QFile(database).open(QIODevice::WriteOnly));
        auto c = std::make_unique<TZxDBConnection>();
        c->DBConnectionName = QStringLiteral("Db");
        c->DBConnectionType = dctAccess;
        c->DBConnectionString = database;
        ASSERT_TRUE(c->DoOpen(0));
        GeneralForm->DBConnections.push_back(std::move(c));
    }
    void TearDown() override {
        server.reset();
        WebSessionTest::TearDown();
        GeneralForm->DBConnections.clear();
    }
    QString database;
};

// A session whose project data cannot be loaded shows only why, whatever is posted.
TEST_F(WebSessionErrorTest, ASessionThatCannotLoadShowsOnlyItsError) {
    Serve();
    const int64_t variables = BodyVariablesPosition, connections = BodyDBConnectionsPosition;
    const int64_t size = QFileInfo(ProjectFileName).size();
    const QString file = ProjectFileName, away = ProjectFileName + QStringLiteral(".away");
    struct Case {
        const char* name;
        std::function<void()> breakIt, mend;
        const char* shows;  // null: the first page
    };
    const Case cases[] = {
        {"nothing wrong", [] {}, [] {}, nullptr},
        {"the project file cannot be opened",
         [&] {
             QFile::rename(file, away);
             OpenRetries().ExeReadAttempts = 2;
             OpenRetries().Sleep = [](int) {};
         },
         [&] {
             QFile::rename(away, file);
             OpenRetries() = TOpenRetries{};
         },
         "Init database connections failed."},
        {"the variables lie outside the file", [&] { BodyVariablesPosition = size; },
         [&] { BodyVariablesPosition = variables; }, "Init database connections failed."},
        {"a connection stored open cannot be opened", [&] { QFile::remove(database); },
         [&] { QFile(database).open(QIODevice::WriteOnly); }, "Failed to open database connections."},
        {"the connections are cut short", [&] { BodyDBConnectionsPosition = size - 2; },
         [&] { BodyDBConnectionsPosition = connections; }, "Failed to load database connections"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        TBrowser browser = Browser();  // a new session
        const std::string first = browser.Get();
        browser.Click(0);
        const std::string after = browser.Get();
        c.mend();
        if (!c.shows) {
            EXPECT_TRUE(Has(first, ">First page<"));
            continue;
        }
        for (const std::string& page : {first, after}) {
            EXPECT_TRUE(Has(page, ">" + std::string(c.shows) + "</span>")) << page;
            EXPECT_FALSE(Has(page, "First page"));
            EXPECT_FALSE(Has(page, "<button"));
        }
    }
}

class WebLoginTest : public WebSessionTest {
protected:
    void SetUp() override {
        WebSessionTest::SetUp();
        Project.UserName = QStringLiteral("admin");
        Project.Password = HashLoginPassword(QStringLiteral("secret"), 1);
        Project.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
        Project.LoginTitle = QStringLiteral("Login:");
        Project.LoginButtonCaption = QStringLiteral("Login");
        Serve();
    }
    httplib::Result Login(TBrowser& b, const char* user, const char* password) {
        return b.Post({{"_login", "ok"}, {"user", user}, {"password", password}});
    }
};

TEST_F(WebLoginTest, TwoWrongTriesThenTheRightOneShowsTheFirstPage) {
    TBrowser browser = Browser();
    EXPECT_TRUE(Has(browser.Get(), ">Login:<"));
    // a click for a page control before login runs nothing (and uses the
    // page's token: the browser follows the redirect to a new page)
    browser.Click(0);
    browser.Get();
    Login(browser, "admin", "Secret");
    EXPECT_TRUE(Has(browser.Get(), "Invalid user name or password."));
    Login(browser, "Admin", "secret");
    EXPECT_TRUE(Has(browser.Get(), "Invalid user name or password."));
    const std::string before = browser.Cookie;
    Login(browser, "admin", "secret");
    EXPECT_NE(browser.Cookie, before);  // a new id after login
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, ">First page<"));
    EXPECT_FALSE(Has(page, "Invalid user name"));
    // Button1's click before the login did not set the flag Button2 reads
    browser.Click(1);
    EXPECT_TRUE(Has(browser.Get(), ">First page<"));
    // the id from before the login is dead
    TBrowser old = Browser();
    old.Cookie = before;
    EXPECT_TRUE(Has(old.Get(), "href=\"/start\""));
}

TEST_F(WebLoginTest, ThreeWrongTriesEndTheSession) {
    TBrowser browser = Browser();
    browser.Get();
    Login(browser, "admin", "x");
    browser.Get();
    Login(browser, "admin", "y");
    browser.Get();
    auto res = Login(browser, "admin", "z");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Location"), "/ended");
    EXPECT_TRUE(Has(browser.Get("/ended"), "Good bye."));
    EXPECT_EQ(server->SessionCount(), 0u);
    // a new browser session starts with three new tries
    TBrowser fresh = Browser();
    fresh.Get();
    Login(fresh, "admin", "x");
    EXPECT_TRUE(Has(fresh.Get(), "Invalid user name or password."));
}

// The session and page form without the server: argument slots and the time budget.
class WebFormTest : public WebSessionTest {};

TEST_F(WebFormTest, MethodArgumentLines) {
    Serve();
    TWebUserSession session;
    TCurrentSessionScope scope(&session);
    int count = -1;
    session.StringToMethodVariables(session.WebForm.get(), QStringLiteral("~~Flag\r\nplain"), count, false, nullptr, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(session.MethodVariables[0], session.GetGlobalVariable(QStringLiteral("~~Flag")));
    EXPECT_EQ(session.MethodVariables[1]->StringValue, QStringLiteral("plain"));
    // no lines: no slots kept from the call before
    session.StringToMethodVariables(session.WebForm.get(), QString(), count, false, nullptr, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(session.MethodVariables.empty());
    // an object method always has its receiver slot
    session.StringToMethodVariables(session.WebForm.get(), QString(), count, true, nullptr, nullptr);
    EXPECT_EQ(count, 1);
    // more than 100 lines: no arguments; exactly 100: all of them
    QStringList lines;
    for (int i = 0; i < 100; ++i) lines << QString::number(i);
    session.StringToMethodVariables(session.WebForm.get(), lines.join(QStringLiteral("\r\n")), count, false, nullptr, nullptr);
    EXPECT_EQ(count, 100);
    lines << QStringLiteral("100");
    session.StringToMethodVariables(session.WebForm.get(), lines.join(QStringLiteral("\r\n")), count, false, nullptr, nullptr);
    EXPECT_EQ(count, 0);
}

// Argument texts as the editors store them: every line ends with CR LF, the
// last one too. The web reads as many arguments as the desktop.
TEST_F(WebFormTest, StoredArgumentTextsGiveTheDesktopsArguments) {
    Serve();
    TWebUserSession session;
    TCurrentSessionScope scope(&session);
    int count = -1;
    session.StringToMethodVariables(session.WebForm.get(), JoinStoredLines({QStringLiteral("Image1"), QStringLiteral("10"),
                                                                            QStringLiteral("20")}),
                                    count, true, nullptr, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(session.MethodVariables[1]->StringValue, QStringLiteral("10"));
    EXPECT_EQ(session.MethodVariables[2]->StringValue, QStringLiteral("20"));
    QStringList lines;
    for (int i = 0; i < 101; ++i) lines << QString::number(i);
    for (const int n : {1, 99, 100, 101}) {
        SCOPED_TRACE(n);
        const QString text = JoinStoredLines(lines.mid(0, n));
        session.StringToMethodVariables(session.WebForm.get(), text, count, false, nullptr, nullptr);
        EXPECT_EQ(count, MethodArgumentLines(text).size());
        EXPECT_EQ(count, n > 100 ? 0 : n);
    }
}

// "~" leaves an argument out on the web as on the desktop: it is never
// looked up as a variable's name.
TEST_F(WebFormTest, TheOmittedArgumentMarkIsNeverLookedUp) {
    Serve();
    TWebUserSession session;
    TCurrentSessionScope scope(&session);
    for (const TAppScriptType syntax : {apstNone, apstScript}) {
        SCOPED_TRACE(int(syntax));
        Project.AppScriptType = syntax;
        TVariable locals(QString(), vtArray);
        auto unnamed = NewVariable(syntax == apstScript ? QStringLiteral("~") : QString(), vtInteger);
        locals.ArrayValue = {unnamed};
        ASSERT_EQ(FindLocalVariable(&locals, QStringLiteral("~")), unnamed);
        int count = -1;
        session.StringToMethodVariables(session.WebForm.get(), JoinStoredLines({QStringLiteral("~"), QStringLiteral("5")}),
                                        count, false, nullptr, &locals);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(session.MethodVariables[0]->VarType, vtRaw);
        EXPECT_EQ(session.MethodVariables[0]->StringValue, QStringLiteral("~"));
        EXPECT_EQ(session.MethodVariables[1]->StringValue, QStringLiteral("5"));
    }
}

// A list that makes a text in a loop (here doubling it) is stopped once
// the session holds more than the server may hold, before the loop has made
// much more, and the page says the server is busy; wherever the list keeps
// what it makes (a project variable, its own local text or array, a custom
// method's local of the page or the project, which live as long as the page
// or the session), it is looked at while the list runs and counted after it.
TEST_F(WebFormTest, AListMakingTextsInALoopStopsAtTheBound) {
    TPageFormBase& a = *pages[0];
    // a list doubling the text v in a loop of ~~N rounds
    const auto doubling = [](const QString& v) {
        TZxAction loop = Command(ctLoop, QStringLiteral("~~N"));
        loop.Actions1 = List({Action(ctAdd, v, v, v)});
        return List({Action(ctAssign, v, QString(64, u'x')), loop});
    };
    const auto withLocal = [](TZxActions list, PVariable local) {
        list.Variables.ArrayValue = {std::move(local)};
        return list;
    };
    const auto method = [](const char* name, TZxActions list) {
        list.StringParam = QString::fromLatin1(name);
        return list;
    };
    AddWebButton(a, QStringLiteral("Button5"), QStringLiteral("Grow"), {}).OnClickActions = doubling(QStringLiteral("~~All"));
    AddWebButton(a, QStringLiteral("Button6"), QStringLiteral("Local"), {}).OnClickActions =
        withLocal(doubling(QStringLiteral("~Own")), NewVariable(QStringLiteral("Own"), vtString));
    AddWebButton(a, QStringLiteral("Button7"), QStringLiteral("Page method"),
                 {Action(ctCallCustomMethod, QStringLiteral("PageGrow"))});
    AddWebButton(a, QStringLiteral("Button8"), QStringLiteral("Project method"),
                 {Action(ctCallCustomMethod, QStringLiteral("ProjectGrow"))});
    // an array of 1, 2, 4 ... elements, set anew each round
    TZxAction grow = Command(ctLoop, QStringLiteral("~~N"));
    grow.Actions1 = List({Action(ctArraySetCount, QStringLiteral("~Arr"), QStringLiteral("~Count")),
                          Action(ctAdd, QStringLiteral("~Count"), QStringLiteral("~Count"), QStringLiteral("~Count"))});
    auto count = NewVariable(QStringLiteral("Count"), vtInteger);
    count->IntValue = 1;
    TZxActions arrays = List({grow});
    arrays.Variables.ArrayValue = {NewVariable(QStringLiteral("Arr"), vtArray), count};
    AddWebButton(a, QStringLiteral("Button9"), QStringLiteral("Array"), {}).OnClickActions = arrays;
    a.CustomMethods.ActionsGroup = {
        method("PageGrow", withLocal(doubling(QStringLiteral("~Own")), NewVariable(QStringLiteral("Own"), vtString)))};
    Project.CustomMethods.ActionsGroup = {
        method("ProjectGrow", withLocal(doubling(QStringLiteral("~Own")), NewVariable(QStringLiteral("Own"), vtString)))};
    Project.Variables.push_back(NewVariable(QStringLiteral("N"), vtInteger));
    Project.Variables.push_back(NewVariable(QStringLiteral("All"), vtString));
    Serve();
    const size_t bound = 1'000'000;
    // where each button keeps what it made: its text, or its array's elements
    const auto local = [](const TZxActions& list) { return list.Variables.ArrayValue.front(); };
    const struct {
        const char* name;
        int button;
        std::function<PVariable(TWebUserSession&)> kept;
    } places[] = {
        {"project variable", 5, [](TWebUserSession& s) { return s.GetGlobalVariable(QStringLiteral("~~All")); }},
        {"list's local", 6, [&](TWebUserSession& s) { return local(*s.WebForm->Twins[6]->ZxObject->OnClickActions); }},
        {"page method's local", 7, [&](TWebUserSession& s) { return local(s.WebForm->CustomMethods.ActionsGroup.front()); }},
        {"project method's local", 8, [&](TWebUserSession& s) { return local(s.CustomMethods.ActionsGroup.front()); }},
        {"list's local array", 9, [&](TWebUserSession& s) { return local(*s.WebForm->Twins[9]->ZxObject->OnClickActions); }},
    };
    // without a bound the loop runs to its end and what it made is counted
    // after it; with one it stops within a few doublings past it (64 << 19
    // characters, or 1 << 18 elements, had it run on)
    const struct {
        int doublings;
        bool bounded;
        qsizetype most;
    } cases[] = {{14, false, 64 << 14}, {19, true, 64 << 17}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        const bool array = place.button == 9;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.doublings);
            TWebUserSession session;
            TCurrentSessionScope scope(&session);
            session.GetGlobalVariable(QStringLiteral("~~N"))->IntValue = c.doublings;
            const size_t loaded = SessionHeldBeyondLoaded(session, 0);
            int looks = 0;
            if (c.bounded)
                session.WebForm->HoldsWithinBound = [&] {
                    ++looks;
                    return SessionHeldBeyondLoaded(session, 0) - loaded <= bound;
                };
            session.WebForm->WebObjectClick(place.button);
            const PVariable kept = place.kept(session);
            ASSERT_TRUE(kept);
            const qsizetype made = array ? qsizetype(kept->ArrayValue.size()) : kept->StringValue.size();
            // an element holds at least its record
            const size_t madeBytes = array ? size_t(made) * sizeof(TVariable) : size_t(made) * sizeof(QChar);
            if (!c.bounded) {
                EXPECT_EQ(made, array ? qsizetype(1) << (c.doublings - 1) : c.most);
                EXPECT_TRUE(session.PendingMessages.isEmpty());
                EXPECT_GE(SessionHeldBeyondLoaded(session, 0) - loaded, madeBytes);
                continue;
            }
            EXPECT_GT(looks, 0);
            EXPECT_GT(madeBytes, bound / 2);
            EXPECT_LE(made, array ? qsizetype(1) << 16 : c.most);
            EXPECT_EQ(session.PendingMessages, QStringList{QStringLiteral("The action was stopped: the server is busy.")});
        }
    }
}

// An action that can make much at once (a long array, texts joined, a text
// whose occurrences are replaced by longer ones) asks for what it is about to
// make before it makes any of it: refused, it makes nothing, the list stops
// there and the page says the server is busy; given, or without a bound, it
// makes all of it. Something small is not asked for.
TEST_F(WebFormTest, AnActionThatMakesMuchAsksTheBoundBeforeItMakesIt) {
    TPageFormBase& a = *pages[0];
    const qsizetype chars = 100'000;
    const int32_t elements = 100'000;
    for (const char* name : {"A", "B", "Short", "Joined"}) Project.Variables.push_back(NewVariable(QString::fromLatin1(name), vtString));
    Project.Variables.push_back(NewVariable(QStringLiteral("Arr"), vtArray));
    Project.Variables.push_back(NewVariable(QStringLiteral("After"), vtString));
    // each button makes one thing, then notes that its list ran on
    const TZxAction after = Action(ctAssign, QStringLiteral("~~After"), QStringLiteral("ran"));
    TZxAction replace = Action(ctCallMethod, {}, QStringLiteral("Replace"),
                               JoinStoredLines({QStringLiteral("~~A"), QStringLiteral("x"), QStringLiteral("yyyy"),
                                                QStringLiteral("True")}));
    replace.OptionInt = GetMethodKindFromName(QStringLiteral("String"));
    AddWebButton(a, QStringLiteral("Button5"), QStringLiteral("Array"),
                 {Action(ctArraySetCount, QStringLiteral("~~Arr"), QString::number(elements)), after});
    AddWebButton(a, QStringLiteral("Button6"), QStringLiteral("Join"),
                 {Action(ctAdd, QStringLiteral("~~Joined"), QStringLiteral("~~A"), QStringLiteral("~~B")), after});
    AddWebButton(a, QStringLiteral("Button7"), QStringLiteral("Append"),
                 {Action(ctAdd, QStringLiteral("~~A"), QStringLiteral("~~A"), QStringLiteral("~~B")), after});
    AddWebButton(a, QStringLiteral("Button8"), QStringLiteral("Replace"), {replace, after});
    AddWebButton(a, QStringLiteral("Button9"), QStringLiteral("Small"),
                 {Action(ctAdd, QStringLiteral("~~Joined"), QStringLiteral("~~Short"), QStringLiteral("~~Short")), after});
    // a local array of the list itself
    TZxActions local = List({Action(ctArraySetCount, QStringLiteral("~Own"), QString::number(elements)), after});
    local.Variables.ArrayValue = {NewVariable(QStringLiteral("Own"), vtArray)};
    AddWebButton(a, QStringLiteral("Button10"), QStringLiteral("Local"), {}).OnClickActions = local;
    Serve();
    // what each button made, and the least it is about to make
    const auto project = [](TWebUserSession& s, const char* name) {
        return s.GetGlobalVariable(QStringLiteral("~~") + QString::fromLatin1(name));
    };
    const struct {
        const char* what;
        int button;
        std::function<qsizetype(TWebUserSession&)> made;
        qsizetype whole;   // made, when it ran
        size_t asks;       // bytes it asks for at least (0: not asked)
    } makes[] = {
        {"array", 5, [&](TWebUserSession& s) { return qsizetype(project(s, "Arr")->ArrayValue.size()); }, elements,
         size_t(elements) * sizeof(TVariable)},
        {"local array", 10,
         [](TWebUserSession& s) {
             return qsizetype(s.WebForm->Twins[10]->ZxObject->OnClickActions->Variables.ArrayValue.front()->ArrayValue.size());
         },
         elements, size_t(elements) * sizeof(TVariable)},
        {"joined", 6, [&](TWebUserSession& s) { return project(s, "Joined")->StringValue.size(); }, 2 * chars,
         size_t(2 * chars) * sizeof(QChar)},
        {"appended", 7, [&](TWebUserSession& s) { return project(s, "A")->StringValue.size(); }, 2 * chars,
         size_t(chars) * sizeof(QChar)},
        {"replaced", 8, [&](TWebUserSession& s) { return project(s, "A")->StringValue.size(); }, 4 * chars,
         size_t(4 * chars) * sizeof(QChar)},
        {"small", 9, [&](TWebUserSession& s) { return project(s, "Joined")->StringValue.size(); }, 20, 0},
    };
    const size_t bound = 64 * 1024;
    for (const auto& m : makes) {
        SCOPED_TRACE(m.what);
        for (const bool bounded : {false, true}) {
            SCOPED_TRACE(bounded ? "bounded" : "no bound");
            TWebUserSession session;
            TCurrentSessionScope scope(&session);
            project(session, "A")->StringValue = QString(chars, u'x');
            project(session, "B")->StringValue = QString(chars, u'b');
            project(session, "Short")->StringValue = QString(10, u's');
            const qsizetype before = m.made(session);
            std::vector<size_t> asked;
            if (bounded) {
                session.WebForm->HoldsWithinBound = [] { return true; };
                session.WebForm->MayHoldMore = [&](size_t more) {
                    asked.push_back(more);
                    return more <= bound;
                };
            }
            session.WebForm->WebObjectClick(m.button);
            const bool refused = bounded && m.asks > 0;
            EXPECT_EQ(m.made(session), refused ? before : m.whole);
            EXPECT_EQ(project(session, "After")->StringValue, refused ? QString() : QStringLiteral("ran"));
            if (refused) {
                EXPECT_EQ(asked.size(), 1u);
                if (!asked.empty()) EXPECT_GE(asked.front(), m.asks);
                EXPECT_EQ(session.PendingMessages,
                          QStringList{QStringLiteral("The action was stopped: the server is busy.")});
            } else {
                EXPECT_TRUE(asked.empty());
                EXPECT_TRUE(session.PendingMessages.isEmpty());
            }
        }
    }
}

// What the argument slots of a method call hold counts in what the session
// holds while they hold it: a page's variable passed to a method and kept
// alive by the slots after the page was left, or a long constant argument;
// the next call's arguments take their place.
TEST_F(WebFormTest, TheArgumentSlotsOfAMethodCallCountInWhatTheSessionHolds) {
    TPageFormBase& a = *pages[0];
    const qsizetype chars = 100'000;
    a.Variables = {NewVariable(QStringLiteral("Big"), vtString)};
    Project.Variables.push_back(NewVariable(QStringLiteral("N"), vtInteger));
    const auto length = [](const QString& of) {
        TZxAction call = Action(ctCallMethod, {}, QStringLiteral("Length"), JoinStoredLines({QStringLiteral("~~N"), of}));
        call.OptionInt = GetMethodKindFromName(QStringLiteral("String"));
        return call;
    };
    AddWebButton(a, QStringLiteral("Button5"), QStringLiteral("Page variable"),
                 {length(QStringLiteral("~Big")), Command(ctGoToPage, QStringLiteral("Form2"))});
    AddWebButton(a, QStringLiteral("Button6"), QStringLiteral("Constant"), {length(QString(chars, u'c'))});
    AddWebButton(a, QStringLiteral("Button7"), QStringLiteral("Small"), {length(QStringLiteral("s"))});
    Serve();
    for (const int button : {5, 6}) {
        SCOPED_TRACE(button);
        TWebUserSession session;
        TCurrentSessionScope scope(&session);
        const size_t loaded = SessionHeldBeyondLoaded(session, 0);
        if (button == 5) session.WebForm->GetVariable(QStringLiteral("~Big"))->StringValue = QString(chars, u'b');
        session.WebForm->WebObjectClick(button);
        EXPECT_EQ(session.GetGlobalVariable(QStringLiteral("~~N"))->IntValue, chars);
        EXPECT_GE(SessionHeldBeyondLoaded(session, 0), loaded + size_t(chars) * sizeof(QChar));
        // a later call's arguments take the slots
        if (button == 5) session.WebForm->ShowWebPage(0, false);
        session.WebForm->WebObjectClick(7);
        EXPECT_EQ(session.GetGlobalVariable(QStringLiteral("~~N"))->IntValue, 1);
        EXPECT_LT(SessionHeldBeyondLoaded(session, 0), loaded + size_t(chars));
    }
}

TEST_F(WebFormTest, EndlessWhileStopsAtTheTimeBudget) {
    TPageFormBase& a = *pages[0];
    TZxAction loop = Command(ctWhileDo, QStringLiteral("~~Flag"));
    loop.Actions1 = List({Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
    AddWebButton(a, QStringLiteral("Button5"), QStringLiteral("Spin"),
                 {Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True")), loop});
    Serve();
    TWebUserSession session;
    TCurrentSessionScope scope(&session);
    session.WebForm->RunBudget = std::chrono::milliseconds(50);
    session.WebForm->WebObjectClick(5);
    EXPECT_EQ(session.PendingMessages, QStringList{QStringLiteral("The action was stopped: it ran for longer than 1 second.")});
}

}  // namespace
