// Methods of the label (the simple text) and the standard button on live
// controls, with their property sheets and the font they hand out.

#include "catalogue/label_button_kinds.h"
#include "controls/text_button_controls.h"
#include "model/kinds/text_button.h"
#include "platform/align_layout.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Returns the rows that GetMethodArguments fills for one method of a kind, so a test can compare
// them inline; the method name is read as Latin-1.
QStringList Rows(int32_t kind, const char* method, bool isWeb) {
    QStringList rows;
    GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
    return rows;
}

// Collects a kind's method names; every call here passes false as the third argument, and isWeb
// picks the desktop or the web list.
QStringList Names(int32_t kind, bool isWeb) {
    QStringList list;
    GetMethodNames(kind, list, false, isWeb);
    return list;
}
} // namespace

// Fixture that loads one label before each test and keeps both the owning object and a pointer to
// its live control.
class LabelButtonKinds : public ControlMethodsTest {
protected:
    void SetUp() override {
        ControlMethodsTest::SetUp();
        TZxSimpleTextBlock block;
        block.Caption = QStringLiteral("Label");
        block.Font.Size = 10;
        // The caption, the font size 10 and the geometry 10,20 120x30 set here are what
        // LabelState's starting string expects, so changing one changes that expectation.
        label = Load(otSimpleText, block, {10, 20, 120, 30});
        // Points into the control that label owns; it is left dangling once label is reset, so it
        // must not be used after that.
        labelControl = &ControlOf<TZxSimpleText>(*label);
    }
    // Precondition: label was loaded as otSimpleText, or this cast is wrong.
    const TZxSimpleTextBlock& LabelBlock() const { return static_cast<const TZxSimpleTextBlock&>(*label->Properties); }
    // The label as the sheet's positions 1 to 19 show it.
    QString LabelState() const {
        const TZxSimpleTextBlock& b = LabelBlock();
        const QWidget& w = *labelControl;
        // Each arg call fills the lowest placeholder still open; the first fills %1 to %3, so %10
        // onward are only reached after %9. The boolean enabled and visible flags print as 0 or 1
        // side by side, so "11" means both are on. Example: the starting state reads caption
        // Label, font size 10, alignment 0 and layout 0, transparent 1, move handle 0, align 0,
        // enabled and visible, cursor 0, an empty hint, then x,y and size.
        return QStringLiteral("%1|font %2 %3|%4 %5|back %6 %7|move %8|align %9|%10%11|%12|%13|%14,%15 %16x%17")
            .arg(w.property("text").toString(), QString::number(b.Font.Color), QString::number(w.font().pointSize()))
            .arg(int(b.Alignment))
            .arg(int(b.Layout))
            .arg(b.Color)
            .arg(b.Transparent)
            .arg(label->MoveHandle)
            .arg(int(ControlAlign(&w)))
            .arg(w.isEnabledTo(&page))
            .arg(w.isVisibleTo(&page))
            .arg(label->Cursor)
            .arg(label->Hint)
            .arg(w.x())
            .arg(w.y())
            .arg(w.width())
            .arg(w.height());
    }
    // Owns the label; resetting it destroys the control that labelControl points to.
    std::unique_ptr<TZxObject> label;
    TZxSimpleText* labelControl = nullptr;
};

