// The data twins of a web page beyond the grid and the edit: lookup and
// calculated fields with their display formats, the picture, list, combo and
// lookup twins showing and writing the current record, and the methods that
// actions call on the grid and the data-aware twins.

#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "tests/web/web_data_fixture.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace {

class WebDataTwins : public WebData, public testing::WithParamInterface<TDbServer> {
protected:
    WebDataTwins() : WebData(GetParam()) {}

    template <typename Block> static std::unique_ptr<Block> Bound(const char* field, const char* dataSet = "T") {
        auto b = std::make_unique<Block>();
        b->DataSetName = QString::fromLatin1(dataSet);
        b->DataField = QString::fromLatin1(field);
        return b;
    }
    // A lookup control of the qty field that lists T's names by id.
    template <typename Block> static std::unique_ptr<Block> NamesOfT() {
        auto b = Bound<Block>("qty");
        b->ListDataSetName = QStringLiteral("T");
        b->KeyField = QStringLiteral("id");
        b->ListField = QStringLiteral("name");
        return b;
    }
    static size_t Count(const std::string& html, const std::string& what) {
        size_t n = 0;
        for (size_t p = html.find(what); p != std::string::npos; p = html.find(what, p + 1)) ++n;
        return n;
    }
    // The opening tag of the element with id c<index>.
    static std::string Tag(const std::string& html, int index) {
        const size_t p = html.find("id=\"c" + std::to_string(index) + "\"");
        if (p == std::string::npos) return {};
        const size_t start = html.rfind('<', p);
        return html.substr(start, html.find('>', p) - start + 1);
    }
    QStringList Row(int id) {
        QStringList row;
        Select(QStringLiteral("SELECT name, price, qty FROM customers WHERE id = %1").arg(id), [&](QSqlQuery& q) {
            if (q.next())
                for (int i = 0; i < 3; ++i) row << q.value(i).toString();
        });
        return row;
    }
};

// A calculated field of 10 + 2.5 - 1.
TTableCalField Calculated(const char* name, TFieldType type) {
    return {QString::fromLatin1(name), type, 20, {{{}, QStringLiteral("10"), {}}, {{}, QStringLiteral("2.5"), {}}},
            {{{}, QStringLiteral("1"), {}}}};
}

}  // namespace

TEST_P(WebDataTwins, LookupAndCalculatedFieldsShowWithTheirFormats) {
    TPageFormBase& page = AddPage(QStringLiteral("Fields"));
    auto t = std::make_unique<TZxDBTableBlock>();
    // the lookup's data set is a query further down the page
    t->Fields = {{QStringLiteral("Buyer"), ftString, 20, QStringLiteral("qty"), QStringLiteral("Q"), QStringLiteral("id"),
                  QStringLiteral("name")}};
    t->CalFields = {Calculated("Net", ftCurrency), Calculated("NetText", ftString)};
    // a format names its field exactly; "QTY" hooks qty but shows the plain text
    t->FieldFormats = {{"name", "[~]"}, {"price", "0.00"}, {"QTY", "0.00"}};
    AddOpenTable(page, std::move(t));
    auto g = std::make_unique<TZxDBGridBlock>();
    g->DataSetName = QStringLiteral("T");
    for (const char* f : {"name", "Buyer", "Net", "NetText", "price", "qty"}) {
        TDBGridColumn c;
        c.FieldName = QString::fromLatin1(f);
        g->Columns.push_back(c);
    }
    AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(g)).Width = 400;
    auto q = std::make_unique<TZxDBQueryBlock>();
    q->DatabaseName = QStringLiteral("Db");
    q->SQL = QStringLiteral("SELECT id, name FROM customers");
    q->Query.SQL = q->SQL;
    q->Query.SetConnection(GeneralForm->DBConnections[0]->Database());
    q->Query.Open();
    AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(q));
    Serve();

    TBrowser b = Browser();
    const std::string html = b.Get();
    for (const char* name : {">[Ada]</td>", ">[O&#39;Brien]</td>", ">[Cy]</td>"}) EXPECT_EQ(Count(html, name), 1u) << name;
    // qty 4 has no id; qty 1 is Ada's, 3 Cy's
    EXPECT_EQ(Count(html, ">Ada</td>"), 1u) << html;
    EXPECT_EQ(Count(html, ">Cy</td>"), 1u);
    // both calculated fields on every row: the currency value and its text
    EXPECT_EQ(Count(html, ">11.5</td>"), 6u);
    EXPECT_EQ(Count(html, ">2.50</td>"), 1u);
    EXPECT_EQ(Count(html, ">1234.50</td>"), 1u);
    EXPECT_EQ(Count(html, ">4</td>"), 1u);
    EXPECT_EQ(Count(html, ">4.00</td>"), 0u);
}

