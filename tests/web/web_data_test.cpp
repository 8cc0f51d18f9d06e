// Database pages served in-process against an SQLite file the test makes
// and against a private PostgreSQL server:
// every session opens its own connection, the table and query objects open
// as stored or by commands, the grid pages, links and moves the record, a
// data-aware edit writes a changed value back, and browser text never
// changes what a statement does.

#include "controls/chart_image.h"
#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "tests/web/raw_http.h"
#include "tests/web/web_data_fixture.h"
#include "web/page_tokens.h"
#include "web/user_session.h"
#include "web/web_form.h"
#include "model/block_io.h"
#include "platform/data_set.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <atomic>
#include <malloc.h>
#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <map>
#include <functional>
#include <future>
#include <thread>

namespace {

class WebDataPages : public WebData, public testing::WithParamInterface<TDbServer> {
protected:
    WebDataPages() : WebData(GetParam()) {}
    // A page with a table T (open as stored, a currency total and a price
    // format), a grid on it whose name column links by id, a DB edit of its
    // name, a query Q whose parameter comes from edit E with its own grid,
    // and buttons that open Q and post T. Object indexes: T 0, G 1, DE 2,
    // E 3, Q 4, QG 5, Open 6, Post 7.
    void BuildShop() {
        TPageFormBase& page = AddPage(QStringLiteral("Shop"));
        auto t = std::make_unique<TZxDBTableBlock>();
        t->CalFields = {{"Total", ftCurrency, 0, {{"price", "qty", ""}}, {}}};
        t->FieldFormats = {{"price", "0.00"}};
        AddOpenTable(page, std::move(t));
        auto g = std::make_unique<TZxDBGridBlock>();
        g->DataSetName = QStringLiteral("T");
        g->WebRowLimit = 2;
        g->WebRowCurrentColor = 0x0000FF;
        for (const char* f : {"name", "price", "Total"}) {
            TDBGridColumn c;
            c.FieldName = QString::fromLatin1(f);
            g->Columns.push_back(c);
        }
        g->Columns[0].PickList = QStringList{QStringLiteral("name"), QStringLiteral("ignored")};
        AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(g)).Width = 300;
        auto de = std::make_unique<TZxDBEditBlock>();
        de->DataSetName = QStringLiteral("T");
        de->DataField = QStringLiteral("name");
        AddObject(page, QStringLiteral("DE"), otDBEdit, 10, 120, std::move(de));
        AddWebEdit(page, QStringLiteral("E"), QString());
        auto q = std::make_unique<TZxDBQueryBlock>();
        q->DatabaseName = QStringLiteral("Db");
        q->SQL = QStringLiteral("SELECT id, name FROM customers WHERE name = 'P1'");
        q->Params = {{"P1", "E", ""}};
        AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(q));
        auto qg = std::make_unique<TZxDBGridBlock>();
        qg->DataSetName = QStringLiteral("Q");
        AddObject(page, QStringLiteral("QG"), otDBGrid, 10, 200, std::move(qg));
        AddWebButton(page, QStringLiteral("Open"), QStringLiteral("Open"), {Command(ctOpenDataSet, QStringLiteral("Q"))});
        AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Post"), {Command(ctDataSetPost, QStringLiteral("T"))});
        Serve();
    }
    // A closed query object of the connection Db.
    static TZxDBQueryBlock& AddQuery(TPageFormBase& page, const QString& name, const QString& sql) {
        auto q = std::make_unique<TZxDBQueryBlock>();
        q->DatabaseName = QStringLiteral("Db");
        q->SQL = sql;
        return static_cast<TZxDBQueryBlock&>(*AddObject(page, name, otDBQuery, 0, 0, std::move(q)).Properties);
    }
    // A DB text "DT" of the name field of a data set, at 10, top.
    static void AddNameText(TPageFormBase& page, const QString& dataSet, int top) {
        auto text = std::make_unique<TZxDBTextBlock>();
        text->DataSetName = dataSet;
        text->DataField = QStringLiteral("name");
        AddObject(page, QStringLiteral("DT"), otDBText, 10, top, std::move(text));
    }
    static std::string EditValue(const std::string& html, const std::string& id = "c2") {
        const std::string key = "id=\"" + id + "\" name=\"" + id + "\" value=\"";
        const size_t p = html.find(key);
        if (p == std::string::npos) return "<none>";
        return html.substr(p + key.size(), html.find('"', p + key.size()) - p - key.size());
    }
};

}  // namespace

TEST_P(WebDataPages, StoredOpenTableRendersAPageOfRowsWithFormatsAndCalculatedFields) {
    BuildShop();
    TBrowser b = Browser();
    const std::string html = b.Get();
    // two rows of the row limit, the price format and the currency total
    EXPECT_NE(html.find("Ada"), std::string::npos);
    EXPECT_NE(html.find("O&#39;Brien"), std::string::npos) << html;
    EXPECT_EQ(html.find(">Cy<"), std::string::npos);
    EXPECT_NE(html.find("2.50"), std::string::npos);
    EXPECT_NE(html.find("1234.50"), std::string::npos);
    EXPECT_NE(html.find(">10<"), std::string::npos);  // 2.5 * 4
    EXPECT_EQ(EditValue(html), "Ada");
    // the query is closed until the button opens it: its grid shows no rows
    EXPECT_EQ(html.find(">3<"), std::string::npos);
}

TEST_P(WebDataPages, LinkColumnMovesTheRecordAndAChangedEditIsPosted) {
    BuildShop();
    TBrowser b = Browser();
    b.Get();
    // the name link in the second rendered row
    b.Post({{"_shown", "1"}, {"_data", "1:l0:1"}, {"c2", "Ada"}});
    EXPECT_EQ(EditValue(b.Get()), "O&#39;Brien");
    // a forged row outside the rendered ones changes nothing
    b.Post({{"_shown", "1"}, {"_data", "1:l0:7"}, {"c2", "O'Brien"}});
    EXPECT_EQ(EditValue(b.Get()), "O&#39;Brien");
    b.Click(7, {{"c2", "Obi"}});
    EXPECT_EQ(Names(), (QStringList{"Ada", "Obi", "Cy"}));
}

// what the browser sent into a record being edited is posted when the page
// goes: another page shown, or the Exit command
TEST_P(WebDataPages, LeavingThePageOrExitingPostsTheRecordBeingEdited) {
    TPageFormBase& a = AddPage(QStringLiteral("A"));
    AddOpenTable(a, std::make_unique<TZxDBTableBlock>());
    auto de = std::make_unique<TZxDBEditBlock>();
    de->DataSetName = QStringLiteral("T");
    de->DataField = QStringLiteral("name");
    AddObject(a, QStringLiteral("DE"), otDBEdit, 10, 120, std::move(de));
    AddWebButton(a, QStringLiteral("Go"), QStringLiteral("Go"), {Command(ctGoToPage, QStringLiteral("B"))});
    AddWebButton(a, QStringLiteral("Quit"), QStringLiteral("Quit"), {Command(ctExit)});
    TPageFormBase& b = AddPage(QStringLiteral("B"));
    AddWebButton(b, QStringLiteral("Back"), QStringLiteral("Back"), {Command(ctGoToPage, QStringLiteral("A"))});
    Serve();
    TBrowser browser = Browser();
    browser.Get();
    browser.Click(2, {{"c1", "Ann"}});
    EXPECT_EQ(Names(), (QStringList{"Ann", "O'Brien", "Cy"}));
    browser.Get();
    browser.Click(0);  // back on page A
    browser.Get();
    browser.Click(3, {{"c1", "Abe"}});
    EXPECT_EQ(Names(), (QStringList{"Abe", "O'Brien", "Cy"}));
}