TEST_F(LabelButtonKinds, ListsAndPropertySheetRows) {
    const QStringList generic{"SetEnabled", "GetEnabled", "SetVisible", "GetVisible"};
    // The generic four come after the kind's own methods, so the order is part of what is checked.
    EXPECT_EQ(Names(otSimpleText, false), (QStringList{"SetCaption", "GetCaption", "SetFontProperties", "GetFontProperties"} + generic));
    EXPECT_EQ(Names(otStandardButton, false), (QStringList{"SetCaption", "GetCaption", "Click", "SetFocus"} + generic));
    // The web list of the button drops Click and SetFocus but keeps the caption and generic
    // methods.
    EXPECT_EQ(Names(otStandardButton, true), (QStringList{"SetCaption", "GetCaption"} + generic));

    const QString align = QStringLiteral("None,Top,Bottom,Left,Right,Client");
    const QStringList labelSet = Rows(otSimpleText, "SetProperties", false);
    // Twenty-two rows: the receiver row first, then the property positions that SetProperties
    // reads by index.
    ASSERT_EQ(labelSet.size(), 22);
    EXPECT_EQ(labelSet.mid(0, 10),
              (QStringList{"vor:~i18~~Label", "so:~~Caption", "vo:~~Font", "co:~~FontColor",
                           "so:~eLeft,Right,Center~~Alignment", "so:~eTop,Bottom,Center~~Layout", "co:~~BackColor",
                           "bo:~~Transparent", "bo:~~WindowTitleBar", "so:~i9~e" + align + "~~Align"}));
    EXPECT_EQ(labelSet[12], QStringLiteral(":~d~~Locked"));
    EXPECT_TRUE(labelSet[13].startsWith(QStringLiteral("so:~i8~eDefault,Arrow,HandPoint,"))) << labelSet[13].toStdString();
    // Fixes the comma count of the cursor row, so adding or removing a cursor name fails here.
    EXPECT_EQ(labelSet[13].count(u','), 21);
    EXPECT_EQ(labelSet.mid(14), (QStringList{"so:~~Hint", ":~d~~PopupMenu", "io:~i5~~left", "io:~~Top", "io:~~Width",
                                             "io:~~Height", ":~i6~d~~OnClick", ":~d~~OnDoubleClick"}));
    const QStringList labelGetWeb = Rows(otSimpleText, "GetProperties", true);
    // In the web getter, Layout and WindowTitleBar take the same ":~d~~" form that Locked and
    // PopupMenu have in the desktop setter.
    EXPECT_EQ(labelGetWeb.mid(1, 9), (QStringList{"vso:~~Caption", "vo:~~Font", "vco:~~FontColor", "vso:~~Alignment",
                                                  ":~d~~Layout", "vco:~~BackColor", "vbo:~~Transparent",
                                                  ":~d~~WindowTitleBar", "vso:~i9~~Align"}));
    EXPECT_EQ(Rows(otSimpleText, "SetFontProperties", false).size(), 8);

    const QStringList buttonWeb = Rows(otStandardButton, "SetProperties", true);
    // In this web list Default, Cancel, TabStop and WordWrap take the ":~d~~" form, while the
    // desktop getter shows Default as a readable row.
    ASSERT_EQ(buttonWeb.size(), 21);
    EXPECT_EQ(buttonWeb.mid(0, 9), (QStringList{"vor:~i15~~Button", "so:~~Caption", "vo:~~Font", "co:~~FontColor",
                                                ":~d~~Default", ":~d~~Cancel", ":~d~~TabStop", ":~d~~WordWrap",
                                                "so:~i9~e" + align + "~~Align"}));
    EXPECT_EQ(Rows(otStandardButton, "GetProperties", false)[4], QStringLiteral("vbo:~~Default"));
    // Click takes no arguments beyond the receiver row.
    EXPECT_EQ(Rows(otStandardButton, "Click", false), QStringList{"vor:~i15~~Button"});
}

