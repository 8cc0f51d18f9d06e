/*
 * These tests check how stored form records become HTML and how a served page reacts to posts.
 * Rendered turns a single record into its twin control and returns that control's markup, so the
 * first test can inspect one record at a time. The fixtures build whole pages through
 * WebServerTest, serve them and drive a TBrowser. Each Click posts form fields keyed c0, c1, … in
 * the order the objects were added, then names the clicked control by its index. The server's
 * answer is then read with Get.
 */
#include "model/kinds/choice.h"
#include "model/kinds/image.h"
#include "tests/web/web_fixture.h"
#include "web/web_controls.h"

namespace {

// The std::string overload is for pages fetched from the server; the QString overload is for
// markup from Rendered.
bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
bool Has(const QString& page, const char* text) { return page.contains(QLatin1String(text)); }

// Returns an empty string when no twin exists, so the calling test records a failure but keeps
// running instead of dereferencing null.
QString Rendered(TZxObject& record) {
    auto twin = CreateWebControl(record, 0);
    EXPECT_TRUE(twin);
    if (!twin) return {};
    THtmlWriter w;
    twin->Render(w);
    return w.Html();
}

// Each section changes one field of a block and re-renders it, so every expectation depends on
// that one field.
TEST(WebControls, EachTwinShowsWhatItsBlockStores) {
    auto edit = NewZxObject();
    edit->ObjectType = otEdit;
    auto editBlock = std::make_unique<TZxEditBlock>();
    editBlock->Text = QStringLiteral("hidden text");
    editBlock->PasswordChar = u'*';
    editBlock->MaxLength = 8;
    edit->Properties = std::move(editBlock);
    const QString password = Rendered(*edit);
    EXPECT_TRUE(Has(password, "type=\"password\""));
    EXPECT_TRUE(Has(password, "maxlength=\"8\""));
    EXPECT_FALSE(Has(password, "hidden text"));  // a password never goes back to the browser
    // Clearing PasswordChar turns the same record back into a plain text input.
    static_cast<TZxEditBlock&>(*edit->Properties).PasswordChar = 0;
    EXPECT_TRUE(Has(Rendered(*edit), "type=\"text\""));

    auto label = NewZxObject();
    label->ObjectType = otSimpleText;
    auto labelBlock = std::make_unique<TZxSimpleTextBlock>();
    // The stored colour keeps red in its low byte: 0x0000FF is expected to render as #ff0000.
    labelBlock->Color = 0x0000FF;
    labelBlock->Transparent = true;
    label->Properties = std::move(labelBlock);
    EXPECT_FALSE(Has(Rendered(*label), "background"));
    static_cast<TZxSimpleTextBlock&>(*label->Properties).Transparent = false;
    EXPECT_TRUE(Has(Rendered(*label), "background:#ff0000"));
    label->Hint = QStringLiteral("a \"hint\"");
    // Quotes in the hint must be escaped so they cannot close the title attribute early.
    EXPECT_TRUE(Has(Rendered(*label), "title=\"a &quot;hint&quot;\""));
    label->Visible = false;
    // An invisible record renders nothing at all, not even an empty element.
    EXPECT_TRUE(Rendered(*label).isEmpty());

    // a bevel is the same rule whatever its shape
    auto bevel = NewZxObject();
    bevel->ObjectType = otBevel;
    auto bevelBlock = std::make_unique<TZxBevelBlock>();
    bevelBlock->Shape = bsLeftLine;
    bevel->Properties = std::move(bevelBlock);
    EXPECT_TRUE(Rendered(*bevel).startsWith(QStringLiteral("<hr ")));

    // a button without click actions does not post a click
    auto button = NewZxObject();
    button->ObjectType = otStandardButton;
    button->Properties = std::make_unique<TZxStandardButtonBlock>();
    EXPECT_FALSE(Has(Rendered(*button), "_click"));
    // A single click action is enough to make the button submit a _click field.
    button->OnClickActions.Edit().Actions.push_back(Command(ctExit));
    EXPECT_TRUE(Has(Rendered(*button), "name=\"_click\""));

    // kinds without a twin, and a record whose block is of another kind
    auto panel = NewZxObject();
    // The panel record keeps the kind NewZxObject gives it, and that kind has no twin.
    EXPECT_FALSE(CreateWebControl(*panel, 0));
    button->ObjectType = otEdit;
    // The kind says edit, but the block is still a button block, so no twin is made rather than
    // one reading the wrong block.
    EXPECT_FALSE(CreateWebControl(*button, 0));
}

// Form1: Edit1, Edit2 (disabled), Check1 (checked), Radio1, Radio2 and
// Button1, whose click shows a message.
class WebInputsTest : public WebServerTest {
protected:
    // The controls get ids c0 to c5 in the order added: Edit1, Edit2, Check1, Radio1, Radio2,
    // Button1.
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        AddWebEdit(a, QStringLiteral("Edit1"), QStringLiteral("one"));
        AddWebEdit(a, QStringLiteral("Edit2"), QStringLiteral("two")).Enable = false;
        auto check = std::make_unique<TZxCheckBoxBlock>();
        check->Checked = true;
        check->Caption = QStringLiteral("Check");
        AddObject(a, QStringLiteral("Check1"), otCheckBox, 10, 100, std::move(check));
        AddObject(a, QStringLiteral("Radio1"), otRadioButton, 10, 130, std::make_unique<TZxRadioButtonBlock>());
        AddObject(a, QStringLiteral("Radio2"), otRadioButton, 10, 160, std::make_unique<TZxRadioButtonBlock>());
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Save"), {Message(QStringLiteral("Saved <b>"))});
    }
};