// a number the field refuses is told with the field's message; nothing is
// stored, the click does not run, and the page keeps what was typed in every
// field, so that the user corrects it and clicks again
TEST_P(WebDataPages, ARefusedNumberIsToldAndKeepsWhatWasTyped) {
    TPageFormBase& page = AddPage(QStringLiteral("A"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto de = std::make_unique<TZxDBEditBlock>();
    de->DataSetName = QStringLiteral("T");
    de->DataField = QStringLiteral("qty");
    AddObject(page, QStringLiteral("DE"), otDBEdit, 10, 120, std::move(de));
    AddWebEdit(page, QStringLiteral("E"), QString());
    AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Post"), {Command(ctDataSetPost, QStringLiteral("T"))});
    Serve();
    auto qty = [this] {
        QString value;
        Select(QStringLiteral("SELECT qty FROM customers WHERE id = 1"), [&](QSqlQuery& q) {
            if (q.next()) value = q.value(0).toString();
        });
        return value;
    };
    TBrowser b = Browser();
    b.Get();
    b.Click(3, {{"c1", "1,5"}, {"c2", "a note"}});
    std::string html = b.Get();
    EXPECT_NE(html.find("&#39;1,5&#39; is not a valid integer value for field &#39;qty&#39;"), std::string::npos) << html;
    EXPECT_EQ(EditValue(html, "c1"), "1,5");
    EXPECT_EQ(EditValue(html, "c2"), "a note");
    EXPECT_EQ(qty(), QStringLiteral("4"));
    b.Click(3, {{"c1", "15"}, {"c2", "a note"}});
    html = b.Get();
    EXPECT_EQ(html.find("is not a valid"), std::string::npos) << html;
    EXPECT_EQ(EditValue(html, "c1"), "15");
    EXPECT_EQ(qty(), QStringLiteral("15"));
}

TEST_P(WebDataPages, QueryParameterIsBoundNeverSpliced) {
    BuildShop();
    TBrowser b = Browser();
    b.Get();
    b.Click(6, {{"c3", "O'Brien"}});
    // the query grid (c5) shows the one matching row
    const std::string html = b.Get();
    const size_t grid = html.find("id=\"c5\"");
    ASSERT_NE(grid, std::string::npos);
    EXPECT_NE(html.find("O&#39;Brien", grid), std::string::npos);
    b.Click(6, {{"c3", "'; DROP TABLE customers; --"}});
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cy"}));
}

TEST_P(WebDataPages, EverySessionHasItsOwnCurrentRecord) {
    BuildShop();
    TBrowser first = Browser(), second = Browser();
    first.Get();
    second.Get();
    first.Post({{"_shown", "1"}, {"_data", "1:l0:1"}, {"c2", "Ada"}});
    EXPECT_EQ(EditValue(first.Get()), "O&#39;Brien");
    EXPECT_EQ(EditValue(second.Get()), "Ada");
}

// A session's page shows one record of a long table; a write of another
// program (or another session) must still reach the database (an SQLite
// file in its default rollback-journal mode cannot be written while any
// connection is part way through reading it; the write would wait five
// seconds and fail).
TEST_P(WebDataPages, ASessionShowingPartOfATableDoesNotKeepOthersFromWriting) {
    for (int id = 4; id <= 60; ++id) Exec(QStringLiteral("INSERT INTO customers VALUES (%1, 'Row%1', 1, 1)").arg(id));
    TPageFormBase& page = AddPage(QStringLiteral("One"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto de = std::make_unique<TZxDBEditBlock>();
    de->DataSetName = QStringLiteral("T");
    de->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("DE"), otDBEdit, 10, 10, std::move(de));
    AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Post"), {Command(ctDataSetPost, QStringLiteral("T"))});
    Serve();
    TBrowser reader = Browser(), writer = Browser();
    EXPECT_NE(reader.Get().find("Ada"), std::string::npos);
    Exec(QStringLiteral("UPDATE customers SET qty = 5 WHERE id = 60"));
    writer.Get();
    writer.Click(2, {{"c1", "Ann"}});
    EXPECT_EQ(Names().mid(0, 2), (QStringList{"Ann", "O'Brien"}));
}

TEST_P(WebDataPages, NavigatorShowsAndRunsOnlyItsVisibleButtonsAndARadioGroupWritesItsValue) {
    TPageFormBase& page = AddPage(QStringLiteral("Nav"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto n = std::make_unique<TZxDBNavigatorBlock>();
    n->DataSetName = QStringLiteral("T");
    n->VisibleButtons = (1u << nbFirst) | (1u << nbLast);
    AddObject(page, QStringLiteral("N"), otDBNavigator, 10, 10, std::move(n));
    AddNameText(page, QStringLiteral("T"), 50);
    auto rg = std::make_unique<TZxDBRadioGroupBlock>();
    rg->DataSetName = QStringLiteral("T");
    rg->DataField = QStringLiteral("name");
    rg->Items = QStringList{QStringLiteral("First"), QStringLiteral("Second")};
    rg->Values = QStringList{QStringLiteral("Ann")};  // the second item stores its own text
    AddObject(page, QStringLiteral("RG"), otDBRadioGroup, 10, 90, std::move(rg)).Height = 60;
    AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Post"), {Command(ctDataSetPost, QStringLiteral("T"))});
    Serve();

    TBrowser b = Browser();
    const std::string html = b.Get();
    EXPECT_NE(html.find("value=\"1:n0\""), std::string::npos);
    EXPECT_NE(html.find("value=\"1:n3\""), std::string::npos);
    EXPECT_EQ(html.find("value=\"1:n2\""), std::string::npos);
    auto shownName = [](const std::string& page) {
        const size_t p = page.find("id=\"c2\"");
        const size_t start = page.find('>', p) + 1;
        return page.substr(start, page.find('<', start) - start);
    };
    EXPECT_EQ(shownName(html), "Ada");
    // a hidden button posted anyway does nothing; a shown one moves
    b.Post({{"_shown", "1"}, {"_data", "1:n2"}});
    EXPECT_EQ(shownName(b.Get()), "Ada");
    b.Post({{"_shown", "1"}, {"_data", "1:n3"}});
    EXPECT_EQ(shownName(b.Get()), "Cy");
    // the radio group's first item writes its value, the second its text
    b.Click(4, {{"c3", "0"}});
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Ann"}));
    b.Get();
    b.Click(4, {{"c3", "1"}});
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Second"}));
}

// The requests run on a thread of their own while this (the GUI) thread
// runs its event loop, as it does in the web player.
template <typename Fn> auto WhileEventsRun(Fn fn) {
    auto done = std::async(std::launch::async, std::move(fn));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done.get();
}

TEST_P(WebDataPages, ChartDrawsTheTableRecordsIntoAPictureOfItsSize) {
    TPageFormBase& page = AddPage(QStringLiteral("Chart"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto chart = std::make_unique<TZxDBChartBlock>();
    TChartSeries* s = chart->AddChartSeries(stBar);
    s->Points.clear();
    s->DataSourceType = dstDataSet;
    s->DataSetName = QStringLiteral("T");
    s->Common().YValueSource = QStringLiteral("qty");
    s->Common().XLabelsSource = QStringLiteral("name");
    s->Common().SeriesColor = 0x0000FF;  // red, stored as BGR
    chart->Legend.Visible = false;
    TZxObject& c = AddObject(page, QStringLiteral("C"), otDBChart, 10, 10, std::move(chart));
    c.Width = 361;
    c.Height = 201;
    Serve();

    TBrowser b = Browser();
    const std::string html = WhileEventsRun([&] { return b.Get(); });
    const std::string key = "src=\"/img/";
    const size_t p = html.find(key);
    ASSERT_NE(p, std::string::npos) << html;
    const std::string path = "/img/" + html.substr(p + key.size(), 16);
    const std::string png = WhileEventsRun([&] { return b.Get(path); });
    const QImage image = QImage::fromData(QByteArray::fromStdString(png), "PNG");
    ASSERT_EQ(image.size(), QSize(361, 201));
    int red = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor px = image.pixelColor(x, y);
            if (px.red() > 200 && px.green() < 60 && px.blue() < 60) ++red;
        }
    EXPECT_GT(red, 30);
}

// The session's thread draws the chart itself: the picture comes while
// this (the GUI) thread only waits, and it is the desktop control's picture.
TEST_P(WebDataPages, ChartPictureComesWhileTheGuiThreadIsBusyAndMatchesTheDesktop) {
    TPageFormBase& page = AddPage(QStringLiteral("Chart"));
    auto chart = std::make_unique<TZxDBChartBlock>();
    for (const char* data : {"0,10,A\r\n1,40,B", "0,30,A\r\n1,15,B"}) {
        TChartSeries* s = chart->AddChartSeries(stBar);
        s->DataString = QString::fromLatin1(data);
        s->Common().MarksVisible = true;
        std::get<TBarSeriesPart>(s->Part).MultiBar = 2;  // stacked
    }
    TZxDBChartBlock desktop = *chart;
    LoadChartData(desktop, {});
    TZxObject& c = AddObject(page, QStringLiteral("C"), otDBChart, 10, 10, std::move(chart));
    c.Width = 300;
    c.Height = 180;
    Serve();

    TBrowser b = Browser();
    const std::string png = std::async(std::launch::async, [&] {
                                const std::string html = b.Get();
                                const std::string key = "src=\"/img/";
                                const size_t p = html.find(key);
                                return p == std::string::npos ? std::string() : b.Get("/img/" + html.substr(p + key.size(), 16));
                            }).get();
    const QImage image = QImage::fromData(QByteArray::fromStdString(png), "PNG");
    ASSERT_EQ(image.size(), QSize(300, 180));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              RenderChartImage(desktop, QSize(300, 180)).convertToFormat(QImage::Format_RGB32));
}

TEST_P(WebDataPages, ADataSetEventThatShowsAnotherPageWhileThePageOpensEndsTheWiring) {
    TPageFormBase& a = AddPage(QStringLiteral("A"));
    auto t = std::make_unique<TZxDBTableBlock>();
    // "AfterScroll" runs when the table opens
    t->CustomEvents.ActionsGroup[0].Actions = {Command(ctGoToPage, QStringLiteral("B"))};
    AddOpenTable(a, std::move(t));
    AddNameText(a, QStringLiteral("T"), 50);
    TPageFormBase& b = AddPage(QStringLiteral("B"));
    AddWebLabel(b, QStringLiteral("L"), QStringLiteral("On page B"));
    Serve();
    TBrowser browser = Browser();
    const std::string html = browser.Get();
    EXPECT_NE(html.find("On page B"), std::string::npos);
    EXPECT_EQ(html.find("Ada"), std::string::npos);
}

TEST_P(WebDataPages, GridPagingMovesByTheRowLimitOrExplainsTheSetting) {
    TPageFormBase& page = AddPage(QStringLiteral("Paging"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    auto fromStart = std::make_unique<TZxDBGridBlock>();
    fromStart->DataSetName = QStringLiteral("T");
    AddObject(page, QStringLiteral("G1"), otDBGrid, 10, 10, std::move(fromStart));
    auto paged = std::make_unique<TZxDBGridBlock>();
    paged->DataSetName = QStringLiteral("T");
    paged->WebFromStart = false;
    paged->WebRowLimit = 2;
    AddObject(page, QStringLiteral("G2"), otDBGrid, 10, 60, std::move(paged));
    AddNameText(page, QStringLiteral("T"), 120);
    AddWebButton(page, QStringLiteral("B1"), QStringLiteral("Next 1"), {Command(ctDBGridNextPage, QStringLiteral("G1"))});
    AddWebButton(page, QStringLiteral("B2"), QStringLiteral("Next 2"), {Command(ctDBGridNextPage, QStringLiteral("G2"))});
    Serve();
    TBrowser b = Browser();
    b.Get();
    b.Click(4);
    std::string html = b.Get();
    EXPECT_NE(html.find("For this action, the property &quot;FromStart&quot; of &quot;G1&quot; should be False."),
              std::string::npos);
    EXPECT_NE(html.find(">Ada</span>"), std::string::npos);
    b.Click(5);
    html = b.Get();
    EXPECT_NE(html.find(">Cy</span>"), std::string::npos);
}

TEST_P(WebDataPages, ADataSetErrorIsShownEscapedOnTheNextPageAndTheSessionGoesOn) {
    TPageFormBase& page = AddPage(QStringLiteral("Errors"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    AddNameText(page, QStringLiteral("T"), 50);
    AddWebEdit(page, QStringLiteral("E"), QString());
    // a record whose key is taken already
    AddWebButton(page, QStringLiteral("Add"), QStringLiteral("Add"),
                 {Command(ctDataSetAppend, QStringLiteral("T")),
                  Action(ctSetDataSetFieldValue, QStringLiteral("T"), QStringLiteral("id"), QStringLiteral("E")),
                  Command(ctDataSetPost, QStringLiteral("T"))});
    AddWebButton(page, QStringLiteral("Cancel"), QStringLiteral("Cancel"), {Command(ctDataSetCancel, QStringLiteral("T"))});
    Serve();
    TBrowser b = Browser();
    b.Get();
    const std::string cookie = b.Cookie;
    auto res = b.Click(3, {{"c2", "1"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    std::string html = b.Get();
    EXPECT_EQ(b.LastStatus, 200);
    // the store's own text, escaped like every message
    const size_t message = html.find("<p>");
    ASSERT_NE(message, std::string::npos) << html;
    EXPECT_NE(html.find("customers", message), std::string::npos) << html;
    EXPECT_EQ(html.find("\"customers_pkey\""), std::string::npos);
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cy"}));
    // the same session goes on, and the message was shown once
    b.Click(4);
    html = b.Get();
    EXPECT_EQ(b.Cookie, cookie);
    EXPECT_EQ(html.find("<p>"), std::string::npos);
    EXPECT_NE(html.find("id=\"c1\""), std::string::npos);
}

namespace {
// The text of the element with id c<index>: up to its first inner tag.
std::string TextOf(const std::string& html, int index) {
    const size_t p = html.find("id=\"c" + std::to_string(index) + "\"");
    if (p == std::string::npos) return "<none>";
    const size_t start = html.find('>', p) + 1;
    return html.substr(start, html.find('<', start) - start);
}
}  // namespace

// Each case clicks one button in a session of its own on a page with a table
// T (open, ordered by id), a DB text of its name (c1), edits E (c2) and E2
// (c3), a label L (c4) that the conditions write "yes" or "no" into, a closed
// query Q that renames Cy, and an open query QE of no rows.
TEST_P(WebDataPages, DataSetCommandsAndConditionsOfTheWebExecutor) {
    const QString t = QStringLiteral("T");
    const auto locate = [](bool partial) {
        TZxAction a = Action(ctDataSetLocate, QStringLiteral("T"), QStringLiteral("name"), QStringLiteral("E"));
        a.OptionBool = partial;
        return a;
    };
    const auto setFrom = [](const char* field, const char* object) {
        return Action(ctSetDataSetFieldValue, QStringLiteral("T"), QString::fromLatin1(field), QString::fromLatin1(object));
    };
    const auto when = [](int kind, const char* object) {
        TZxAction a = Command(ctIfThenElse, QString::fromLatin1(object), {}, kind);
        a.Actions1 = List({Command(ctSetObjectText, QStringLiteral("yes"), QStringLiteral("L"))});
        a.Actions2 = List({Command(ctSetObjectText, QStringLiteral("no"), QStringLiteral("L"))});
        return a;
    };
    const QStringList stored{"Ada", "O'Brien", "Cy"};
    struct Case {
        const char* name;
        TActionVector click;
        httplib::Params posted;
        std::string shows;   // the DB text afterwards
        std::string label;   // "-": no condition was evaluable
        QStringList names;   // stored in the table afterwards
        const char* before;  // a change of another program before the click
    };
    const std::vector<Case> cases = {
        {"next", {Command(ctDataSetNext, t)}, {}, "O&#39;Brien", "-", stored, nullptr},
        {"last", {Command(ctDataSetLast, t)}, {}, "Cy", "-", stored, nullptr},
        {"last, prior", {Command(ctDataSetLast, t), Command(ctDataSetPrior, t)}, {}, "O&#39;Brien", "-", stored, nullptr},
        {"last, first", {Command(ctDataSetLast, t), Command(ctDataSetFirst, t)}, {}, "Ada", "-", stored, nullptr},
        {"edit, set, post",
         {Command(ctDataSetEdit, t), setFrom("name", "E"), Command(ctDataSetPost, t)},
         {{"c2", "Ann"}},
         "Ann", "-", {"Ann", "O'Brien", "Cy"}, nullptr},
        {"insert, set, post",
         {Command(ctDataSetInsert, t), setFrom("id", "E"), setFrom("name", "E2"), Command(ctDataSetPost, t)},
         {{"c2", "4"}, {"c3", "Dee"}},
         "Dee", "-", {"Ada", "O'Brien", "Cy", "Dee"}, nullptr},
        {"delete", {Command(ctDataSetDelete, t)}, {}, "O&#39;Brien", "-", {"O'Brien", "Cy"}, nullptr},
        {"without refresh the rows read stay", {when(5, "T")}, {}, "Ada", "yes", {"Ava", "O'Brien", "Cy"},
         "UPDATE customers SET name = 'Ava' WHERE id = 1"},
        {"refresh reads them again", {Command(ctDataSetRefresh, t)}, {}, "Ava", "-", {"Ava", "O'Brien", "Cy"},
         "UPDATE customers SET name = 'Ava' WHERE id = 1"},
        {"close", {Command(ctCloseDataSet, t), when(5, "T")}, {}, "", "no", stored, nullptr},
        {"close, open", {Command(ctCloseDataSet, t), Command(ctOpenDataSet, t), when(3, "T")}, {}, "Ada", "yes", stored, nullptr},
        {"locate an equal value", {locate(false)}, {{"c2", "Cy"}}, "Cy", "-", stored, nullptr},
        {"locate a prefix, partial", {locate(true)}, {{"c2", "O'"}}, "O&#39;Brien", "-", stored, nullptr},
        {"locate a prefix, whole values only", {locate(false)}, {{"c2", "O'"}}, "Ada", "-", stored, nullptr},
        {"execute a query's statement", {Command(ctExecuteSQL, QStringLiteral("Q"))}, {}, "Ada", "-",
         {"Ada", "O'Brien", "Zed"}, nullptr},
        {"execute on a table does nothing", {Command(ctExecuteSQL, t)}, {}, "Ada", "-", stored, nullptr},
        {"if records: an open table with rows", {when(3, "T")}, {}, "Ada", "yes", stored, nullptr},
        {"if records: an open query of none", {when(3, "QE")}, {}, "Ada", "no", stored, nullptr},
        {"if records: a closed query", {when(3, "Q")}, {}, "Ada", "no", stored, nullptr},
        {"if active: a closed query", {when(5, "Q")}, {}, "Ada", "no", stored, nullptr},
        {"if records: not a data set", {when(3, "E")}, {}, "Ada", "-", stored, nullptr},
        {"if connected: the session's connection", {when(6, "Db")}, {}, "Ada", "yes", stored, nullptr},
        {"if connected: no such connection", {when(6, "Nope")}, {}, "Ada", "-", stored, nullptr},
    };

    TPageFormBase& page = AddPage(QStringLiteral("Commands"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    AddNameText(page, QStringLiteral("T"), 10);  // 1
    AddWebEdit(page, QStringLiteral("E"), QString());             // 2
    AddWebEdit(page, QStringLiteral("E2"), QString());            // 3
    AddWebLabel(page, QStringLiteral("L"), QStringLiteral("-"));  // 4
    AddQuery(page, QStringLiteral("Q"), QStringLiteral("UPDATE customers SET name = 'Zed' WHERE id = 3"));  // 5
    AddQuery(page, QStringLiteral("QE"), QStringLiteral("SELECT id, name FROM customers WHERE id < 0")).Active = true;  // 6
    const int firstButton = int(page.PanelObject->Objects.size());
    for (const Case& c : cases) {
        TZxObject& button = AddWebButton(page, QString::fromLatin1(c.name), QStringLiteral("Go"), {});
        button.OnClickActions.Edit().Actions = c.click;
    }
    Serve();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM customers"));
        Exec(QStringLiteral("INSERT INTO customers VALUES (1, 'Ada', 2.5, 4), (2, 'O''Brien', 1234.5, 1), (3, 'Cy', 10, 3)"));
        TBrowser b = Browser();
        ASSERT_EQ(TextOf(b.Get(), 1), "Ada");
        if (c.before) Exec(QString::fromLatin1(c.before));
        b.Click(firstButton + int(i), c.posted);
        const std::string html = b.Get();
        EXPECT_EQ(TextOf(html, 1), c.shows);
        EXPECT_EQ(TextOf(html, 4), c.label);
        EXPECT_EQ(Names(), c.names);
    }
}

// The browser ticks and clears a check box that gives a query its parameter.
TEST_P(WebDataPages, ACheckBoxParameterTakesWhatTheBrowserSet) {
    TPageFormBase& page = AddPage(QStringLiteral("Choice"));
    auto box = std::make_unique<TZxCheckBoxBlock>();
    box->Caption = QStringLiteral("Cy");
    box->CheckedValue = QStringLiteral("Cy");
    box->UncheckedValue = QStringLiteral("Ada");
    AddObject(page, QStringLiteral("C"), otCheckBox, 10, 10, std::move(box));  // 0
    AddQuery(page, QStringLiteral("Q"), QStringLiteral("SELECT id, name FROM customers WHERE name = 'P1'")).Params = {
        {"P1", "C", ""}};  // 1
    AddNameText(page, QStringLiteral("Q"), 50);  // 2
    AddWebButton(page, QStringLiteral("Open"), QStringLiteral("Open"), {Command(ctOpenDataSet, QStringLiteral("Q"))});  // 3
    Serve();
    TBrowser b = Browser();
    EXPECT_EQ(TextOf(b.Get(), 2), "");
    b.Click(3, {{"c0", "1"}});
    EXPECT_EQ(TextOf(b.Get(), 2), "Cy");
    b.Click(3);
    EXPECT_EQ(TextOf(b.Get(), 2), "Ada");
    b.Click(3, {{"c0", "1"}});
    EXPECT_EQ(TextOf(b.Get(), 2), "Cy");
}

// A page whose object list fails part way shows the twins read before the
// failure, and opens none of its data sets.
TEST_P(WebDataPages, APageWhoseObjectsCannotAllBeReadIsNotWired) {
    TPageFormBase& page = AddPage(QStringLiteral("Broken"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
    AddNameText(page, QStringLiteral("T"), 50);
    AddObject(page, QStringLiteral("Panel1"), otPanel, 0, 0, CreateKindBlock(otPanel));
    AddWebLabel(page, QStringLiteral("L"), QStringLiteral("after the panel"));
    Serve();
    TBrowser b = Browser();
    const std::string html = b.Get();
    EXPECT_EQ(TextOf(html, 1), "");
    EXPECT_EQ(html.find("Ada"), std::string::npos);
    EXPECT_EQ(html.find("after the panel"), std::string::npos);
}

// The server stops while sessions with open tables are alive, one of them
// still running a click whose request waits for it: every session is freed
// whole, on its own thread and after the click has ended, and nothing it held
// is left behind.
TEST_P(WebDataPages, AServerStoppedWhileASessionRunsFreesEverySessionWhole) {
    TPageFormBase& page = AddPage(QStringLiteral("Busy"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    AddNameText(page, QStringLiteral("T"), 50);                // 1
    // the click tells the test it runs, then spins until its run budget ends
    AddQuery(page, QStringLiteral("Mark"), QStringLiteral("UPDATE customers SET name = 'Spinning' WHERE id = 3"));  // 2
    Project.Variables.push_back(BoolVar(QStringLiteral("Flag"), false));
    TZxAction loop = Command(ctWhileDo, QStringLiteral("~~Flag"));
    loop.Actions1 = List({Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True"))});
    AddWebButton(page, QStringLiteral("Spin"), QStringLiteral("Spin"),
                 {Command(ctExecuteSQL, QStringLiteral("Mark")),
                  Action(ctAssign, QStringLiteral("~~Flag"), QStringLiteral("True")), loop});  // 3
    // the task limit stays the default, so that making a session and its
    // first page never outlast it on a loaded machine
    TWebServerSettings settings;
    settings.RunBudget = std::chrono::milliseconds(1500);
    Serve(settings);
    // each session opens the project's connections as its own
    QStringList before = QSqlDatabase::connectionNames();
    const auto open = [](TBrowser& b) { EXPECT_NE(b.Get().find("Ada"), std::string::npos); };
    std::vector<TBrowser> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(Browser());
        open(idle.back());
    }
    TBrowser spinner = Browser();
    open(spinner);
    // the click is sent on a connection of its own, and its answer is not
    // waited for: the server is stopped while the click runs
    const std::string form = "_rc=" + spinner.Counter() + "&_shown=1&_click=3";
    auto click = std::async(std::launch::async, [port = port, cookie = spinner.Cookie, form] {
        return RawRequest(port, "127.0.0.1", "POST", "/", cookie, form, std::chrono::seconds(120));
    });
    bool running = false;
    for (QDeadlineTimer deadline(120000); !running && !deadline.hasExpired();) {
        running = Names().contains(QStringLiteral("Spinning"));
        if (!running) QThread::msleep(10);
    }
    ASSERT_TRUE(running) << "the click did not start";
    EXPECT_GT(QSqlDatabase::connectionNames().size(), before.size() + 3);
    server.reset();
    // every session, the busy one too, is gone with everything it held
    QStringList after = QSqlDatabase::connectionNames();
    before.sort();
    after.sort();
    EXPECT_EQ(after, before);
    // the click's request got its page, or its connection closed with the server
    click.wait();
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDataPages, testing::Values(TDbServer::Sqlite, TDbServer::Postgres), DbServerName);

namespace {
class WebSlowQuery : public WebData {};
}  // namespace

// A query that keeps the database busy for seconds (a recursive count, as
// real as a slow report) holds up its own session alone: other sessions,
// reading the same database file, are answered meanwhile.
TEST_F(WebSlowQuery, HoldsUpOnlyItsOwnSession) {
    const auto countTo = [](qint64 n) {
        return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                              "SELECT count(*) AS n FROM c")
            .arg(n);
    };
    // rows for about three seconds on this machine
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Select(countTo(1'000'000), [](QSqlQuery& q) { q.next(); }));
    const qint64 rows = qint64(1'000'000) * 3000 / std::max<qint64>(timer.elapsed(), 1);

    TPageFormBase& page = AddPage(QStringLiteral("Report"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    auto name = std::make_unique<TZxDBTextBlock>();
    name->DataSetName = QStringLiteral("T");
    name->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("DT"), otDBText, 10, 10, std::move(name));  // 1
    auto q = std::make_unique<TZxDBQueryBlock>();
    q->DatabaseName = QStringLiteral("Db");
    q->SQL = countTo(rows);
    AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(q));  // 2
    // the click tells the test it runs, then starts the statement
    AddWebButton(page, QStringLiteral("Run"), QStringLiteral("Run"),
                 {Command(ctExecuteSQL, QStringLiteral("Mark")), Command(ctOpenDataSet, QStringLiteral("Q"))});  // 3
    auto count = std::make_unique<TZxDBTextBlock>();
    count->DataSetName = QStringLiteral("Q");
    count->DataField = QStringLiteral("n");
    AddObject(page, QStringLiteral("N"), otDBText, 10, 200, std::move(count));  // 4
    auto mark = std::make_unique<TZxDBQueryBlock>();
    mark->DatabaseName = QStringLiteral("Db");
    mark->SQL = QStringLiteral("UPDATE customers SET name = 'Running' WHERE id = 3");
    AddObject(page, QStringLiteral("Mark"), otDBQuery, 0, 0, std::move(mark));  // 5
    Serve();

    std::vector<TBrowser> others;
    for (int i = 0; i < 6; ++i) {
        others.push_back(Browser());
        others.back().SetReadTimeout(120);
        ASSERT_EQ(TextOf(others.back().Get(), 1), "Ada");
    }
    TBrowser reporter = Browser();
    reporter.Get();
    // the statement runs for seconds, more on a busy machine: the page after
    // it waits for its end
    reporter.SetReadTimeout(120);
    std::atomic<bool> done = false;
    std::thread click([&] {
        reporter.Click(3);
        done = true;
    });
    // the statement is under way once the click has set its mark
    bool running = false;
    for (QDeadlineTimer deadline(120000); !running && !done && !deadline.hasExpired();) {
        running = Names().contains(QStringLiteral("Running"));
        if (!running) QThread::msleep(10);
    }
    if (!running) click.join();
    ASSERT_TRUE(running) << "the click did not start";
    // answered while the click's statement still runs: they waited for nothing of it
    for (auto& b : others) EXPECT_EQ(TextOf(b.Get(), 1), "Ada");
    EXPECT_FALSE(done) << "the query ended before the other sessions were asked: nothing was shown";
    click.join();
    EXPECT_EQ(TextOf(reporter.Get(), 4), std::to_string(rows));
}

namespace {
class WebDataTabs : public WebData {};
}  // namespace

// Two tabs of one session show the grid with Ada current. The second makes
// Cy current; the first tab's Delete, sent from a page that still shows Ada
// as current, deletes nothing and says so, and the name typed into Ada with
// it is not kept (Cy is shown now), which the page says too. From the page
// shown anew it deletes the record that page shows as current.
TEST_F(WebDataTabs, ADeleteFromATabShowingAnotherCurrentRecordDeletesNothing) {
    AddGridPage({QStringLiteral("name")});  // the table 0, grid 1, navigator 2, the name's edit 3
    Serve();
    TBrowser first = Browser();
    const std::string shown = first.Get();
    const std::string key = "name=\"_pg\" value=\"";
    const size_t at = shown.find(key) + key.size();
    const std::string pageId = shown.substr(at, shown.find('"', at) - at);
    TBrowser second = Browser();
    second.Cookie = first.Cookie;
    second.Get();
    second.Post({{"_shown", "1"}, {"_data", "1:r2"}});  // Cy's row
    first.Post({{"_shown", "1"}, {"_pg", pageId}, {"_data", "2:n5"}, {"c3", "Adaline"}});  // Delete
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cy"}));
    const std::string told = first.Get();
    EXPECT_NE(told.find("Your click did not run"), std::string::npos);
    EXPECT_NE(told.find("What you typed was not kept"), std::string::npos) << told;
    EXPECT_EQ(told.find("Adaline"), std::string::npos);
    EXPECT_EQ(second.Get().find("Adaline"), std::string::npos);
    first.Post({{"_shown", "1"}, {"_data", "2:n5"}});
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien"}));
    EXPECT_EQ(first.Get().find("Adaline"), std::string::npos);
}

namespace {
// The value of the text box with id c<index> on a page.
std::string BoxValueOf(const std::string& html, int index) {
    const size_t p = html.find("id=\"c" + std::to_string(index) + "\"");
    const std::string key = "value=\"";
    const size_t v = p == std::string::npos ? p : html.find(key, p);
    if (v == std::string::npos) return "<none>";
    return html.substr(v + key.size(), html.find('"', v + key.size()) - v - key.size());
}

bool Shows(const std::string& html, const char* text) { return html.find(text) != std::string::npos; }
}  // namespace

// One session, two tabs, a grid whose rows are clicked, a navigator and edits
// of the quantity and the name. The second tab makes Cy current and posts 42
// as its quantity. The first, still showing Ada and with nothing typed,
// clicks a row: its click does not run, and the page it gets shows Cy's
// values, so neither its Post nor its Next write Ada's into Cy. What a tab
// types into a page that changed is kept while the record it was typed into
// is current, and only what it changed; otherwise the page says it was not kept.
TEST_F(WebDataTabs, AStaleTabNeverWritesOneRecordsValuesIntoAnother) {
    AddGridPage({QStringLiteral("qty"), QStringLiteral("name")});  // the table 0, grid 1, navigator 2, edits 3, 4
    Serve();
    // posts a page with what it shows, or with a quantity typed, and a command
    // of the grid (1:r<row>) or the navigator (2:n7 Post, 2:n2 Next)
    const auto post = [](TBrowser& b, const std::string& shown, const std::string& command, std::string qty = {}) {
        if (qty.empty()) qty = BoxValueOf(shown, 3);
        b.Post({{"_rc", HiddenFieldOf(shown, "_rc")}, {"_shown", "1"}, {"_pg", HiddenFieldOf(shown, "_pg")}, {"c3", qty},
                {"c4", BoxValueOf(shown, 4)}, {"_data", command}});
    };
    TBrowser first = Browser();
    std::string mine = first.Get();
    ASSERT_EQ(BoxValueOf(mine, 3), "4");
    TBrowser second = Browser();
    second.Cookie = first.Cookie;
    post(second, second.Get(), "1:r2");  // Cy's row
    std::string theirs = second.Get();
    ASSERT_EQ(BoxValueOf(theirs, 3), "3");
    post(second, theirs, "2:n7", "42");
    ASSERT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "42"}));

    post(first, mine, "1:r1");  // O'Brien's row, from a page showing Ada
    std::string told = first.Get();
    EXPECT_TRUE(Shows(told, "Your click did not run")) << told;
    EXPECT_FALSE(Shows(told, "What you typed"));  // nothing was
    EXPECT_EQ(BoxValueOf(told, 3), "42");  // Cy's, as the grid shows it current
    EXPECT_EQ(BoxValueOf(told, 4), "Cy");
    post(first, told, "2:n7");
    post(first, first.Get(), "2:n2");
    EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "42"}));
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cy"}));

    // both show Cy; the second tab renames it, the first types 7 as its quantity
    mine = first.Get();
    theirs = second.Get();
    second.Post({{"_rc", HiddenFieldOf(theirs, "_rc")}, {"_shown", "1"}, {"_pg", HiddenFieldOf(theirs, "_pg")}, {"c3", "42"},
                 {"c4", "Cyrus"}, {"_data", "2:n7"}});
    post(first, mine, "2:n7", "7");
    told = first.Get();
    EXPECT_TRUE(Shows(told, "What you typed is still here")) << told;
    EXPECT_EQ(BoxValueOf(told, 3), "7");
    EXPECT_EQ(BoxValueOf(told, 4), "Cyrus");  // not typed in this tab: the name as it is now
    post(first, told, "2:n7");
    EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "7"}));
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cyrus"}));

    // the first types 9 while the second makes Ada current: not kept, and said so
    mine = first.Get();
    post(second, second.Get(), "1:r0");
    post(first, mine, "2:n7", "9");
    told = first.Get();
    EXPECT_TRUE(Shows(told, "What you typed was not kept")) << told;
    EXPECT_EQ(BoxValueOf(told, 3), "4");
    post(first, told, "2:n7");
    EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "7"}));
}

namespace {
class WebBoundedPosts : public WebData {};
}  // namespace

// A page showing Ada's quantity in a data-aware edit, a plain edit that holds
// the user's own text and a password box. Posts that are no click of one of
// the session's renderings put nothing into the page: one without a token
// (an old browser, or another port of the host, with the user's cookie), a
// guessed token, one sent from a page on another port. A click on a
// rendering older than the ones remembered keeps what was typed while the
// record it was typed into is still the one shown, and says only that the
// page is too old; a password is never kept, and the page asks for it again.
TEST_F(WebBoundedPosts, WhatAPostOfNoPageOfTheSessionKeepsAndWhatAnOldPageKeeps) {
    TPageFormBase& page = AddGridPage({QStringLiteral("qty")});  // the table 0, grid 1, navigator 2, qty 3
    AddWebEdit(page, QStringLiteral("E"), QString());            // 4
    static_cast<TZxEditBlock&>(*AddWebEdit(page, QStringLiteral("P"), QString()).Properties).PasswordChar = '*';  // 5
    Serve();
    enum class TFrom { NoToken, GuessedToken, OldPageSameRecord, OldPageOtherRecord, OtherPort };
    struct TCase {
        const char* what;
        TFrom from;
        std::string qty, text;  // what the page shows after
        std::vector<const char*> told, notTold;
    };
    const TCase cases[] = {
        {"no token, no Origin, no Referer", TFrom::NoToken, "4", "mine",
         {"Your click did not run", "What you typed was not kept."}, {"still here", "too old"}},
        {"a guessed token of a forgotten number", TFrom::GuessedToken, "4", "mine",
         {"the form was not sent from a page this session showed", "What you typed was not kept."},
         {"still here", "too old", "had changed"}},
        {"an old page on the same record", TFrom::OldPageSameRecord, "7", "typed",
         {"this page is too old", "What you typed is still here.", "please type it again"},
         {"no longer the one shown", "had changed"}},
        {"an old page on another record", TFrom::OldPageOtherRecord, "1", "typed",
         {"this page is too old", "Some of what you typed was not kept", "please type it again"}, {"had changed"}},
        {"a page on another port", TFrom::OtherPort, "4", "mine", {}, {"did not run", "typed"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBrowser b = Browser();
        std::string shown = b.Get();
        // the user's own text, taken by a click that ran (Ada's row)
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(shown, "_pg")}, {"c3", "4"}, {"c4", "mine"}, {"_data", "1:r0"}});
        const std::string mine = b.Get();
        ASSERT_EQ(BoxValueOf(mine, 4), "mine");
        httplib::Params typed{{"_shown", "1"}, {"_pg", HiddenFieldOf(mine, "_pg")}, {"c3", "7"}, {"c4", "typed"},
                              {"c5", "secret"}, {"_data", "2:n7"}};
        if (c.from == TFrom::OldPageOtherRecord) {
            TBrowser tab = Browser();
            tab.Cookie = b.Cookie;
            const std::string other = tab.Get();
            tab.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(other, "_pg")}, {"c4", "mine"}, {"_data", "1:r1"}});
        }
        if (c.from != TFrom::NoToken && c.from != TFrom::OtherPort)
            for (size_t i = 0; i <= TPageTokens::kKept; ++i) b.Get();
        switch (c.from) {
        case TFrom::NoToken:
            b.Post(typed, false);
            break;
        case TFrom::GuessedToken:
            typed.emplace("_rc", "00000001" + std::string(24, 'f'));
            typed.emplace("_rn", "1");
            b.Post(typed);
            break;
        case TFrom::OldPageSameRecord:
        case TFrom::OldPageOtherRecord:
            for (const char* field : {"_rc", "_rn", "_rt"}) typed.emplace(field, HiddenFieldOf(mine, field));
            b.Post(typed);
            break;
        case TFrom::OtherPort: {
            typed.emplace("_rc", RenderCounterOf(mine));
            httplib::Client client("127.0.0.1", port);
            const auto res = client.Post("/", {{"Cookie", b.CookieHeader()}, {"Origin", "http://127.0.0.1:" + std::to_string(port + 1)}},
                                         typed);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 403);
            break;
        }
        }
        const std::string after = b.Get();
        EXPECT_EQ(BoxValueOf(after, 3), c.qty);
        EXPECT_EQ(BoxValueOf(after, 4), c.text);
        EXPECT_EQ(BoxValueOf(after, 5), "");
        for (const char* text : c.told) EXPECT_TRUE(Shows(after, text)) << text << "\n" << after;
        for (const char* text : c.notTold) EXPECT_FALSE(Shows(after, text)) << text << "\n" << after;
        EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
    }
}