TEST_P(WebDataTwins, PictureListComboAndLookupTwinsShowAndWriteTheCurrentRecord) {
    QImage red(6, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    Exec(QStringLiteral("DROP TABLE IF EXISTS pictures"));
    Exec(QStringLiteral("CREATE TABLE pictures (id INTEGER PRIMARY KEY, pic %1)").arg(BlobType()));
    // the picture's bytes as a hexadecimal literal each server reads
    const QString hex = QString::fromLatin1(png.toHex());
    Exec(QStringLiteral("INSERT INTO pictures VALUES (1, %1)")
             .arg(BlobType() == u"BLOB" ? QStringLiteral("X'%1'").arg(hex) : QStringLiteral("'\\x%1'").arg(hex)));

    TPageFormBase& page = AddPage(QStringLiteral("Twins"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());                                          // 0
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>(), QStringLiteral("P"), QStringLiteral("pictures"));  // 1
    TZxObject& image = AddObject(page, QStringLiteral("DI"), otDBImage, 300, 10, Bound<TZxDBImageBlock>("pic", "P"));
    image.Width = 40;
    image.Height = 30;
    auto list = Bound<TZxDBListBoxBlock>("name");
    list->Items = {QStringLiteral("Ada"), QStringLiteral("Bo"), QStringLiteral("Cy")};
    AddObject(page, QStringLiteral("DL"), otDBListBox, 10, 10, std::move(list)).Height = 60;  // 3
    auto combo = Bound<TZxDBComboBoxBlock>("price");
    combo->Items = {QStringLiteral("2.5"), QStringLiteral("7")};
    AddObject(page, QStringLiteral("DC"), otDBComboBox, 10, 80, std::move(combo));  // 4
    AddObject(page, QStringLiteral("LC"), otDBLookupComboBox, 10, 120, NamesOfT<TZxDBLookupComboBoxBlock>());  // 5
    auto readOnly = Bound<TZxDBEditBlock>("name");
    readOnly->ReadOnly = true;
    AddObject(page, QStringLiteral("RO"), otDBEdit, 10, 160, std::move(readOnly));  // 6
    AddWebButton(page, QStringLiteral("Post"), QStringLiteral("Post"), {Command(ctDataSetPost, QStringLiteral("T"))});  // 7
    Serve();

    TBrowser b = Browser();
    const std::string html = b.Get();
    // the picture at its origin in the control's size
    const size_t at = html.find("/img/");
    ASSERT_NE(at, std::string::npos) << html;
    const QImage shown = QImage::fromData(QByteArray::fromStdString(b.Get(html.substr(at, 5 + 16))), "PNG");
    ASSERT_EQ(shown.size(), QSize(40, 30));
    EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 255, 255));
    // each choice shows the current record's value
    EXPECT_NE(html.find("<option value=\"0\" selected>Ada</option>"), std::string::npos) << html;
    EXPECT_NE(html.find("<option value=\"0\" selected>2.5</option>"), std::string::npos);
    // Ada's qty 4 is no id of the list: the lookup shows no choice
    EXPECT_NE(html.find("<option value=\"-1\" selected></option><option value=\"0\">Ada</option>"
                        "<option value=\"1\">O&#39;Brien</option><option value=\"2\">Cy</option>"),
              std::string::npos);

    // the list writes its item, the combo its item, the lookup the chosen
    // record's key; the read-only edit and an index outside the choices write nothing
    b.Click(7, {{"c3", "2"}, {"c4", "1"}, {"c5", "1"}, {"c6", "Forged"}});
    EXPECT_EQ(Row(1), (QStringList{"Cy", "7", "2"}));
    b.Get();
    b.Post({{"_shown", "1"}, {"c3", "9"}, {"c4", "-1"}, {"c5", "x"}});
    EXPECT_EQ(Row(1), (QStringList{"Cy", "7", "2"}));
    EXPECT_NE(b.Get().find("<option value=\"1\" selected>O&#39;Brien</option>"), std::string::npos);
}