// Clicking 5 clicks Button1. c1 is Edit2, c2 is Check1, and the radio value 4 picks Radio2.
TEST_F(WebInputsTest, PostedValuesReachOnlyEnabledInputsAndMessagesShowOnce) {
    Serve();
    TBrowser browser = Browser();
    const std::string first = browser.Get();
    EXPECT_TRUE(Has(first, "checked"));
    browser.Click(5, {{"c0", "new\r\ntext"}, {"c1", "forced"}, {"_radio", "4"}});
    const std::string page = browser.Get();
    // The line break in the posted text is stripped, leaving newtext.
    EXPECT_TRUE(Has(page, "value=\"newtext\""));
    // Edit2 is disabled, so its posted value is ignored and it keeps two.
    EXPECT_TRUE(Has(page, "value=\"two\""));
    EXPECT_FALSE(Has(page, "forced"));
    EXPECT_TRUE(Has(page, "id=\"c4\" name=\"_radio\" value=\"4\" checked"));
    // A checkbox left out of the post is read as unchecked.
    EXPECT_FALSE(Has(page, "id=\"c2\" name=\"c2\" value=\"1\" checked"));  // absent: unchecked
    EXPECT_FALSE(Has(page, "id=\"c3\" name=\"_radio\" value=\"3\" checked"));
    // The message text is HTML-escaped when shown.
    EXPECT_TRUE(Has(page, "Saved &lt;b&gt;"));
    // The message is gone on the next Get, so it is shown only once.
    EXPECT_FALSE(Has(browser.Get(), "Saved"));
}

// Rendering stops at the first object without a twin, so later objects never reach the page.
TEST_F(WebServerTest, AKindWithoutTwinEndsThePageThere) {
    TPageFormBase& a = AddPage(QStringLiteral("Form1"));
    AddWebLabel(a, QStringLiteral("Label1"), QStringLiteral("before the panel"));
    AddObject(a, QStringLiteral("Panel1"), otPanel, 0, 0, CreateKindBlock(otPanel));
    AddWebLabel(a, QStringLiteral("Label2"), QStringLiteral("after the panel"));
    Serve();
    TBrowser browser = Browser();
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "before the panel"));
    EXPECT_FALSE(Has(page, "after the panel"));
}