// Insert or Edit, then a quantity typed (refused or taken) and posted; then
// Cancel or Refresh with the text still in the box. Either leaves the record
// without what was typed: nothing is stored, no refusal is told again, the
// insert or edit ends and the box shows the record as stored.
TEST_P(WebDataPages, CancelAndRefreshLeaveTheRecordWithoutWhatWasTyped) {
    AddGridPage({QStringLiteral("qty")});  // the table 0, grid 1, navigator 2, qty 3
    Serve();
    struct TCase {
        const char* start;  // 2:n4 Insert, 2:n6 Edit
        const char* typed;
        bool refused;
        const char* leave;  // 2:n8 Cancel, 2:n9 Refresh
    };
    std::vector<TCase> cases;
    for (const char* start : {"2:n4", "2:n6"})
        for (const auto& [typed, refused] : {std::pair{"3.3", true}, std::pair{"1,5", true}, std::pair{"15", false}})
            for (const char* leave : {"2:n8", "2:n9"}) cases.push_back({start, typed, refused, leave});
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.typed + " " + c.leave);
        TBrowser b = Browser();
        std::string page = b.Get();
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", BoxValueOf(page, 3)}, {"_data", c.start}});
        page = b.Get();
        if (c.refused) {
            // Post: refused, told, kept in the box, nothing stored
            b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", c.typed}, {"_data", "2:n7"}});
            page = b.Get();
            ASSERT_TRUE(Shows(page, "is not a valid")) << page;
            ASSERT_EQ(BoxValueOf(page, 3), c.typed);
        }
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", c.typed}, {"_data", c.leave}});
        page = b.Get();
        EXPECT_FALSE(Shows(page, "is not a valid")) << page;
        EXPECT_FALSE(Shows(page, "did not run")) << page;
        EXPECT_EQ(BoxValueOf(page, 3), "4");  // Ada's, as stored
        EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
        // the insert or edit ended: a Post stores nothing
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", "4"}, {"_data", "2:n7"}});
        EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
    }
}

