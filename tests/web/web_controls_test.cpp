#include "model/kinds/choice.h"
#include "tests/web/web_fixture.h"
#include "web/web_controls.h"

namespace {

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
bool Has(const QString& page, const char* text) { return page.contains(QLatin1String(text)); }

QString Rendered(TZxObject& record) {
    auto twin = CreateWebControl(record, 0);
    EXPECT_TRUE(twin);
    if (!twin) return {};
    THtmlWriter w;
    twin->Render(w);
    return w.Html();
}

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
    static_cast<TZxEditBlock&>(*edit->Properties).PasswordChar = 0;
    EXPECT_TRUE(Has(Rendered(*edit), "type=\"text\""));

    auto label = NewZxObject();
    label->ObjectType = otSimpleText;
    auto labelBlock = std::make_unique<TZxSimpleTextBlock>();
    labelBlock->Color = 0x0000FF;
    labelBlock->Transparent = true;
    label->Properties = std::move(labelBlock);
    EXPECT_FALSE(Has(Rendered(*label), "background"));
    static_cast<TZxSimpleTextBlock&>(*label->Properties).Transparent = false;
    EXPECT_TRUE(Has(Rendered(*label), "background:#ff0000"));
    label->Hint = QStringLiteral("a \"hint\"");
    EXPECT_TRUE(Has(Rendered(*label), "title=\"a &quot;hint&quot;\""));
    label->Visible = false;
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
    button->OnClickActions.Edit().Actions.push_back(Command(ctExit));
    EXPECT_TRUE(Has(Rendered(*button), "name=\"_click\""));

    // kinds without a twin, and a record whose block is of another kind
    auto panel = NewZxObject();
    EXPECT_FALSE(CreateWebControl(*panel, 0));
    button->ObjectType = otEdit;
    EXPECT_FALSE(CreateWebControl(*button, 0));
}

// Form1: Edit1, Edit2 (disabled), Check1 (checked), Radio1, Radio2 and
// Button1, whose click shows a message.
class WebInputsTest : public WebServerTest {
protected:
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

TEST_F(WebInputsTest, PostedValuesReachOnlyEnabledInputsAndMessagesShowOnce) {
    Serve();
    TBrowser browser = Browser();
    const std::string first = browser.Get();
    EXPECT_TRUE(Has(first, "checked"));
    browser.Click(5, {{"c0", "new\r\ntext"}, {"c1", "forced"}, {"_radio", "4"}});
    const std::string page = browser.Get();
    EXPECT_TRUE(Has(page, "value=\"newtext\""));
    EXPECT_TRUE(Has(page, "value=\"two\""));
    EXPECT_FALSE(Has(page, "forced"));
    EXPECT_TRUE(Has(page, "id=\"c4\" name=\"_radio\" value=\"4\" checked"));
    EXPECT_FALSE(Has(page, "id=\"c2\" name=\"c2\" value=\"1\" checked"));  // absent: unchecked
    EXPECT_FALSE(Has(page, "id=\"c3\" name=\"_radio\" value=\"3\" checked"));
    EXPECT_TRUE(Has(page, "Saved &lt;b&gt;"));
    EXPECT_FALSE(Has(browser.Get(), "Saved"));
}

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

}  // namespace
