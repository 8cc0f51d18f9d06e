// The method catalogue on the twins of a web page: every call goes through
// ExecuteMethod with the web flag and a twin in slot 0, and changes what the
// twin renders next.

#include "catalogue/string_list.h"
#include "model/kinds/choice.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "web/catalogue_web_host.h"
#include "web/web_controls.h"

#include <QtCore/QTemporaryDir>

namespace {

class WebMethodsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        SetCatalogueHost(std::make_unique<TWebCatalogueHost>());
    }
    // A twin of the kind over a record holding block.
    TWebControl& Twin(TObjectType kind, std::unique_ptr<TKindBlock> block) {
        records.push_back(NewZxObject());
        TZxObject& r = *records.back();
        r.ObjectName = QStringLiteral("Object%1").arg(records.size());
        r.ObjectType = kind;
        r.Width = 40;
        r.Height = 20;
        r.Properties = std::move(block);
        twins.push_back(CreateWebControl(r, int(twins.size())));
        EXPECT_TRUE(twins.back());
        return *twins.back();
    }
    // Calls the method with slots after the receiver: "@name" a fixture
    // variable, anything else a raw constant.
    std::optional<QString> Call(TWebControl& twin, const char* method, std::vector<QString> lines = {}) {
        auto receiver = NewVariable({}, vtPointer);
        receiver->PointerValue = QPointer<QObject>(&twin);
        TMethodArgs args{receiver};
        for (const QString& l : lines) args.push_back(l.startsWith(u'@') ? vars.at(l.mid(1)) : Raw(l));
        return ErrorOf([&] {
            ExecuteMethod(twin.ZxObject->ObjectType, QLatin1String(method), args, int(args.size()), true);
        });
    }
    PVariable& Out(const QString& name, TVariableType type) { return vars[name] = NewVariable(name, type); }
    QString Html(TWebControl& twin) {
        THtmlWriter w;
        twin.Render(w);
        return w.Html();
    }

    std::vector<std::unique_ptr<TZxObject>> records;
    std::vector<std::unique_ptr<TWebControl>> twins;
    std::map<QString, PVariable> vars;
};