// A button whose list cancels or refreshes the table, first or after other
// actions, leaves its record as the navigator's Cancel and Refresh do: what
// was typed into it, refused or not, is dropped rather than taken first,
// nothing is stored and no refusal is told. A list that posts the table
// before it leaves it, or never leaves it, takes the typing first, so a
// refused value is told and kept, and nothing more runs.
TEST_P(WebDataPages, AButtonWhoseListLeavesTheRecordDropsWhatWasTyped) {
    TPageFormBase& page = AddGridPage({QStringLiteral("qty")});  // the table 0, grid 1, navigator 2, qty 3
    const QString t = QStringLiteral("T");
    AddWebButton(page, QStringLiteral("Undo"), QStringLiteral("Undo"), {Command(ctDataSetCancel, t)});  // c4
    AddWebButton(page, QStringLiteral("Reload"), QStringLiteral("Reload"),  // c5
                 {Command(ctDataSetRefresh, t), Command(ctDataSetFirst, t)});
    AddWebButton(page, QStringLiteral("Save"), QStringLiteral("Save"), {Command(ctDataSetPost, t)});  // c6
    AddWebButton(page, QStringLiteral("Told"), QStringLiteral("Told"),  // c7
                 {Command(ctSetObjectText, QStringLiteral("told"), QStringLiteral("Told")), Command(ctDataSetCancel, t)});
    AddWebButton(page, QStringLiteral("Again"), QStringLiteral("Again"),  // c8
                 {Command(ctSetObjectText, QStringLiteral("again"), QStringLiteral("Again")),
                  Command(ctDataSetRefresh, t), Command(ctDataSetFirst, t)});
    AddWebButton(page, QStringLiteral("Keep"), QStringLiteral("Keep"),  // c9
                 {Command(ctDataSetPost, t), Command(ctDataSetCancel, t)});
    Serve();
    struct TCase {
        const char* start;  // 2:n4 Insert, 2:n6 Edit
        const char* typed;
        const char* button;
        bool leaves;  // the list leaves the record without posting it first
    };
    std::vector<TCase> cases;
    for (const char* start : {"2:n4", "2:n6"})
        for (const char* typed : {"3.3", "1,5", "15"}) {
            cases.push_back({start, typed, "4", true});
            cases.push_back({start, typed, "5", true});
            if (typed[1] != '5') cases.push_back({start, typed, "6", false});
            cases.push_back({start, typed, "7", true});
            cases.push_back({start, typed, "8", true});
            if (typed[1] != '5') cases.push_back({start, typed, "9", false});
        }
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.typed + " button " + c.button);
        TBrowser b = Browser();
        std::string page = b.Get();
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", BoxValueOf(page, 3)}, {"_data", c.start}});
        page = b.Get();
        const bool refused = std::string(c.typed) != "15";
        b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", c.typed}, {"_click", c.button}});
        page = b.Get();
        if (c.leaves) {
            EXPECT_FALSE(Shows(page, "is not a valid")) << page;
            EXPECT_EQ(BoxValueOf(page, 3), "4");  // Ada's, as stored
            EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
            // the insert or edit ended: a Post stores nothing
            b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"c3", "4"}, {"_data", "2:n7"}});
            EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
        } else if (refused) {
            EXPECT_TRUE(Shows(page, "is not a valid")) << page;
            EXPECT_EQ(BoxValueOf(page, 3), c.typed);
            EXPECT_FALSE(Shows(page, ">told<")) << page;
            EXPECT_EQ(Column(QStringLiteral("qty")), (QStringList{"4", "1", "3"}));
        }
    }
}