// Form1 (300 x 200): List1 (a, b, c), Combo1 (x, y), Image1 (a red picture)
// and Button1, whose click calls methods of the twins and sets the image.
class WebListsTest : public WebServerTest {
protected:
    // The ids here are c0 List1, c1 Combo1, c2 Image1 and c3 Button1.
    void SetUp() override {
        WebServerTest::SetUp();
        TPageFormBase& a = AddPage(QStringLiteral("Form1"));
        a.PanelObject->Width = 300;
        a.PanelObject->Height = 200;
        auto list = std::make_unique<TZxListBoxBlock>();
        list->Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        AddObject(a, QStringLiteral("List1"), otListBox, 10, 10, std::move(list));
        auto combo = std::make_unique<TZxComboBoxBlock>();
        combo->Items = {QStringLiteral("x"), QStringLiteral("y")};
        AddObject(a, QStringLiteral("Combo1"), otComboBox, 10, 60, std::move(combo));
        auto image = std::make_unique<TZxImageBlock>();
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        image->Picture.SetGraphic(GraphicFromImage(TGraphicClass::PngImage, red));
        image->Stretch = true;
        AddObject(a, QStringLiteral("Image1"), otImage, 150, 10, std::move(image));
        TZxAction addItem = Action(ctCallObjectMethod, QStringLiteral("List1"), QStringLiteral("AddItem"),
                                   QStringLiteral("\nd"));
        TZxAction select = Action(ctCallObjectMethod, QStringLiteral("Combo1"), QStringLiteral("SetItemIndex"),
                                  QStringLiteral("\n1"));
        TZxAction message = Message(QStringLiteral("List shows b"));
        // This branch runs the message only when List1's condition with 1 holds; the posted index
        // 1 below makes it hold.
        TZxAction ifSelected = Command(ctIfThenElse, QStringLiteral("List1"), QStringLiteral("1"), 4);
        ifSelected.Actions1 = List({message});
        // The set-image command has no picture, and the test expects it to remove the image.
        TZxAction clearImage = Command(ctSetObjectImage, {}, QStringLiteral("Image1"));
        AddWebButton(a, QStringLiteral("Button1"), QStringLiteral("Go"), {ifSelected, addItem, select, clearImage});
    }
};

TEST_F(WebListsTest, ListsPostTheirIndexAndTwinsAnswerMethodCalls) {
    Serve();
    TBrowser browser = Browser();
    const std::string first = browser.Get();
    // the form has the stored page's size
    EXPECT_TRUE(Has(first, "width:300px;height:200px;"));
    // List options use their zero-based index as the value, so c is 2.
    EXPECT_TRUE(Has(first, "<option value=\"2\">c</option>"));
    // the picture is fetched by its id with the session's cookie, and by nobody else
    const size_t at = first.find("/img/");
    ASSERT_NE(at, std::string::npos);
    // The path is /img/ (5 characters) plus a 16-character id.
    const std::string path = first.substr(at, 5 + 16);
    httplib::Client raw("127.0.0.1", port);
    httplib::Headers cookie{{"Cookie", browser.CookieHeader()}};
    auto png = raw.Get(path.c_str(), cookie);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    const QImage shown = QImage::fromData(QByteArray::fromStdString(png->body));
    // The 8 x 8 picture has Stretch set, so the test expects it to be served at 120 x 25.
    EXPECT_EQ(shown.size(), QSize(120, 25));  // stretched over the object
    EXPECT_EQ(shown.pixel(60, 12), qRgb(255, 0, 0));
    // The same path fetched without the session cookie is refused.
    EXPECT_EQ(raw.Get(path.c_str())->status, 404);
    EXPECT_EQ(raw.Get("/img/0000000000000000", cookie)->status, 404);
    // A path that tries to climb out of the image folder is refused.
    EXPECT_EQ(raw.Get("/img/../web.zqm", cookie)->status, 404);

    // the list posts the chosen index; the click's list sees it
    browser.Click(3, {{"c0", "1"}, {"c1", "0"}});
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "List shows b"));
    EXPECT_TRUE(Has(page, "<option value=\"3\">d</option>"));
    EXPECT_TRUE(Has(page, "<option value=\"1\" selected>y</option>"));
    EXPECT_FALSE(Has(page, "/img/"));  // set image without a picture clears it
    // an index outside the items changes nothing
    browser.Click(3, {{"c0", "9"}});
    // Posting 9 is out of range for the four items, so List1 keeps its earlier index 1 (b).
    EXPECT_TRUE(Has(browser.Get(), "<option value=\"1\" selected>b</option>"));
}
}  // namespace