TEST_P(WebDataTwins, GridPagesAndDataControlsAnswerTheirMethods) {
    TPageFormBase& page = AddPage(QStringLiteral("Methods"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    auto paged = std::make_unique<TZxDBGridBlock>();
    paged->DataSetName = QStringLiteral("T");
    paged->WebFromStart = false;
    paged->WebRowLimit = 2;
    AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(paged));  // 1
    auto fromStart = std::make_unique<TZxDBGridBlock>();
    fromStart->DataSetName = QStringLiteral("T");
    AddObject(page, QStringLiteral("G1"), otDBGrid, 10, 60, std::move(fromStart));  // 2
    AddObject(page, QStringLiteral("DT"), otDBText, 10, 120, Bound<TZxDBTextBlock>("name"));  // 3
    auto combo = Bound<TZxDBComboBoxBlock>("name");
    combo->Items = {QStringLiteral("Ada")};
    AddObject(page, QStringLiteral("DC"), otDBComboBox, 10, 160, std::move(combo));  // 4
    AddObject(page, QStringLiteral("LC"), otDBLookupComboBox, 10, 200, NamesOfT<TZxDBLookupComboBoxBlock>());  // 5
    const auto call = [](const char* receiver, const char* method, const char* args = "") {
        return Action(ctCallObjectMethod, QString::fromLatin1(receiver), QString::fromLatin1(method), QString::fromLatin1(args));
    };
    AddWebButton(page, QStringLiteral("Next"), QStringLiteral("Next"),
                 {call("G", "NextPage"), call("G1", "NextPage"), call("DC", "AddItem", "\nZed"), call("LC", "SetFocus"),
                  call("LC", "AddItem", "\nNone")});  // 6
    AddWebButton(page, QStringLiteral("Prior"), QStringLiteral("Prior"), {call("G", "PriorPage")});  // 7
    Serve();

    TBrowser b = Browser();
    std::string html = b.Get();
    EXPECT_NE(html.find(">Ada</span>"), std::string::npos);
    EXPECT_EQ(Tag(html, 5).find("autofocus"), std::string::npos);
    b.Click(6);
    html = b.Get();
    // moved by the row limit; the grid that shows rows from the first one moves nothing, silently
    EXPECT_NE(html.find(">Cy</span>"), std::string::npos) << html;
    EXPECT_EQ(html.find("FromStart"), std::string::npos);
    // the item goes into the combo's own list, never into the data set
    EXPECT_NE(html.find(">Zed</option>"), std::string::npos);
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cy"}));
    // the lookup takes the focus; its choices come from its data set only
    EXPECT_NE(Tag(html, 5).find("autofocus"), std::string::npos);
    EXPECT_EQ(html.find(">None</option>"), std::string::npos);
    b.Click(7);
    html = b.Get();
    EXPECT_NE(html.find(">Ada</span>"), std::string::npos);
    // the focus was asked for once
    EXPECT_EQ(Tag(html, 5).find("autofocus"), std::string::npos);
}

TEST_P(WebDataTwins, ListComboAndLookupTwinsTakeTheColourSet) {
    TPageFormBase& page = AddPage(QStringLiteral("Colours"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    AddObject(page, QStringLiteral("DL"), otDBListBox, 10, 10, Bound<TZxDBListBoxBlock>("name"));  // 1
    AddObject(page, QStringLiteral("DC"), otDBComboBox, 10, 50, Bound<TZxDBComboBoxBlock>("name"));  // 2
    AddObject(page, QStringLiteral("LL"), otDBLookupListBox, 10, 90, NamesOfT<TZxDBLookupListBoxBlock>());  // 3
    AddObject(page, QStringLiteral("LC"), otDBLookupComboBox, 10, 130, NamesOfT<TZxDBLookupComboBoxBlock>());  // 4
    // red, stored as BGR
    const auto red = [](const char* name) { return Command(ctSetObjectColor, {}, QString::fromLatin1(name), 0x0000FF); };
    AddWebButton(page, QStringLiteral("Paint"), QStringLiteral("Paint"), {red("DL"), red("DC"), red("LL"), red("LC")});  // 5
    Serve();
    TBrowser b = Browser();
    std::string html = b.Get();
    for (int index = 1; index <= 4; ++index) EXPECT_NE(Tag(html, index).find("background:#ffffff;"), std::string::npos) << index;
    b.Click(5);
    html = b.Get();
    for (int index = 1; index <= 4; ++index) EXPECT_NE(Tag(html, index).find("background:#ff0000;"), std::string::npos) << index;
}

// The table and query methods called from a page's lists work on the data
// sets of the session's page; the labels L1 to L4 (c2 to c5) show what they read.
TEST_P(WebDataTwins, TableAndQueryMethodsWorkOnThePagesDataSets) {
    Project.Variables.push_back(NewVariable(QStringLiteral("S"), vtString));
    Project.Variables.push_back(NewVariable(QStringLiteral("N"), vtInteger));
    Project.Variables.push_back(NewVariable(QStringLiteral("F"), vtFloat));
    Project.Variables.push_back(NewVariable(QStringLiteral("B"), vtBoolean));
    TPageFormBase& page = AddPage(QStringLiteral("Methods"));
    AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // 0
    auto q = std::make_unique<TZxDBQueryBlock>();
    q->DatabaseName = QStringLiteral("Db");
    q->SQL = QStringLiteral("SELECT id, name FROM customers WHERE qty > 3");
    AddObject(page, QStringLiteral("Q"), otDBQuery, 0, 0, std::move(q));  // 1
    for (int i = 1; i <= 4; ++i) AddWebLabel(page, QStringLiteral("L%1").arg(i), QStringLiteral("-"));  // 2 to 5
    const auto call = [](const char* receiver, const char* method, const char* args = "") {
        return Action(ctCallObjectMethod, QString::fromLatin1(receiver), QString::fromLatin1(method), QString::fromLatin1(args));
    };
    const auto show = [&](const char* label) { return call(label, "SetCaption", "\n~~S"); };
    const auto count = Action(ctIntToStr, QStringLiteral("~~S"), QStringLiteral("~~N"));
    auto whether = [&](const char* label) {
        TZxAction a = Command(ctIfThenElse, QStringLiteral("~~B"), {}, -1);
        a.Actions1 = List({Command(ctSetObjectText, QStringLiteral("active"), QString::fromLatin1(label))});
        a.Actions2 = List({Command(ctSetObjectText, QStringLiteral("closed"), QString::fromLatin1(label))});
        return a;
    };
    AddWebButton(page, QStringLiteral("Read"), QStringLiteral("Read"),
                 {call("T", "GetRecordCount", "\n~~N"), count, show("L1"),
                  call("T", "Next"), call("T", "GetFieldValue", "\nname\n~~S"), show("L2"),
                  call("T", "GetValue", "\nprice\n~~F"), Action(ctFloatToStr, QStringLiteral("~~S"), QStringLiteral("~~F")), show("L3"),
                  call("T", "Insert"), call("T", "GetState", "\n~~N"), call("T", "Cancel"), count, show("L4")});  // 6
    AddWebButton(page, QStringLiteral("Write"), QStringLiteral("Write"),
                 {call("T", "Locate", "\nname\nC\n~\n~"), call("T", "Edit"), call("T", "SetFieldValue", "\nname\nCyd"),
                  call("T", "Post"), call("T", "SetFilter", "\nqty > 2"), call("T", "GetRecordCount", "\n~~N"), count,
                  show("L1")});  // 7
    AddWebButton(page, QStringLiteral("Query"), QStringLiteral("Query"),
                 {call("Q", "GetActive", "\n~~B"), whether("L1"), call("Q", "Open"), call("Q", "GetActive", "\n~~B"),
                  whether("L2"), call("Q", "GetRecordCount", "\n~~N"), count, show("L3"),
                  call("Q", "SetSQL", "\nUPDATE customers SET qty = 7 WHERE id = 2"), call("Q", "ExecuteSQL"),
                  call("Q", "GetActive", "\n~~B"), whether("L4")});  // 8
    Serve();

    const auto labels = [](const std::string& html) {
        std::vector<std::string> texts;
        for (int index = 2; index <= 5; ++index) {
            const std::string tag = Tag(html, index);
            const size_t start = html.find(tag) + tag.size();
            texts.push_back(html.substr(start, html.find('<', start) - start));
        }
        return texts;
    };
    using Texts = std::vector<std::string>;
    TBrowser b = Browser();
    b.Get();
    b.Click(6);
    // three rows; the second's name and price; insert state
    EXPECT_EQ(labels(b.Get()), (Texts{"3", "O&#39;Brien", "1234.5", "3"}));
    b.Click(7);
    // the partial key found Cy; the filter leaves Ada and Cyd
    EXPECT_EQ(labels(b.Get()), (Texts{"2", "O&#39;Brien", "1234.5", "3"}));
    EXPECT_EQ(Names(), (QStringList{"Ada", "O'Brien", "Cyd"}));
    b.Click(8);
    // the query opened with its rows; running a statement leaves it closed
    EXPECT_EQ(labels(b.Get()), (Texts{"closed", "active", "1", "closed"}));
    EXPECT_EQ(Row(2), (QStringList{"O'Brien", "1234.5", "7"}));
    // another session's page has its own data sets, untouched
    TBrowser other = Browser();
    other.Get();
    other.Click(6);
    EXPECT_EQ(labels(other.Get()), (Texts{"3", "O&#39;Brien", "1234.5", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDataTwins, testing::Values(TDbServer::Sqlite, TDbServer::Postgres), DbServerName);