// A post refused for one value did not run, whichever fields it took before
// that value: leaving the record afterwards, by the navigator or a button's
// list, writes nothing of it (not the name typed before the refused number),
// tells no refusal again and ends the insert or edit, as Cancel does. Delete,
// by the navigator or a list, ends an insert so, and deletes an edited record
// as it is stored.
TEST_P(WebDataPages, LeavingARecordAfterARefusedPostWritesNothingOfThatPost) {
    // the table 0, grid 1, navigator 2, name 3, qty 4, price 5
    TPageFormBase& page = AddGridPage({QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("price")});
    const QString t = QStringLiteral("T");
    AddWebButton(page, QStringLiteral("Reload"), QStringLiteral("Reload"), {Command(ctDataSetRefresh, t)});  // c6
    AddWebButton(page, QStringLiteral("Undo"), QStringLiteral("Undo"), {Command(ctDataSetCancel, t)});      // c7
    // the table's methods (c8 Cancel, c9 Refresh), a Cancel inside an If (c10)
    // and inside a custom method the list calls (c11)
    AddWebButton(page, QStringLiteral("ByCancel"), QStringLiteral("ByCancel"),
                 {Action(ctCallObjectMethod, t, QStringLiteral("Cancel"), QString())});
    AddWebButton(page, QStringLiteral("ByRefresh"), QStringLiteral("ByRefresh"),
                 {Action(ctCallObjectMethod, t, QStringLiteral("Refresh"), QString())});
    TZxAction whenOpen = Command(ctIfThenElse, t, {}, 5);
    whenOpen.Actions1 = List({Command(ctDataSetCancel, t)});
    AddWebButton(page, QStringLiteral("IfOpen"), QStringLiteral("IfOpen"), {whenOpen});
    TZxActions& undo = page.CustomMethods.ActionsGroup.emplace_back();
    undo.StringParam = QStringLiteral("UndoAll");
    undo.Actions = {Command(ctSetObjectText, QStringLiteral("undone"), QStringLiteral("Undo")), Command(ctDataSetCancel, t)};
    AddWebButton(page, QStringLiteral("ByMethod"), QStringLiteral("ByMethod"),
                 {Command(ctCallCustomMethod, QStringLiteral("UndoAll"))});
    // Delete: the list's own action (c12), the table's method (c13), inside
    // an If (c14), a loop (c15) and a custom method (c16)
    AddWebButton(page, QStringLiteral("Remove"), QStringLiteral("Remove"), {Command(ctDataSetDelete, t)});
    AddWebButton(page, QStringLiteral("ByDelete"), QStringLiteral("ByDelete"),
                 {Action(ctCallObjectMethod, t, QStringLiteral("Delete"), QString())});
    TZxAction deleteWhenOpen = Command(ctIfThenElse, t, {}, 5);
    deleteWhenOpen.Actions1 = List({Command(ctDataSetDelete, t)});
    AddWebButton(page, QStringLiteral("IfDelete"), QStringLiteral("IfDelete"), {deleteWhenOpen});
    auto once = NewVariable(QStringLiteral("Once"), vtInteger);
    once->IntValue = 1;
    Project.Variables.push_back(once);
    TZxAction deleteOnce = Command(ctLoop, QStringLiteral("~~Once"));
    deleteOnce.Actions1 = List({Command(ctDataSetDelete, t)});
    AddWebButton(page, QStringLiteral("LoopDelete"), QStringLiteral("LoopDelete"), {deleteOnce});
    TZxActions& remove = page.CustomMethods.ActionsGroup.emplace_back();
    remove.StringParam = QStringLiteral("RemoveIt");
    remove.Actions = {Command(ctDataSetDelete, t)};
    AddWebButton(page, QStringLiteral("ByDeleteMethod"), QStringLiteral("ByDeleteMethod"),
                 {Command(ctCallCustomMethod, QStringLiteral("RemoveIt"))});
    Serve();
    const std::vector<std::pair<const char*, const char*>> leaves = {
        {"_data", "2:n9"}, {"_data", "2:n8"}, {"_click", "6"},  {"_click", "7"},
        {"_click", "8"},   {"_click", "9"},   {"_click", "10"}, {"_click", "11"},
        // the ways of deleting
        {"_data", "2:n5"}, {"_click", "12"},  {"_click", "13"}, {"_click", "14"},
        {"_click", "15"},  {"_click", "16"}};
    const auto deletes = [](const char* leave) {
        return std::string(leave) == "2:n5" || (leave[0] == '1' && leave[1] >= '2' && leave[1] <= '6');
    };
    const QStringList names = Names(), qtys = Column(QStringLiteral("qty")), prices = Column(QStringLiteral("price"));
    for (const char* start : {"2:n4", "2:n6"})  // Insert, Edit
        for (const bool goodFirst : {true, false})
            for (const auto& [leaveField, leave] : leaves) {
                SCOPED_TRACE(std::string(start) + (goodFirst ? " name then 3.3 " : " 3.3 then price ") + leave);
                // an edited record deleted goes as it is stored (Ada's, the
                // current one); every other way stores nothing
                const bool gone = deletes(leave) && std::string(start) == "2:n6";
                Exec(QStringLiteral("INSERT INTO customers SELECT 1, 'Ada', 2.5, 4 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM customers WHERE id = 1)"));
                TBrowser b = Browser();
                std::string page = b.Get();
                const auto form = [&](const std::string& field, const std::string& value) {
                    httplib::Params p{{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {field, value}};
                    for (int c = 3; c <= 5; ++c) p.emplace("c" + std::to_string(c), BoxValueOf(page, c));
                    return p;
                };
                b.Post(form("_data", start));
                page = b.Get();
                httplib::Params typed = form("_data", "2:n7");
                typed.erase("c4");
                typed.emplace("c4", "3.3");
                if (goodFirst) {
                    typed.erase("c3");
                    typed.emplace("c3", "Zed");
                } else {
                    typed.erase("c5");
                    typed.emplace("c5", "9.5");
                }
                b.Post(typed);
                page = b.Get();
                ASSERT_TRUE(Shows(page, "is not a valid")) << page;
                ASSERT_EQ(BoxValueOf(page, 4), "3.3");
                typed.erase("_data");
                typed.erase("_pg");
                typed.emplace(leaveField, leave);
                typed.emplace("_pg", HiddenFieldOf(page, "_pg"));
                b.Post(typed);
                page = b.Get();
                EXPECT_FALSE(Shows(page, "is not a valid")) << page;
                EXPECT_FALSE(Shows(page, "did not run")) << page;
                const QStringList namesNow = gone ? names.mid(1) : names, qtysNow = gone ? qtys.mid(1) : qtys;
                EXPECT_EQ(Names(), namesNow);
                EXPECT_EQ(Column(QStringLiteral("qty")), qtysNow);
                EXPECT_EQ(Column(QStringLiteral("price")), gone ? prices.mid(1) : prices);
                if (gone) {
                    // the record after it is shown, as stored
                    EXPECT_EQ(BoxValueOf(page, 3), "O&#39;Brien");
                    EXPECT_EQ(BoxValueOf(page, 4), "1");
                    continue;
                }
                // the insert or edit ended: a Post of what the page shows stores nothing
                b.Post(form("_data", "2:n7"));
                page = b.Get();
                EXPECT_FALSE(Shows(page, "is not a valid")) << page;
                EXPECT_EQ(Names(), namesNow);
                EXPECT_EQ(Column(QStringLiteral("qty")), qtysNow);
            }
}

// A method of the table's kind called on the receiver a variable holds
// (the receiver named among the call's arguments) leaves the record after a
// refused post as the table's own method does: Cancel and Refresh write
// nothing of that post, Delete ends an insert or deletes the edited record
// as it is stored, and no refusal is told again; Post takes the typing and
// tells the refusal again. A call whose variable holds no table of the page
// (another kind, nothing) does nothing, so the click takes the typing as
// any other.
TEST_P(WebDataPages, AMethodCalledOnAVariablesReceiverLeavesTheRecordAsTheTablesOwnMethodDoes) {
    // the table 0, grid 1, navigator 2, name 3, qty 4, price 5
    TPageFormBase& page = AddGridPage({QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("price")});
    Project.Variables.push_back(NewVariable(QStringLiteral("Table"), vtPointer));
    const char* const methods[] = {"Cancel", "Refresh", "Delete", "Post"};  // c6 to c9
    for (const char* method : methods) {
        TZxAction call = Action(ctCallMethod, {}, QLatin1String(method), JoinStoredLines({QStringLiteral("~~Table")}));
        call.OptionInt = otDBTable;
        AddWebButton(page, QStringLiteral("By") + QLatin1String(method), QLatin1String(method), {call});
    }
    Serve();
    enum class TReceiver { Table, Grid, Nothing };
    const QStringList names = Names(), qtys = Column(QStringLiteral("qty"));
    for (const char* start : {"2:n4", "2:n6"})  // Insert, Edit
        for (const TReceiver receiver : {TReceiver::Table, TReceiver::Grid, TReceiver::Nothing})
            for (int m = 0; m < 4; ++m) {
                const std::string method = methods[m];
                SCOPED_TRACE(std::string(start) + " " + method + " receiver " + std::to_string(int(receiver)));
                Exec(QStringLiteral("INSERT INTO customers SELECT 1, 'Ada', 2.5, 4 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM customers WHERE id = 1)"));
                TWebUserSession session;
                TCurrentSessionScope scope(&session);
                TWebForm& form = *session.WebForm;
                if (receiver != TReceiver::Nothing)
                    session.GetGlobalVariable(QStringLiteral("~~Table"))->PointerValue = QPointer<QObject>(
                        form.ControlOf(form.GetZxObjectFromName(receiver == TReceiver::Table ? QStringLiteral("T")
                                                                                             : QStringLiteral("G"))));
                TDataSet& set = *form.GetDataSourceFromName(QStringLiteral("T"))->DataSet();
                const auto post = [&](const char* field, const char* value, const char* qty) {
                    TPostedFields fields;
                    fields.Add(QStringLiteral("_shown"), QStringLiteral("1"));
                    fields.Add(QStringLiteral("c3"), QStringLiteral("Zed"));
                    fields.Add(QStringLiteral("c4"), QLatin1String(qty));
                    fields.Add(QStringLiteral("c5"), QStringLiteral("9.5"));
                    fields.Add(QLatin1String(field), QLatin1String(value));
                    session.PendingMessages.clear();
                    form.ApplyPost(fields);
                };
                TPostedFields begin;
                begin.Add(QStringLiteral("_data"), QLatin1String(start));
                form.ApplyPost(begin);
                post("_data", "2:n7", "3.3");
                ASSERT_EQ(session.PendingMessages.size(), 1);
                ASSERT_TRUE(session.PendingMessages[0].contains(QStringLiteral("is not a valid")));
                post("_click", std::to_string(6 + m).c_str(), "3.3");
                const bool leaves = receiver == TReceiver::Table && method != "Post";
                const bool gone = leaves && method == "Delete" && std::string(start) == "2:n6";
                EXPECT_EQ(session.PendingMessages.join(u' ').contains(QStringLiteral("is not a valid")), !leaves)
                    << session.PendingMessages.join(u' ').toStdString();
                EXPECT_EQ(set.State() == dsBrowse, leaves);
                EXPECT_EQ(Names(), gone ? names.mid(1) : names);
                EXPECT_EQ(Column(QStringLiteral("qty")), gone ? qtys.mid(1) : qtys);
            }
}

// A button whose list may post the record on some way through it (an If
// whose other branch posts, a loop that may run no round before a Post, a
// move that posts before a Cancel) takes what was typed into the record
// first: it is stored where the list posts, and a refused value is told
// with nothing stored, never an empty or old record in its place.
TEST_P(WebDataPages, AListThatMayPostTheRecordTakesWhatWasTypedFirst) {
    // the table 0, grid 1, navigator 2, id 3, name 4, qty 5, price 6, buttons 7 to 12
    TPageFormBase& page =
        AddGridPage({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("price")});
    const QString t = QStringLiteral("T");
    Project.Variables.push_back(BoolVar(QStringLiteral("No"), false));
    Project.Variables.push_back(BoolVar(QStringLiteral("Yes"), true));
    Project.Variables.push_back(NewVariable(QStringLiteral("Zero"), vtInteger));
    const auto either = [&](const QString& condition, TZxAction then, TZxAction otherwise) {
        TZxAction a = Command(ctIfThenElse, condition, {}, -1);
        a.Actions1 = List({std::move(then)});
        a.Actions2 = List({std::move(otherwise)});
        return a;
    };
    const auto loop = [&](TCommandType kind, const QString& variable) {
        TZxAction a = Command(kind, variable, kind == ctLoop ? QStringLiteral("~") : QString());
        a.Actions1 = List({Command(ctDataSetCancel, t)});
        return a;
    };
    const TZxAction post = Command(ctDataSetPost, t), cancel = Command(ctDataSetCancel, t);
    AddWebButton(page, QStringLiteral("B6"), QStringLiteral("B6"), {either(QStringLiteral("~~No"), cancel, post)});
    AddWebButton(page, QStringLiteral("B7"), QStringLiteral("B7"), {either(QStringLiteral("~~Yes"), post, cancel)});
    AddWebButton(page, QStringLiteral("B8"), QStringLiteral("B8"), {loop(ctLoop, QStringLiteral("~~Zero")), post});
    AddWebButton(page, QStringLiteral("B9"), QStringLiteral("B9"), {loop(ctWhileDo, QStringLiteral("~~No")), post});
    AddWebButton(page, QStringLiteral("B10"), QStringLiteral("B10"),
                 {either(QStringLiteral("~~No"), Action(ctCallObjectMethod, t, QStringLiteral("Cancel"), QString()),
                         Action(ctCallObjectMethod, t, QStringLiteral("Post"), QString()))});
    AddWebButton(page, QStringLiteral("B11"), QStringLiteral("B11"), {Command(ctDataSetLast, t), cancel});
    Serve();
    const QStringList names = Names(), qtys = Column(QStringLiteral("qty"));
    for (const char* start : {"2:n4", "2:n6"})  // Insert, Edit
        for (const char* qty : {"42", "3.3"})
            for (int button = 7; button <= 12; ++button) {
                SCOPED_TRACE(std::string(start) + " qty " + qty + " button " + std::to_string(button));
                Exec(QStringLiteral("DELETE FROM customers WHERE id > 3"));
                Exec(QStringLiteral("UPDATE customers SET name = 'Ada', qty = 4 WHERE id = 1"));
                TBrowser b = Browser();
                std::string page = b.Get();
                b.Post({{"_shown", "1"}, {"_pg", HiddenFieldOf(page, "_pg")}, {"_data", start}});
                page = b.Get();
                const bool inserting = std::string(start) == "2:n4";
                b.Post({{"_shown", "1"},
                        {"_pg", HiddenFieldOf(page, "_pg")},
                        {"c3", inserting ? "9" : BoxValueOf(page, 3)},
                        {"c4", "Typed"},
                        {"c5", qty},
                        {"c6", BoxValueOf(page, 6)},
                        {"_click", std::to_string(button)}});
                page = b.Get();
                if (std::string(qty) == "42") {
                    EXPECT_FALSE(Shows(page, "is not a valid")) << page;
                    QStringList wantNames = names, wantQtys = qtys;
                    if (inserting) wantNames << "Typed", wantQtys << "42";
                    else wantNames[0] = "Typed", wantQtys[0] = "42";
                    EXPECT_EQ(Names(), wantNames);
                    EXPECT_EQ(Column(QStringLiteral("qty")), wantQtys);
                } else {
                    EXPECT_TRUE(Shows(page, "is not a valid")) << page;
                    EXPECT_EQ(BoxValueOf(page, 5), "3.3");
                    EXPECT_EQ(Names(), names);
                    EXPECT_EQ(Column(QStringLiteral("qty")), qtys);
                }
            }
}

namespace {
// A text a page's list puts into a data set counts against the bound as one
// put into a label does: a table's filter, a field's value in a record
// being edited and not posted, a query's statement. Five sessions posting
// 400 KB twice under a bound of 2 MB are not all taken, and no more is
// taken than the server may hold.
TEST_F(WebData, TextsPutIntoADataSetCountAgainstTheBound) {
    auto text = NewVariable(QStringLiteral("Text"), vtString);
    Project.Variables.push_back(text);
    TPageFormBase& page = AddPage(QStringLiteral("Form1"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // c0
    AddWebEdit(page, QStringLiteral("Edit1"), QString());      // c1
    const TZxAction take = Action(ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"), QStringLiteral("\n~~Text"));
    const TZxAction forget = Action(ctAssign, QStringLiteral("~~Text"), QString());
    const TZxAction empty = Command(ctSetObjectText, QString(), QStringLiteral("Edit1"));
    AddWebButton(page, QStringLiteral("ToFilter"), QStringLiteral("Filter"),  // c2
                 {take, Action(ctCallObjectMethod, QStringLiteral("T"), QStringLiteral("SetFilter"), QStringLiteral("\n~~Text")),
                  forget, empty});
    AddWebButton(page, QStringLiteral("ToField"), QStringLiteral("Field"),  // c3
                 {take, Command(ctDataSetEdit, QStringLiteral("T")),
                  Action(ctCallObjectMethod, QStringLiteral("T"), QStringLiteral("SetFieldValue"), QStringLiteral("\nname\n~~Text")),
                  forget, empty});
    auto query = std::make_unique<TZxDBQueryBlock>();
    query->DatabaseName = QStringLiteral("Db");
    AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(query));  // c4
    AddWebButton(page, QStringLiteral("ToSql"), QStringLiteral("Sql"),  // c5
                 {take, Action(ctCallObjectMethod, QStringLiteral("Q"), QStringLiteral("SetSQL"), QStringLiteral("\n~~Text")),
                  forget, empty});
    const size_t bound = 2'000'000, kept = 800'000;
    TWebServerSettings settings;
    settings.MaxPostMemory = bound;
    const struct {
        const char* what;
        int button;
    } cases[] = {{"a table's filter", 2}, {"a field's value not posted", 3}, {"a query's statement", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        Serve(settings);
        int taken = 0, refused = 0;
        std::vector<TBrowser> sessions;
        for (int session = 0; session < 5; ++session) {
            sessions.push_back(Browser());
            sessions.back().Get();
            for (int post = 0; post < 2; ++post) {
                const std::string value = c.button == 2 ? "name='" + std::string(400'000, char('a' + post)) + "'"
                                                        : std::string(400'000, char('a' + post));
                sessions.back().Click(c.button, {{"c1", value}});
                const std::string shown = sessions.back().Get();
                ++(shown.find("The form was not sent: the server is busy.") != std::string::npos ? refused : taken);
            }
        }
        EXPECT_GE(refused, 1);
        EXPECT_LE(size_t(taken) * kept, 2 * bound + kept);
    }
}

// The records a page's data set reads into memory count in what its session
// holds, whatever keeps them: a table's window, every record of a filtered
// table, a query's once opened. Sessions that only load such a page (and
// open the query) while a record holds 500 KB (1 MB at two bytes a
// character) each count it.
TEST_F(WebData, RecordsAPageReadsCountInWhatItsSessionHolds) {
    Exec(QStringLiteral("UPDATE customers SET name = '%1' WHERE id = 1").arg(QString(500'000, QLatin1Char('n'))));
    const struct {
        const char* what;
        std::function<void(TPageFormBase&)> add;
        int open;  // the button that opens the data set; -1: it opens with the page
    } cases[] = {
        {"a table's window", [this](TPageFormBase& page) { AddOpenTable(page, std::make_unique<TZxDBTableBlock>()); }, -1},
        {"every record of a filtered table",
         [this](TPageFormBase& page) {
             auto t = std::make_unique<TZxDBTableBlock>();
             t->Table.SetFilter(QStringLiteral("qty > 0"));
             t->Table.SetFiltered(true);
             AddOpenTable(page, std::move(t));
         },
         -1},
        {"a query's records",
         [](TPageFormBase& page) {
             auto q = std::make_unique<TZxDBQueryBlock>();
             q->DatabaseName = QStringLiteral("Db");
             q->SQL = QStringLiteral("SELECT * FROM customers ORDER BY id");
             AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(q));
             AddWebButton(page, QStringLiteral("Open"), QStringLiteral("Open"), {Command(ctOpenDataSet, QStringLiteral("Q"))});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        pages.clear();
        Project.Forms.clear();
        c.add(AddPage(QStringLiteral("Form1")));
        Serve();
        const size_t before = server->HeldPostBytes();
        std::vector<TBrowser> sessions;
        for (int i = 0; i < 3; ++i) {
            sessions.push_back(Browser());
            sessions.back().Get();
            if (c.open >= 0) sessions.back().Click(c.open);
        }
        const size_t held = server->HeldPostBytes() - before;
        EXPECT_GE(held, size_t(3 * 1'000'000));
        EXPECT_LE(held, size_t(3 * 1'100'000));
    }
}

namespace {
// The heap bytes in use, as the allocator counts them.
size_t LiveHeapBytes() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class WebDataRows : public WebData, public testing::WithParamInterface<TDbServer> {
protected:
    WebDataRows() : WebData(GetParam()) {}
    // The customers become rows records whose name holds characters.
    void FillWith(int rows, int characters) {
        const bool sqlite = GetParam() == TDbServer::Sqlite;
        Exec(QStringLiteral("DELETE FROM customers"));
        Exec(sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO customers SELECT i, i || replace(hex(zeroblob(%2)), '00', 'x'), 1, i FROM n")
                                .arg(rows)
                                .arg(characters)
                    : QStringLiteral("INSERT INTO customers SELECT i, i || repeat('x', %2), 1, i FROM generate_series(1, %1) i")
                          .arg(rows)
                          .arg(characters));
    }
};
}  // namespace

// Tables of few and many records of 1 KB to 1 MB each (two bytes a
// character held), shown one record at a time by a data-aware edit with a
// navigator: readers at addresses of their own open the page and step on
// through the records, to the last and back to the first. However large the
// records, what the server holds (counted, and on its heap) stays within
// twice its bound and what each session holds of its own: the readers past
// it are told the server is busy, and the first reader gets the page with its
// record. A table of small records lets every reader in.
TEST_P(WebDataRows, RecordsOfAnySizeKeepTheServerWithinItsBound) {
    if (GetParam() == TDbServer::Postgres) Exec(QStringLiteral("ALTER TABLE customers ALTER COLUMN name TYPE TEXT"));
    TPageFormBase& page = AddPage(QStringLiteral("Form1"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // c0
    auto navigator = std::make_unique<TZxDBNavigatorBlock>();
    navigator->DataSetName = QStringLiteral("T");
    AddObject(page, QStringLiteral("N"), otDBNavigator, 10, 10, std::move(navigator)).Width = 240;  // c1
    auto edit = std::make_unique<TZxDBEditBlock>();
    edit->DataSetName = QStringLiteral("T");
    edit->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("E"), otDBEdit, 10, 50, std::move(edit));  // c2
    TWebServerSettings settings;
    settings.MaxPostMemory = 8 << 20;
    constexpr int kReaders = 10;
    // what a session holds beside its records (its objects, its connection
    // and the database's cache of pages on it)
    constexpr size_t kOwn = 3 << 20;
    const struct {
        int rows, characters;
        bool allIn;
    } cases[] = {{3, 10, true}, {6000, 500, false}, {150, 50'000, false}, {40, 500'000, false}, {4, 500'000, false}};
    int c = 0;
    for (const auto& [rows, characters, allIn] : cases) {
        SCOPED_TRACE(testing::Message() << rows << " records of " << characters << " characters");
        server.reset();
        FillWith(rows, characters);
        Serve(settings);
        const size_t before = LiveHeapBytes();
        // the name of the record of id
        const auto name = [characters](int id) { return std::to_string(id) + std::string(size_t(characters), 'x'); };
        const auto heapGrowth = [before] {
            const size_t now = LiveHeapBytes();
            return now - std::min(now, before);
        };
        const size_t heapBound = 2 * settings.MaxPostMemory + size_t(kReaders) * kOwn;
        int in = 0, busy = 0, ended = 0;
        std::vector<std::pair<std::string, std::string>> readers;  // address, cookie
        for (int r = 0; r < kReaders; ++r) {
            const std::string at = "127.86." + std::to_string(c) + "." + std::to_string(r + 1);
            const auto shown = RawRequest(port, at.c_str(), "GET", "/", {}, {}, std::chrono::minutes(2));
            ASSERT_TRUE(shown);
            if (shown->Status == 503) {
                EXPECT_TRUE(Shows(shown->Body, "The server is busy")) << shown->Body.substr(0, 300);
                ++busy;
                continue;
            }
            ASSERT_EQ(shown->Status, 200);
            ++in;
            EXPECT_EQ(BoxValueOf(shown->Body, 2), name(1));
            const std::string cookie = shown->Cookie();
            readers.emplace_back(at, cookie);
            // Next, Next, Last, First: each record shown in turn, or, where
            // the server has no room for the step, the page says so and
            // keeps the record it showed
            std::string page = shown->Body;
            int id = 1;
            for (const auto& [command, to] : {std::pair{"1:n2", 2}, {"1:n2", 3}, {"1:n3", rows}, {"1:n0", 1}}) {
                RawRequest(port, at.c_str(), "POST", "/", cookie, "_rc=" + RenderCounterOf(page) + "&_shown=1&_data=" + command,
                           std::chrono::minutes(2));
                const auto again = RawRequest(port, at.c_str(), "GET", "/", cookie, {}, std::chrono::minutes(2));
                ASSERT_TRUE(again);
                ASSERT_EQ(again->Status, 200) << command;
                page = again->Body;
                const bool stopped = Shows(page, "the server is busy");
                // the first reader steps alone: its steps find room
                if (r == 0 && std::string(command) == "1:n2") EXPECT_FALSE(stopped) << command;
                if (!stopped) id = std::min(to, rows);
                EXPECT_EQ(BoxValueOf(page, 2), name(id)) << command;
            }
            EXPECT_LE(heapGrowth(), heapBound) << in << " readers in";
        }
        for (const auto& [at, cookie] : readers) {
            const auto again = RawRequest(port, at.c_str(), "GET", "/", cookie, {}, std::chrono::minutes(2));
            ASSERT_TRUE(again);
            ended += Shows(again->Body, "Your session has ended");
        }
        EXPECT_GE(in, 1);
        if (allIn) EXPECT_EQ(in, kReaders);
        EXPECT_EQ(in + busy, kReaders);
        EXPECT_EQ(ended, 0);
        EXPECT_LE(server->HeldPostBytes(), 2 * settings.MaxPostMemory + kOwn);
        EXPECT_LE(heapGrowth(), heapBound) << in << " readers in, " << busy << " told the server is busy";
        ++c;
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDataRows, testing::Values(TDbServer::Sqlite, TDbServer::Postgres), DbServerName);

// A page whose table holds a record of 200,000 characters (about 400 KB in
// every session showing it) and a user who copied a text of its own into a
// label (about 700 KB in all, within a sixteenth of the bound of 16 MB).
// Visitors at addresses of their own that load the page and click once
// (typing nothing, so each holds what its page read and nothing of its
// own): those the posted data has room for get it and keep their sessions;
// the rest, as a
// new session would pass the bound with what the last one read, are told
// the server is busy before anything is read, by the first page or by a new
// start, and get no session. The user keeps what it holds and its next
// click runs; the visitors' sessions that were made keep serving. Once the
// crowd's sessions end by their timeout, a newcomer gets the page again.
TEST_F(WebData, ANewcomerWithoutRoomForWhatThePageReadsIsToldTheServerIsBusy) {
    AddPageOfALargeRecord();
    auto minutes = std::make_shared<std::atomic<int>>(0);
    TWebServerSettings settings;
    settings.MaxPostMemory = 16 << 20;
    settings.SweepInterval = std::chrono::milliseconds(50);
    settings.Clock = [minutes] { return std::chrono::steady_clock::now() + std::chrono::minutes(minutes->load()); };
    Serve(settings);
    const char* const busy = "The server is busy. Please try again later.";
    struct TVisit {
        int status = 0;
        std::string cookie, page;
    };
    const auto visit = [&](const std::string& at, const std::string& path = "/", const std::string& cookie = {}) {
        TVisit v;
        if (const auto answer = RawRequest(port, at.c_str(), "GET", path, cookie, {}, std::chrono::seconds(30))) {
            v.status = answer->Status;
            v.cookie = answer->Cookie();
            v.page = answer->Body;
        }
        return v;
    };
    const auto click = [&](const std::string& at, const std::string& cookie, const std::string& text) {
        const TVisit shown = visit(at, "/", cookie);
        RawRequest(port, at.c_str(), "POST", "/", cookie,
                   "_rc=" + RenderCounterOf(shown.page) + "&_shown=1&_click=3&c1=" + text, std::chrono::seconds(30));
        return visit(at, "/", cookie);
    };
    const std::string user = "127.85.0.1", mine(150'000, 'u');
    const std::string userCookie = visit(user).cookie;
    ASSERT_FALSE(userCookie.empty());
    ASSERT_TRUE(Shows(click(user, userCookie, mine).page, mine.c_str()));

    std::vector<std::pair<std::string, std::string>> made;  // address, cookie
    int refused = 0;
    for (int i = 1; i <= 120 && refused < 3; ++i) {
        const std::string at = "127.85.1." + std::to_string(i);
        const size_t sessions = server->SessionCount();
        const TVisit v = visit(at);
        if (v.status == 200) {
            ASSERT_FALSE(v.cookie.empty());
            ASSERT_EQ(click(at, v.cookie, "").status, 200);
            made.emplace_back(at, v.cookie);
            continue;
        }
        ++refused;
        EXPECT_EQ(v.status, 503);
        EXPECT_TRUE(Shows(v.page, busy)) << v.page;
        EXPECT_TRUE(v.cookie.empty());
        EXPECT_EQ(server->SessionCount(), sessions);
    }
    ASSERT_EQ(refused, 3) << "the crowd never passed the bound";
    EXPECT_GE(made.size(), size_t(20));
    EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
    // a new start is refused alike, and the sessions made keep serving
    for (const char* path : {"/", "/start"}) {
        SCOPED_TRACE(path);
        const TVisit v = visit("127.85.2.1", path);
        EXPECT_EQ(v.status, 503);
        EXPECT_TRUE(Shows(v.page, busy)) << v.page;
        EXPECT_TRUE(v.cookie.empty());
    }
    for (const auto& [at, cookie] : made) {
        const TVisit again = visit(at, "/", cookie);
        EXPECT_EQ(again.status, 200) << at;
        EXPECT_FALSE(Shows(again.page, "Your session has ended")) << at;
    }
    const TVisit kept = visit(user, "/", userCookie);
    EXPECT_FALSE(Shows(kept.page, "Your session has ended"));
    EXPECT_TRUE(Shows(kept.page, mine.c_str()));
    EXPECT_TRUE(Shows(click(user, userCookie, "after").page, ">after<"));

    // the crowd's sessions time out (the user's was used since)
    minutes->store(6);
    ASSERT_EQ(visit(user, "/", userCookie).status, 200);
    minutes->store(12);
    TVisit newcomer;
    for (int tries = 0; tries < 200 && newcomer.status != 200; ++tries) {
        if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        newcomer = visit("127.85.3.1");
    }
    EXPECT_EQ(newcomer.status, 200);
    EXPECT_FALSE(newcomer.cookie.empty());
    EXPECT_TRUE(Shows(click(user, userCookie, "again").page, ">again<"));
}

// A page whose table holds a record of 200,000 characters (about 400 KB in
// every session showing it), a button that copies the edit into a label (c3)
// and one that goes to a plain page (c4); a bound of 16 MB.
class WebDataRoom : public WebData {
protected:
    struct TVisit {
        int status = 0;
        std::string cookie, page, retryAfter;
    };
    void SetUp() override {
        WebData::SetUp();
        TPageFormBase& page = AddPageOfALargeRecord();
        AddWebButton(page, QStringLiteral("Away"), QStringLiteral("Away"), {Command(ctGoToPage, QStringLiteral("Plain"))});  // c4
        AddWebLabel(AddPage(QStringLiteral("Plain")), QStringLiteral("Here"), QStringLiteral("plain page"));
        settings.MaxPostMemory = 16 << 20;
        Serve(settings);
    }
    // only a request that hangs runs out of it, however slow the machine
    static constexpr auto kHung = std::chrono::minutes(3);
    TVisit Visit(const std::string& at, const std::string& path = "/", const std::string& cookie = {}) {
        TVisit v;
        if (const auto answer = RawRequest(port, at.c_str(), "GET", path, cookie, {}, kHung)) {
            v.status = answer->Status;
            v.cookie = answer->Cookie();
            v.page = answer->Body;
            v.retryAfter = answer->Header("Retry-After");
        }
        return v;
    }
    TVisit Click(const std::string& at, const std::string& cookie, int button, const std::string& text = {}) {
        const TVisit shown = Visit(at, "/", cookie);
        RawRequest(port, at.c_str(), "POST", "/", cookie,
                   "_rc=" + RenderCounterOf(shown.page) + "&_shown=1&_click=" + std::to_string(button) + "&c1=" + text,
                   kHung);
        return Visit(at, "/", cookie);
    }
    static constexpr const char* kBusy = "The server is busy. Please try again later.";
    static constexpr const char* kEnded = "Your session has ended";
    TWebServerSettings settings;
};

// Visitors at addresses of their own that only load the page, far more than
// the bound holds: those the posted data has room for get the page and keep
// their sessions (a later visitor takes nothing from them: they may be
// typing), the rest are told at once that the server is busy, when to try
// again, and get no session, by the first page or by a new start. Every
// visitor let in then clicks what it typed and it runs; a user holding its
// own text keeps it and its next click runs.
TEST_F(WebDataRoom, VisitorsPastTheRoomAreToldTheServerIsBusyAndNobodysSessionEnds) {
    const std::string user = "127.85.0.1", mine(150'000, 'u');
    const std::string userCookie = Visit(user).cookie;
    ASSERT_FALSE(userCookie.empty());
    ASSERT_TRUE(Shows(Click(user, userCookie, 3, mine).page, mine.c_str()));

    std::vector<std::pair<std::string, std::string>> visitors;  // address, cookie
    int refused = 0;
    for (int i = 1; i <= 110; ++i) {
        const std::string at = "127.85.5." + std::to_string(i);
        const size_t sessions = server->SessionCount();
        const TVisit v = Visit(at, i % 2 ? "/" : "/start");
        if (v.status == 200 || v.status == 303) {
            ASSERT_FALSE(v.cookie.empty()) << at;
            visitors.emplace_back(at, v.cookie);
            continue;
        }
        ++refused;
        EXPECT_EQ(v.status, 503) << at;
        EXPECT_TRUE(Shows(v.page, kBusy)) << v.page;
        EXPECT_EQ(v.retryAfter, "5");
        EXPECT_TRUE(v.cookie.empty());
        EXPECT_EQ(server->SessionCount(), sessions);
    }
    EXPECT_GT(refused, 0) << "the visitors never passed the bound";
    EXPECT_GE(visitors.size(), size_t(20));
    EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
    for (const auto& [at, cookie] : visitors) {
        const TVisit typed = Click(at, cookie, 3, "typed");
        EXPECT_FALSE(Shows(typed.page, kEnded)) << at;
        EXPECT_TRUE(Shows(typed.page, ">typed<")) << at;
    }
    const TVisit mineKept = Visit(user, "/", userCookie);
    EXPECT_FALSE(Shows(mineKept.page, kEnded));
    EXPECT_TRUE(Shows(mineKept.page, mine.c_str()));
    EXPECT_TRUE(Shows(Click(user, userCookie, 3, "after").page, ">after<"));
}

// Newcomers arriving all at once while what a first page holds is not known
// yet (the record grew after the last first page was read): what the server
// holds stays within twice the bound and about a page all along, the
// newcomers past it are told the server is busy, when to try again, and get
// no session; a user in before keeps its session and its next form is taken.
TEST_F(WebDataRoom, ABurstOfNewcomersAtOnceStaysWithinTheBound) {
    Exec(QStringLiteral("UPDATE customers SET name = 'short' WHERE id = 1"));
    const std::string user = "127.85.0.1";
    const std::string userCookie = Visit(user).cookie;
    ASSERT_FALSE(userCookie.empty());
    ASSERT_TRUE(Shows(Click(user, userCookie, 3, "before").page, ">before<"));
    Exec(QStringLiteral("UPDATE customers SET name = '%1' WHERE id = 1").arg(QString(600'000, QLatin1Char('n'))));

    constexpr int kNewcomers = 100;
    std::vector<TVisit> visits(kNewcomers);
    size_t most = 0;  // the most the server held while they came
    {
        std::atomic<bool> done = false;
        std::thread watch([&] {
            while (!done) {
                most = std::max(most, server->HeldPostBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::vector<std::thread> crowd;
        for (int i = 0; i < kNewcomers; ++i)
            crowd.emplace_back([&, i] { visits[i] = Visit("127.85.6." + std::to_string(i + 1)); });
        for (auto& t : crowd) t.join();
        done = true;
        watch.join();
    }
    const size_t limit = settings.MaxPostMemory;
    EXPECT_LE(most, 2 * limit + limit / 16);
    EXPECT_LE(server->HeldPostBytes(), 2 * limit + limit / 16);
    size_t made = 0;
    for (int i = 0; i < kNewcomers; ++i) {
        const TVisit& v = visits[i];
        SCOPED_TRACE(i);
        if (v.status == 200) {
            EXPECT_FALSE(v.cookie.empty());
            ++made;
            continue;
        }
        EXPECT_EQ(v.status, 503);
        EXPECT_TRUE(Shows(v.page, kBusy)) << v.page;
        EXPECT_FALSE(v.retryAfter.empty());
        EXPECT_TRUE(v.cookie.empty());
    }
    EXPECT_GT(made, size_t(0));
    EXPECT_LE(server->SessionCount(), made + 1);
    // none of those let in was ended for another
    for (int i = 0; i < kNewcomers; ++i) {
        if (visits[i].status == 200) {
            EXPECT_FALSE(Shows(Visit("127.85.6." + std::to_string(i + 1), "/", visits[i].cookie).page, kEnded)) << i;
        }
    }
    const TVisit kept = Visit(user, "/", userCookie);
    EXPECT_FALSE(Shows(kept.page, kEnded));
    const TVisit typed = Click(user, userCookie, 3, "after the crowd");
    EXPECT_FALSE(Shows(typed.page, kEnded));
    EXPECT_TRUE(Shows(typed.page, ">after the crowd<")) << typed.page.substr(0, 2000);
}

// One address opening sessions over and over, far past what the bound
// holds: other addresses' users who loaded the page and have typed nothing
// yet keep their sessions and their typing is taken; once the room is full
// that address is told the server is busy.
TEST_F(WebDataRoom, OneAddressOpeningSessionsEndsNoOtherAddresssReaders) {
    std::vector<std::pair<std::string, std::string>> readers;  // address, cookie
    for (int i = 1; i <= 10; ++i) {
        const std::string at = "127.85.8." + std::to_string(i);
        const TVisit v = Visit(at);
        ASSERT_EQ(v.status, 200);
        readers.emplace_back(at, v.cookie);
    }
    const std::string one = "127.85.9.1";
    int made = 0;
    for (int i = 0; i < 90; ++i) {
        const TVisit v = Visit(one);
        if (v.status == 200) {
            ++made;
            continue;
        }
        EXPECT_EQ(v.status, 503);
        EXPECT_TRUE(Shows(v.page, kBusy)) << v.page;
        EXPECT_FALSE(v.retryAfter.empty());
    }
    EXPECT_GT(made, 0);
    EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
    for (const auto& [at, cookie] : readers) {
        SCOPED_TRACE(at);
        const TVisit typed = Click(at, cookie, 3, "typed");
        EXPECT_FALSE(Shows(typed.page, kEnded));
        EXPECT_TRUE(Shows(typed.page, ">typed<"));
    }
}

// A new start on a server whose posted data has no room for another session
// is judged before the session it replaces ends: the room that session
// holds counts for the new one, so a user on the data page starts again; a
// user whose session holds too little for that (it went to a plain page) is
// told the server is busy and keeps its session as it was.
TEST_F(WebDataRoom, ANewStartKeepsTheOldSessionWhereTheNewOneFindsNoRoom) {
    const std::string away = "127.85.7.1";
    const std::string awayCookie = Visit(away).cookie;
    ASSERT_FALSE(awayCookie.empty());
    ASSERT_TRUE(Shows(Click(away, awayCookie, 4).page, ">plain page<"));
    // a crowd that clicked once fills the room
    std::vector<std::pair<std::string, std::string>> crowd;  // address, cookie
    int refused = 0;
    for (int i = 1; i <= 120 && refused < 2; ++i) {
        const std::string at = "127.85.8." + std::to_string(i);
        const TVisit v = Visit(at);
        if (v.status != 200) {
            ++refused;
            continue;
        }
        ASSERT_FALSE(Shows(Click(at, v.cookie, 3).page, kEnded));
        crowd.emplace_back(at, v.cookie);
    }
    ASSERT_EQ(refused, 2) << "the crowd never passed the bound";

    const size_t sessions = server->SessionCount();
    const TVisit again = Visit(away, "/start", awayCookie);
    EXPECT_EQ(again.status, 503);
    EXPECT_TRUE(Shows(again.page, kBusy)) << again.page;
    EXPECT_EQ(again.retryAfter, "5");
    EXPECT_TRUE(again.cookie.empty());
    EXPECT_EQ(server->SessionCount(), sessions);
    const TVisit awayKept = Visit(away, "/", awayCookie);
    EXPECT_FALSE(Shows(awayKept.page, kEnded)) << awayKept.page;
    EXPECT_TRUE(Shows(awayKept.page, ">plain page<"));

    const auto& [at, cookie] = crowd.front();
    const TVisit started = Visit(at, "/start", cookie);
    EXPECT_EQ(started.status, 303) << started.page;
    ASSERT_FALSE(started.cookie.empty());
    EXPECT_NE(started.cookie, cookie);
    EXPECT_TRUE(Shows(Visit(at, "/", cookie).page, kEnded));
    const TVisit fresh = Visit(at, "/", started.cookie);
    EXPECT_EQ(fresh.status, 200);
    EXPECT_FALSE(Shows(fresh.page, kEnded));
    EXPECT_EQ(server->SessionCount(), sessions);
    EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
}
// Visitors from one, two or three addresses, one address after another,
// each load the page and click once until they are told the server is
// busy: an address takes new sessions only within its share of the room,
// so a newcomer from another address still gets the page and its click
// runs, and no session of the crowd ended for it.
class WebDataRoomShares : public WebDataRoom, public ::testing::WithParamInterface<int> {};

TEST_P(WebDataRoomShares, AFewAddressesFillingWhatTheyMayLeaveANewcomerItsSession) {
    std::vector<std::pair<std::string, std::string>> crowd;  // address, cookie
    for (int a = 1; a <= GetParam(); ++a) {
        const std::string at = "127.85.10." + std::to_string(a);
        for (int i = 0; i < 100; ++i) {
            const TVisit v = Visit(at);
            if (v.status != 200) {
                EXPECT_EQ(v.status, 503) << at;
                EXPECT_TRUE(Shows(v.page, kBusy)) << v.page;
                EXPECT_EQ(v.retryAfter, "5");
                EXPECT_TRUE(v.cookie.empty());
                break;
            }
            ASSERT_FALSE(Shows(Click(at, v.cookie, 3).page, kEnded)) << at;
            crowd.emplace_back(at, v.cookie);
        }
    }
    const size_t sessions = server->SessionCount();
    ASSERT_EQ(sessions, crowd.size());
    const std::string newcomer = "127.85.11.1";
    const TVisit page = Visit(newcomer);
    ASSERT_EQ(page.status, 200) << page.page;
    const TVisit typed = Click(newcomer, page.cookie, 3, "typed");
    EXPECT_TRUE(Shows(typed.page, ">typed<")) << typed.page.substr(0, 2000);
    EXPECT_EQ(server->SessionCount(), sessions + 1);
    EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
    for (const auto& [at, cookie] : crowd) EXPECT_FALSE(Shows(Visit(at, "/", cookie).page, kEnded)) << at;
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebDataRoomShares, ::testing::Values(1, 2, 3));

// Visitors from 30 addresses, one address after another, each load the
// page until they are told the server is busy (and, in the second case,
// click once each): each address fills its share of what those before it
// left, so together they fill the room of posted data. A reader at an
// address of its own came before them. Five fresh newcomers from addresses
// of their own then get the page and their clicks run, each in the place of
// sessions of the addresses holding most past their fair share: visitors
// at once; sessions that posted only once left idle for two minutes (on the
// server's clock: a minute after their clicks a newcomer is still told the
// server is busy). The sessions ended say so at their next request; every
// address keeps a session, and so does the reader.
TEST_F(WebDataRoom, AddressesOneAfterAnotherFillingWhatTheyMayLeaveNewcomersTheirSessions) {
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "sessions that clicked once" : "visitors");
        server.reset();
        auto minutes = std::make_shared<std::atomic<int>>(0);
        settings.Clock = [minutes] {
            return std::chrono::steady_clock::time_point(std::chrono::minutes(minutes->load()));
        };
        Serve(settings);
        const auto at = [posted](int kind, int n) {
            return "127.26." + std::to_string(30 + 10 * posted + kind) + "." + std::to_string(n);
        };
        const std::string reader = at(0, 1);
        const std::string readerCookie = Visit(reader).cookie;
        ASSERT_FALSE(readerCookie.empty());
        std::vector<std::pair<std::string, std::string>> crowd;  // address, cookie
        for (int a = 1; a <= 30; ++a)
            for (int i = 0; i < 100; ++i) {
                const TVisit v = Visit(at(1, a));
                if (v.status != 200) break;
                if (posted) ASSERT_FALSE(Shows(Click(at(1, a), v.cookie, 3, "crowd").page, kEnded));
                crowd.emplace_back(at(1, a), v.cookie);
            }
        if (posted) {
            *minutes = 1;
            EXPECT_EQ(Visit(at(2, 100)).status, 503);
            *minutes = 2;
        }
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            const TVisit page = Visit(at(2, i));
            ASSERT_EQ(page.status, 200) << page.page.substr(0, 500);
            EXPECT_TRUE(Shows(Click(at(2, i), page.cookie, 3, "typed").page, ">typed<"));
        }
        EXPECT_LE(server->HeldPostBytes(), size_t(2 * settings.MaxPostMemory));
        EXPECT_FALSE(Shows(Visit(reader, "/", readerCookie).page, kEnded));
        std::map<std::string, int> kept;
        int ended = 0;
        for (const auto& [address, cookie] : crowd) {
            const bool gone = Shows(Visit(address, "/", cookie).page, kEnded);
            ended += gone;
            kept[address] += !gone;
        }
        EXPECT_GE(ended, 1);
        // in the first case later addresses take earlier ones' visitors' places
        if (!posted) EXPECT_EQ(kept.size(), 30u);
        for (const auto& [address, count] : kept) EXPECT_GE(count, 1) << address;
    }
}
}  // namespace