TEST_F(LabelButtonKinds, LabelSetPropertiesByPosition) {
    const QString start = LabelState();
    EXPECT_EQ(start, QStringLiteral("Label|font -16777208 10|0 0|back -16777201 1|move 0|align 0|11|0||10,20 120x30"));
    // The cases run in order on one label, each starting from the state the one before left, so
    // reordering them changes the expected strings. A "~" skips its position.
    const std::vector<TMethodCase> cases = {
        {"caption and font colour, the font omitted", "SetProperties", {"Hello", "~", "255"},
         "Hello|font 255 10|0 0|back -16777201 1|move 0|align 0|11|0||10,20 120x30"},
        {"alignment in any case", "SetProperties", {"~", "~", "~", "center"},
         "Hello|font 255 10|2 0|back -16777201 1|move 0|align 0|11|0||10,20 120x30"},
        {"an alignment of no name changes nothing", "SetProperties", {"~", "~", "~", "middle", "BOTTOM"},
         "Hello|font 255 10|2 2|back -16777201 1|move 0|align 0|11|0||10,20 120x30"},
        {"a type error stops at its position", "SetProperties", {"Stop", "~", "~", "Right", "~", "@b", "false"},
         "Stop|font 255 10|1 2|back -16777201 1|move 0|align 0|11|0||10,20 120x30", "Invalid variable type: \"b\"."},
        {"the rest of the sheet", "SetProperties",
         {"~", "~", "~", "~", "Center", "$FF00", "false", "true", "Top", "false", "false", "Locked", "HandPoint", "Tip",
          "PopupMenu", "5", "6", "70", "8", "OnClick", "OnDoubleClick"},
         "Stop|font 255 10|1 1|back 65280 0|move 1|align 1|00|-21|Tip|5,6 70x8"},
        {"an align name is exact", "SetProperties", {"~", "~", "~", "~", "~", "~", "~", "~", "top", "true", "true"},
         "Stop|font 255 10|1 1|back 65280 0|move 1|align 0|11|-21|Tip|5,6 70x8"},
        {"arguments past the sheet are not read", "SetProperties",
         {"~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "@b"},
         "Stop|font 255 10|1 1|back 65280 0|move 1|align 0|11|-21|Tip|5,6 70x8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Call(*label, QString::fromLatin1(c.method), c.argLines), ErrorText(c.error));
        EXPECT_EQ(LabelState(), QString::fromUtf8(c.state));
    }
    // what was set is shown
    EXPECT_EQ(labelControl->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Cursor -21 from HandPoint shows as the pointing hand.
    EXPECT_EQ(labelControl->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(labelControl->toolTip(), QStringLiteral("Tip"));
    // Font colour 255 shows as pure red, so the low byte of the stored colour is red.
    EXPECT_EQ(labelControl->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Transparent was set to false, so the label fills its own background.
    EXPECT_TRUE(labelControl->autoFillBackground());
}

TEST_F(LabelButtonKinds, LabelGetPropertiesByPosition) {
    AddVar("s2", vtString);
    AddVar("align", vtString);
    AddVar("left", vtInteger);
    // Sets alignment Right, layout Bottom and, at position 13, the cursor Cross, for the reads
    // below.
    ASSERT_EQ(Call(*label, "SetProperties", {"~", "~", "~", "Right", "Bottom", "~", "~", "~", "~", "~", "~", "~", "Cross"}),
              std::nullopt);
    // only slot 1 given: the caption and nothing else
    EXPECT_EQ(Call(*label, "GetProperties", {"@s"}), std::nullopt);
    EXPECT_EQ(Value("s"), QStringLiteral("Label"));
    EXPECT_FALSE(IsPointerValueSet(vars["o"]->PointerValue));
    EXPECT_EQ(labelControl->findChildren<TFontReceiver*>().size(), 0);

    // Alignment and layout come back as names, not numbers; Align reads None; the literal "Locked"
    // at position 12 is taken without error.
    EXPECT_EQ(Call(*label, "GetProperties",
                   {"~", "~", "@c", "@s", "@s2", "~", "@b", "~", "@align", "~", "~", "Locked", "~", "~", "~", "@left"}),
              std::nullopt);
    EXPECT_EQ(QStringList({Value("c"), Value("s"), Value("s2"), Value("b"), Value("align"), Value("left")}),
              (QStringList{"-16777208", "Right", "Bottom", "true", "None", "10"}));
    EXPECT_EQ(Call(*label, "GetProperties", {"~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "~", "@s"}),
              std::nullopt);
    EXPECT_EQ(Value("s"), QStringLiteral("Cross"));
    // a position into a variable of another type
    EXPECT_EQ(Call(*label, "GetProperties", {"@n"}), QStringLiteral("Invalid variable type: \"n\"."));
}

TEST_F(LabelButtonKinds, TheFontVariableFollowsTheLabelAndReadsNilOnceItIsGone) {
    // Position 2 hands out a font object in o.
    EXPECT_EQ(Call(*label, "GetProperties", {"~", "@o"}), std::nullopt);
    ASSERT_TRUE(IsPointerValueSet(vars["o"]->PointerValue));
    // the same font object each time
    const QObject* font = ReceiverObject(vars["o"].get());
    EXPECT_EQ(Call(*label, "GetProperties", {"~", "@o"}), std::nullopt);
    // A second read gives back the same object rather than a new one.
    EXPECT_EQ(ReceiverObject(vars["o"].get()), font);

    // the Font kind on it changes the label
    TMethodArgs args{vars["o"], Raw("Serif"), Raw("$0000FF00"), Raw("20"), Raw("true")};
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkFont, QStringLiteral("SetProperties"), args, 5, false); }), std::nullopt);
    EXPECT_EQ(labelControl->font().pointSize(), 20);
    EXPECT_TRUE(labelControl->font().bold());
    // The colour written through the font object reaches the label's block as 0xFF00.
    EXPECT_EQ(LabelBlock().Font.Color, 0xFF00);
    EXPECT_EQ(labelControl->text(), QStringLiteral("Label"));
    // as do the label's own font methods
    EXPECT_EQ(Call(*label, "SetFontProperties", {"~", "~", "12", "false"}), std::nullopt);
    EXPECT_EQ(Call(*label, "GetFontProperties", {"@s", "@c", "@n", "@b"}), std::nullopt);
    EXPECT_EQ(QStringList({Value("s"), Value("c"), Value("n"), Value("b")}), (QStringList{"Serif", "65280", "12", "false"}));

    // another label copies the font given; anything but a font is an error
    auto other = Load(otSimpleText, TZxSimpleTextBlock{});
    // A second label given the font copies its name and size, as the next two checks show.
    EXPECT_EQ(Call(*other, "SetProperties", {"~", "@o"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxSimpleText>(*other).font().pointSize(), 12);
    EXPECT_EQ(static_cast<const TZxSimpleTextBlock&>(*other->Properties).Font.Name, QStringLiteral("Serif"));
    // o now holds a control that is not a font, which SetProperties refuses.
    vars["o"]->PointerValue = QPointer<QObject>(other->ObjectControl.data());
    EXPECT_EQ(Call(*label, "SetProperties", {"~", "@o"}), QStringLiteral("The object is not font object."));
    // nil changes nothing
    vars["o"]->PointerValue = {};
    EXPECT_EQ(Call(*label, "SetProperties", {"~", "@o"}), std::nullopt);

    EXPECT_EQ(Call(*label, "GetProperties", {"~", "@o"}), std::nullopt);
    // Destroying the label clears the font pointer held in o, and a later Font call on it gives no
    // error.
    label.reset();
    EXPECT_FALSE(IsPointerValueSet(vars["o"]->PointerValue));
    TMethodArgs afterwards{vars["o"], Raw("20")};
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkFont, QStringLiteral("SetProperties"), afterwards, 2, false); }), std::nullopt);
}

TEST_F(LabelButtonKinds, TheReceiverIsCheckedBeforeTheName) {
    auto memo = Load(otMemo, TZxMemoBlock{});
    QObject* memoControl = memo->ObjectControl.data();
    // Each case gives a wrong or null receiver; the kind's receiver error comes first, even for a
    // method name the kind does not have.
    const struct {
        int32_t kind;
        QObject* receiver;
        const char* method;
        const char* error;
    } cases[] = {
        {otSimpleText, memoControl, "SetCaption", "The object is not label object."},
        {otSimpleText, nullptr, "GetCaption", "The object is not label object."},
        {otSimpleText, memoControl, "SetEnabled", "The object is not label object."},
        {otSimpleText, memoControl, "NoSuchMethod", "The object is not label object."},
        {otStandardButton, labelControl, "Click", "The object is not button object."},
        {otStandardButton, nullptr, "SetProperties", "The object is not button object."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(CallOn(c.kind, c.receiver, QString::fromLatin1(c.method), {"x"}), QString::fromLatin1(c.error));
    }
    // None of the refused calls reached the label.
    EXPECT_EQ(labelControl->text(), QStringLiteral("Label"));
    // silent in a web player
    Project.ApplicationType = atWebStandAlone;
    EXPECT_EQ(CallOn(otSimpleText, memoControl, "SetCaption", {"x"}), std::nullopt);
}

TEST_F(LabelButtonKinds, Button) {
    TZxStandardButtonBlock block;
    block.Caption = QStringLiteral("OK");
    auto button = Load(otStandardButton, block, {0, 0, 80, 25});
    auto& control = ControlOf<TZxStandardButton>(*button);
    const auto& b = static_cast<const TZxStandardButtonBlock&>(*button->Properties);
    QSignalSpy clicks(&control, &QAbstractButton::clicked);
    // Reads caption, the flags Default, Cancel, strong focus and WordWrap as 0 or 1, the click
    // count, then s and b.
    const auto state = [&] {
        return QStringLiteral("%1|%2%3%4%5|%6|%7")
            .arg(control.text())
            .arg(control.isDefault())
            .arg(control.Cancel())
            .arg(control.focusPolicy() == Qt::StrongFocus)
            .arg(control.WordWrap())
            .arg(clicks.count())
            .arg(Value("s") + u' ' + Value("b"));
    };
    const std::vector<TMethodCase> cases = {
        {"SetCaption", "SetCaption", {"Go"}, "Go|0010|0| false"},
        {"GetCaption", "GetCaption", {"@s"}, "Go|0010|0|Go false"},
        {"Click", "Click", {}, "Go|0010|1|Go false"},
        {"the button's own flags", "SetProperties", {"Run", "~", "~", "true", "true", "false", "~"}, "Run|1100|1|Go false"},
        {"GetProperties", "GetProperties", {"@s", "~", "~", "~", "@b"}, "Run|1100|1|Run true"},
        {"a Boolean constant that is not one", "SetProperties", {"~", "~", "~", "~", "~", "~", "yes"}, "Run|1100|1|Run true",
         "Invalid integer value: \"yes\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Call(*button, QString::fromLatin1(c.method), c.argLines), ErrorText(c.error));
        EXPECT_EQ(state(), QString::fromUtf8(c.state));
    }
    // the flags the control keeps reach the block when it is saved
    const auto saved = Saved<TZxStandardButtonBlock>(*button);
    EXPECT_TRUE(saved.Default && saved.Cancel && !saved.TabStop);
    EXPECT_EQ(saved.Caption, QStringLiteral("Run"));
    EXPECT_FALSE(b.WordWrap);

    // in a web page the receiver must be a web button, whatever the method
    EXPECT_EQ(Call(*button, "Click", {}, true), QStringLiteral("The object is not button object."));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Call(*button, "SetProperties", {"x"}, true), QStringLiteral("The object is not button object."));
    // a disabled button is not clicked, as the user could not click it
    control.setEnabled(false);
    EXPECT_EQ(Call(*button, "Click"), std::nullopt);
    EXPECT_EQ(clicks.count(), 1);
}