TEST_F(WebMethodsTest, EditChoiceAndMemoMethodsActOnTheirTwins) {
    TWebControl& edit = Twin(otEdit, std::make_unique<TZxEditBlock>());
    EXPECT_EQ(Call(edit, "SetText", {"typed"}), std::nullopt);
    Out("s", vtString);
    Call(edit, "GetText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("typed"));
    // the focus is asked for once, on the next page
    Call(edit, "SetFocus");
    EXPECT_TRUE(Html(edit).contains(QLatin1String("autofocus")));
    EXPECT_FALSE(Html(edit).contains(QLatin1String("autofocus")));

    TWebControl& check = Twin(otCheckBox, std::make_unique<TZxCheckBoxBlock>());
    Call(check, "SetValue", {"TRUE"});
    Call(check, "SetCaption", {"Agree"});
    Out("b", vtBoolean);
    Call(check, "GetValue", {"@b"});
    EXPECT_TRUE(vars["b"]->BoolValue());
    EXPECT_TRUE(Html(check).contains(QLatin1String("checked")));
    EXPECT_TRUE(Html(check).contains(QLatin1String("Agree")));

    auto memoBlock = std::make_unique<TZxMemoBlock>();
    memoBlock->Lines = QStringLiteral("one\r\ntwo");
    TWebControl& memo = Twin(otMemo, std::move(memoBlock));
    Call(memo, "AddLine", {"three"});
    Call(memo, "DeleteLine", {"0"});
    Call(memo, "DeleteLine", {"7"});  // out of range: nothing
    Call(memo, "GetText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("two\r\nthree\r\n"));
    Out("n", vtInteger);
    Call(memo, "GetLineCount", {"@n"});
    EXPECT_EQ(vars["n"]->IntValue, 2);
    // a file on the server's machine, both ways
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("memo.txt"));
    Call(memo, "SaveToFile", {file});
    Call(memo, "Clear");
    Call(memo, "LoadFromFile", {file});
    Call(memo, "GetLine", {"@s", "1"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("three"));

    // the generic flags reach the record: a hidden control is not rendered
    Call(edit, "SetVisible", {"FALSE"});
    EXPECT_TRUE(Html(edit).isEmpty());
    Call(edit, "GetVisible", {"@b"});
    EXPECT_FALSE(vars["b"]->BoolValue());
    // a twin of another kind is no receiver
    EXPECT_EQ(Call(memo, "SetText", {"x"}), std::nullopt);
    EXPECT_EQ(ErrorOf([&] {
                  TMethodArgs args{NewVariable({}, vtPointer), Raw(QStringLiteral("x"))};
                  args[0]->PointerValue = QPointer<QObject>(&memo);
                  ExecuteMethod(otEdit, QStringLiteral("SetText"), args, 2, true);
              }),
              std::nullopt);
    EXPECT_EQ(static_cast<TZxEditBlock&>(*edit.ZxObject->Properties).Text, QStringLiteral("typed"));
}

TEST_F(WebMethodsTest, ListAndComboMethodsChangeItemsAndSelection) {
    auto listBlock = std::make_unique<TZxListBoxBlock>();
    listBlock->Items = {QStringLiteral("a"), QStringLiteral("b")};
    listBlock->Values = {QStringLiteral("va")};
    TWebControl& list = Twin(otListBox, std::move(listBlock));
    Call(list, "AddItem", {"c"});
    Call(list, "SetItemIndex", {"2"});
    Out("s", vtString);
    Call(list, "GetText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("c"));
    Call(list, "GetItemsText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("a\r\nb\r\nc\r\n"));
    const auto& stored = static_cast<TZxListBoxBlock&>(*list.ZxObject->Properties);
    EXPECT_EQ(stored.Values, QStringList{QStringLiteral("va")});  // the values stay as they were
    EXPECT_TRUE(Html(list).contains(QLatin1String("<option value=\"2\" selected>c</option>")));
    Call(list, "SetItemIndex", {"-1"});
    Call(list, "GetText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QString());

    auto comboBlock = std::make_unique<TZxComboBoxBlock>();
    comboBlock->Items = {QStringLiteral("red"), QStringLiteral("green")};
    TWebControl& combo = Twin(otComboBox, std::move(comboBlock));
    // "SetText" is not listed for web projects but still runs
    Call(combo, "SetText", {"green"});
    Call(combo, "GetText", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("green"));
    Call(combo, "SetText", {"GREEN"});  // no item of that text: unchanged
    Out("n", vtInteger);
    Call(combo, "GetItemIndex", {"@n"});
    EXPECT_EQ(vars["n"]->IntValue, 1);
    Call(combo, "ClearItems");
    Call(combo, "GetItemCount", {"@n"});
    EXPECT_EQ(vars["n"]->IntValue, 0);
}

TEST_F(WebMethodsTest, LabelAndButtonTakeCaptionFontAndPropertySheet) {
    auto labelBlock = std::make_unique<TZxSimpleTextBlock>();
    labelBlock->Color = 0x00FF00;
    TWebControl& label = Twin(otSimpleText, std::move(labelBlock));
    // caption, "~" keeps the font, red font colour
    EXPECT_EQ(Call(label, "SetProperties", {"Hello", "~", "255", "center"}), std::nullopt);
    const auto& b = static_cast<TZxSimpleTextBlock&>(*label.ZxObject->Properties);
    EXPECT_EQ(b.Caption, QStringLiteral("Hello"));
    EXPECT_EQ(b.Font.Color, TColor(255));
    EXPECT_EQ(b.Alignment, taCenter);
    // transparent: the background colour reads as none
    Call(label, "SetProperties", {"~", "~", "~", "~", "~", "~", "TRUE"});
    Out("c", vtColor);
    Call(label, "GetProperties", {"~", "~", "~", "~", "~", "@c"});
    EXPECT_EQ(vars["c"]->IntValue, int32_t(clNone));
    EXPECT_FALSE(Html(label).contains(QLatin1String("background")));
    // bounds and hint by position
    Call(label, "SetProperties", {"~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "a hint", "~", "7"});
    EXPECT_EQ(label.ZxObject->Left, 7);
    EXPECT_EQ(label.ZxObject->Hint, QStringLiteral("a hint"));
    // the font methods act on the web font
    Call(label, "SetFontProperties", {"Arial", "~", "14", "TRUE"});
    EXPECT_EQ(b.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(b.Font.Size, 14);
    EXPECT_TRUE(b.Font.Style & fsBold);
    Out("s", vtString);
    Call(label, "GetFontProperties", {"@s"});
    EXPECT_EQ(vars["s"]->StringValue, QStringLiteral("Arial"));

    TWebControl& button = Twin(otStandardButton, std::make_unique<TZxStandardButtonBlock>());
    // position 4 (Default) means nothing on the web; position 8 (Align) onward still applies
    Call(button, "SetProperties", {"Go", "~", "~", "TRUE", "~", "~", "~", "Client"});
    const auto& bb = static_cast<TZxStandardButtonBlock&>(*button.ZxObject->Properties);
    EXPECT_EQ(bb.Caption, QStringLiteral("Go"));
    EXPECT_FALSE(bb.Default);
    EXPECT_EQ(button.ZxObject->Align, alClient);
    EXPECT_EQ(Call(button, "Click"), std::nullopt);
    // a label is not a button
    EXPECT_EQ(ErrorOf([&] {
                  TMethodArgs args{NewVariable({}, vtPointer), Raw(QStringLiteral("x"))};
                  args[0]->PointerValue = QPointer<QObject>(&label);
                  ExecuteMethod(otStandardButton, QStringLiteral("SetCaption"), args, 2, true);
              }),
              QStringLiteral("The object is not button object."));
}

TEST_F(WebMethodsTest, ImagePicturesAreDrawnIntoTheObjectsSize) {
    // a picture larger than the object is cut evenly; an odd difference of -3 places it at -1
    QImage picture(43, 23, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    const QImage centred = DrawWebPicture(picture, 40, 20, false, true);
    EXPECT_EQ(centred.size(), QSize(40, 20));
    EXPECT_EQ(centred.pixel(0, 0), qRgb(255, 0, 0));
    const QImage stretched = DrawWebPicture(picture, 86, 46, true, false);
    EXPECT_EQ(stretched.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(DrawWebPicture(QImage(), 10, 10, false, false).isNull());

    auto block = std::make_unique<TZxImageBlock>();
    block->Center = true;
    TWebControl& image = Twin(otImage, std::move(block));
    EXPECT_TRUE(image.PictureId().isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(file));
    Call(image, "LoadFromFile", {file});
    const QString id = image.PictureId();
    EXPECT_EQ(id.size(), 16);
    EXPECT_EQ(image.WebPicture().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(Html(image).contains(QStringLiteral("src=\"/img/") + id));
    // without click actions a click on it does not reach the server; with them it is a submit button
    EXPECT_FALSE(Html(image).contains(QLatin1String("_click")));
    TZxAction exit;
    exit.Command = ctExit;
    image.ZxObject->OnClickActions.Edit().Actions.push_back(exit);
    EXPECT_TRUE(Html(image).startsWith(QLatin1String("<button type=\"submit\"")));
    EXPECT_TRUE(Html(image).contains(QLatin1String("name=\"_click\"")));
    EXPECT_TRUE(QImage::fromData(image.PicturePng()).size() == QSize(40, 20));
    // saved as the bitmap it shows
    const QString saved = dir.filePath(QStringLiteral("out.bmp"));
    Call(image, "SaveToFile", {saved});
    EXPECT_EQ(QImage(saved).size(), QSize(40, 20));
    Call(image, "SetBounds", {"5", "~"});
    EXPECT_EQ(image.ZxObject->Left, 5);
    EXPECT_EQ(image.ZxObject->Width, 40);
}

}  // namespace
