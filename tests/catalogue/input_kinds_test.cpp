// Methods of the edit, mask edit, spin edit, date-time picker, check box,
// radio button, list box and combo box on live controls.

#include "catalogue/input_kinds.h"
#include "controls/choice_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_entry.h"
#include "platform/datetime.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Collects a kind's method names, passing false as the third argument and the web flag as the
// fourth.
QStringList Names(int32_t kind, bool isWeb) {
    QStringList list;
    GetMethodNames(kind, list, false, isWeb);
    return list;
}

// Collects one method's argument rows, for a desktop project unless isWeb is given.
QStringList Rows(int32_t kind, const char* method, bool isWeb = false) {
    QStringList rows;
    GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
    return rows;
}
} // namespace

// Shares the fixture's object loading, variables and Call helpers across the input-kind tests.
class InputKinds : public ControlMethodsTest {
protected:
    // Runs each call on the object and compares the state that follows.
    void RunTable(const TZxObject& object, const std::vector<TMethodCase>& cases,
                  const std::function<QString()>& state) {
        // Cases run in order on one object, so each one's expected state includes the effects of
        // all earlier ones.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // The call's error text must equal the case's, converted by ErrorText.
            EXPECT_EQ(Call(object, QString::fromLatin1(c.method), c.argLines), ErrorText(c.error));
            EXPECT_EQ(state(), QString::fromUtf8(c.state));
        }
    }
};

TEST_F(InputKinds, ListsAndRows) {
    const QStringList generic{"SetEnabled", "GetEnabled", "SetVisible", "GetVisible"};
    const QStringList text{"SetText", "GetText", "SetFocus"};
    const QStringList choice{"SetValue", "GetValue", "SetCaption", "GetCaption", "SetFocus"};
    const QStringList items{"GetText", "SetItemIndex", "GetItemIndex", "SetFocus", "GetItem", "GetItemCount",
                            "AddItem", "DeleteItem", "ClearItems", "GetItemsText", "SetItemsText"};
    // Each input kind lists its own methods first and then the four generic ones, the same for
    // desktop and web projects.
    for (const bool web : {false, true}) {
        EXPECT_EQ(Names(otEdit, web), text + generic);
        EXPECT_EQ(Names(otMaskEdit, web), text + generic);
        EXPECT_EQ(Names(otCheckBox, web), choice + generic);
        EXPECT_EQ(Names(otRadioButton, web), choice + generic);
        EXPECT_EQ(Names(otListBox, web), items + generic);
        EXPECT_EQ(Names(otSpinEdit, web), (QStringList{"SetValue", "GetValue", "SetFocus"} + generic));
        EXPECT_EQ(Names(otDateTimePicker, web), (QStringList{"SetDateTime", "GetDateTime", "SetFocus"} + generic));
    }
    // only the combo box's list depends on the project
    EXPECT_EQ(Names(otComboBox, false), QStringList{"SetText"} + items + generic);
    EXPECT_EQ(Names(otComboBox, true), items + generic);

    // The receiver row comes first, then one row per argument; for GetItem that means the output
    // string followed by the index.
    EXPECT_EQ(Rows(otEdit, "GetText"), (QStringList{"vor:~i59~~Edit", "vsor:~~Text"}));
    EXPECT_EQ(Rows(otCheckBox, "SetValue"), (QStringList{"vor:~i60~~CheckBox", "bor:~~BooleanValue"}));
    EXPECT_EQ(Rows(otRadioButton, "SetFocus"), QStringList{"vor:~i61~~RadioButton"});
    EXPECT_EQ(Rows(otListBox, "GetItem"), (QStringList{"vor:~i62~~ListBox", "vsor:~~ItemString", "ior:~~ItemIndex"}));
    // the combo box still describes "SetText" in a web project
    EXPECT_EQ(Rows(otComboBox, "SetText", true), (QStringList{"vor:~i63~~ComboBox", "sor:~~Text"}));
    EXPECT_EQ(Rows(otMaskEdit, "Unknown"), QStringList{"vor:~i64~~MaskEdit"});
    EXPECT_EQ(Rows(otSpinEdit, "SetValue"), (QStringList{"vor:~i65~~SpinEdit", "ior:~~IntegerValue"}));
    EXPECT_EQ(Rows(otDateTimePicker, "GetDateTime"), (QStringList{"vor:~i66~~DateTimePicker", "vdor:~~DateTime"}));
    EXPECT_EQ(Rows(otEdit, "SetEnabled"), (QStringList{"vor:~i59~~Edit", "bor:~~Enabled"}));
}

TEST_F(InputKinds, Edit) {
    auto edit = Load(otEdit, TZxEditBlock{});
    auto& control = ControlOf<TZxEdit>(*edit);
    // Shows the control's text and variable s, joined by '|'.
    const auto state = [&] { return control.text() + u'|' + Value("s"); };
    // GetText with "@s" copies "abc" into s, and an omitted argument ("~") leaves either side
    // unchanged. The empty-label case continues the one before it. A wrong-case name and a call
    // without its argument slot change nothing and raise no error, while variables of the wrong
    // type raise the named error.
    RunTable(*edit, {
        {"SetText", "SetText", {"abc"}, "abc|"},
        {"GetText", "GetText", {"@s"}, "abc|abc"},
        {"SetText from a variable", "SetText", {"@s"}, "abc|abc"},
        {"SetText omitted", "SetText", {"~"}, "abc|abc"},
        {"GetText omitted writes nothing", "SetText", {"new"}, "new|abc"},
        {"", "GetText", {"~"}, "new|abc"},
        {"SetText of a Boolean variable", "SetText", {"@b"}, "new|abc", "Invalid variable type: \"b\"."},
        {"GetText into an integer variable", "GetText", {"@n"}, "new|abc", "Invalid variable type: \"n\"."},
        {"names are case-sensitive", "settext", {"x"}, "new|abc"},
        {"without its argument slot", "SetText", {}, "new|abc"},
    }, state);

    // a box that keeps its letters in upper case takes a text so
    TZxMaskEditBlock upper;
    // With upper-case letters, SetText "abc" shows as "ABC".
    upper.CharCase = ecUpperCase;
    auto mask = Load(otMaskEdit, upper);
    EXPECT_EQ(Call(*mask, "SetText", {"abc"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxMaskEdit>(*mask).text(), QStringLiteral("ABC"));
}

TEST_F(InputKinds, CheckBoxAndRadioButton) {
    TZxCheckBoxBlock box;
    box.Caption = QStringLiteral("Check");
    box.AllowGrayed = true;
    auto check = Load(otCheckBox, box);
    auto& checkControl = ControlOf<TZxCheckBox>(*check);
    const auto checkState = [&] {
        // Renders the Qt check state (2 checked, 0 unchecked), the caption, and variables b and s.
        return QStringLiteral("%1 %2|%3|%4").arg(checkControl.checkState()).arg(checkControl.text(), Value("b"), Value("s"));
    };
    // "TRUE" is accepted regardless of case, while "1" is refused as an integer value and leaves
    // the box checked. SetText is not a check box method, so the call changes nothing.
    RunTable(*check, {
        {"SetValue with TRUE", "SetValue", {"TRUE"}, "2 Check|false|"},
        {"GetValue", "GetValue", {"@b"}, "2 Check|true|"},
        {"SetValue with 1", "SetValue", {"1"}, "2 Check|true|", "Invalid integer value: \"1\"."},
        {"SetValue with false", "SetValue", {"false"}, "0 Check|true|"},
        {"SetValue from a variable", "SetValue", {"@b"}, "2 Check|true|"},
        {"SetCaption", "SetCaption", {"Other"}, "2 Other|true|"},
        {"GetCaption", "GetCaption", {"@s"}, "2 Other|true|Other"},
        {"a check box has no SetText", "SetText", {"x"}, "2 Other|true|Other"},
    }, checkState);
    // a grayed box is not checked
    checkControl.setCheckState(Qt::PartiallyChecked);
    // GetValue writes false for the partially checked state.
    EXPECT_EQ(Call(*check, "GetValue", {"@b"}), std::nullopt);
    EXPECT_EQ(Value("b"), QStringLiteral("false"));

    TZxRadioButtonBlock first, second;
    first.Checked = true;
    auto radio1 = Load(otRadioButton, first);
    auto radio2 = Load(otRadioButton, second);
    auto& one = ControlOf<TZxRadioButton>(*radio1);
    auto& two = ControlOf<TZxRadioButton>(*radio2);
    const auto radioState = [&] { return QStringLiteral("%1%2|%3").arg(one.isChecked()).arg(two.isChecked()).arg(Value("b")); };
    // Checking the second button unchecks the first ("01"), and setting it false leaves neither
    // checked.
    RunTable(*radio2, {
        {"SetValue checks one of the group", "SetValue", {"true"}, "01|false"},
        {"GetValue", "GetValue", {"@b"}, "01|true"},
        {"SetValue false leaves none checked", "SetValue", {"false"}, "00|true"},
        {"GetValue", "GetValue", {"@b"}, "00|false"},
    }, radioState);
}

TEST_F(InputKinds, ListBoxItemsAndIndex) {
    TZxListBoxBlock block;
    block.Items = QStringList{"a", "b", "c"};
    block.Values = QStringList{"1", "2", "3"};
    auto list = Load(otListBox, block, {0, 0, 100, 100});
    auto& control = ControlOf<TZxListBox>(*list);
    // Renders the items, the selected index, and variables s and n, e.g. "a,b,c @-1||0" before any
    // call.
    const auto state = [&] {
        QStringList items;
        for (int i = 0; i < control.count(); ++i) items << control.item(i)->text();
        return QStringLiteral("%1 @%2|%3|%4").arg(items.join(u','), QString::number(control.ItemIndex()), Value("s"), Value("n"));
    };
    // An index beyond the three items selects none (-1), and 1.5 is refused. GetItem takes the
    // variable and then the index, so "3" writes "d", while a missing index or one out of range
    // writes nothing. GetItemsText ends every line with CRLF. SetItemsText replaces the items, and
    // ClearItems empties them.
    RunTable(*list, {
        {"GetText with no item selected", "GetText", {"@s"}, "a,b,c @-1||0"},
        {"SetItemIndex", "SetItemIndex", {"1"}, "a,b,c @1||0"},
        {"GetText", "GetText", {"@s"}, "a,b,c @1|b|0"},
        {"GetItemIndex", "GetItemIndex", {"@n"}, "a,b,c @1|b|1"},
        {"SetItemIndex beyond the items selects none", "SetItemIndex", {"7"}, "a,b,c @-1|b|1"},
        {"SetItemIndex with 1.5", "SetItemIndex", {"1.5"}, "a,b,c @-1|b|1", "Invalid integer value: \"1.5\"."},
        {"AddItem", "AddItem", {"d"}, "a,b,c,d @-1|b|1"},
        {"GetItemCount", "GetItemCount", {"@n"}, "a,b,c,d @-1|b|4"},
        {"GetItem", "GetItem", {"@s", "3"}, "a,b,c,d @-1|d|4"},
        {"GetItem without its index writes nothing", "GetItem", {"@s"}, "a,b,c,d @-1|d|4"},
        {"GetItem out of range", "GetItem", {"@s", "4"}, "a,b,c,d @-1|d|4"},
        {"DeleteItem out of range", "DeleteItem", {"-1"}, "a,b,c,d @-1|d|4"},
        {"DeleteItem", "DeleteItem", {"0"}, "b,c,d @-1|d|4"},
        {"GetItemsText", "GetItemsText", {"@s"}, "b,c,d @-1|b\r\nc\r\nd\r\n|4"},
        {"SetItemsText", "SetItemsText", {"x\r\ny"}, "x,y @-1|b\r\nc\r\nd\r\n|4"},
        {"ClearItems", "ClearItems", {}, " @-1|b\r\nc\r\nd\r\n|4"},
    }, state);
    // the items changed, the values did not
    EXPECT_EQ(control.Values, (QStringList{"1", "2", "3"}));
}

TEST_F(InputKinds, ComboBoxText) {
    TZxComboBoxBlock block;
    block.Items = QStringList{"Red", "Green", "Blue"};
    block.ItemIndex = 0;
    auto combo = Load(otComboBox, block);
    auto& control = ControlOf<TZxComboBox>(*combo);
    const auto state = [&] { return QStringLiteral("%1|%2").arg(control.ItemIndex()).arg(Value("s")); };
    // SetText selects only an exact, case-sensitive match, and any other text keeps the current
    // selection. GetText with nothing selected writes an empty string. After AddItem "Red" there
    // are two equal items, and SetText picks the first, index 0.
    RunTable(*combo, {
        {"SetText selects the item of that text", "SetText", {"Blue"}, "2|"},
        {"SetText of no item's text", "SetText", {"Purple"}, "2|"},
        {"SetText differing in case", "SetText", {"green"}, "2|"},
        {"GetText", "GetText", {"@s"}, "2|Blue"},
        {"SetItemIndex -1", "SetItemIndex", {"-1"}, "-1|Blue"},
        {"GetText with none selected", "GetText", {"@s"}, "-1|"},
        {"AddItem", "AddItem", {"Red"}, "-1|"},
        {"SetText takes the first of equal items", "SetText", {"Red"}, "0|"},
        {"GetItemCount", "GetItemCount", {"@n"}, "0|"},
    }, state);
    // Three items plus the one added give 4.
    EXPECT_EQ(Value("n"), QStringLiteral("4"));
}

TEST_F(InputKinds, MaskEditSpinEditAndDateTimePicker) {
    TZxMaskEditBlock maskBlock;
    maskBlock.EditMask = QStringLiteral("00/00/0000;1;_");
    auto mask = Load(otMaskEdit, maskBlock);
    // With this mask, "12312020" reads back with its separators as "12/31/2020".
    EXPECT_EQ(Call(*mask, "SetText", {"12312020"}), std::nullopt);
    EXPECT_EQ(Call(*mask, "GetText", {"@s"}), std::nullopt);
    EXPECT_EQ(Value("s"), QStringLiteral("12/31/2020"));

    // "SetValue" keeps within the bounds only when they differ
    TZxSpinEditBlock bounded;
    bounded.MinValue = 0;
    bounded.MaxValue = 10;
    bounded.Value = 20;  // a stored value beyond them stays as it is
    auto spin = Load(otSpinEdit, bounded);
    auto& spinControl = ControlOf<TZxSpinEdit>(*spin);
    EXPECT_EQ(spinControl.value(), 20);
    const auto spinState = [&] { return QStringLiteral("%1|%2").arg(spinControl.value()).arg(Value("n")); };
    // With bounds 0 to 10, 15 gives 10 and -3 gives 0. The colour constant is accepted and clamped
    // to the maximum, while 2.5 is refused and leaves 10.
    RunTable(*spin, {
        {"above the maximum", "SetValue", {"15"}, "10|0"},
        {"below the minimum", "SetValue", {"-3"}, "0|0"},
        {"within", "SetValue", {"7"}, "7|0"},
        {"GetValue", "GetValue", {"@n"}, "7|7"},
        {"a colour constant", "SetValue", {"$FF"}, "10|7"},
        {"a float constant", "SetValue", {"2.5"}, "10|7", "Invalid integer value: \"2.5\"."},
    }, spinState);
    TZxSpinEditBlock unbounded;
    // Equal bounds mean no clamping, so even INT32_MIN passes through.
    unbounded.MinValue = unbounded.MaxValue = 5;
    auto free = Load(otSpinEdit, unbounded);
    EXPECT_EQ(Call(*free, "SetValue", {"-2147483648"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxSpinEdit>(*free).value(), INT32_MIN);
    // bounds the wrong way round: below the minimum gives the minimum first
    EXPECT_EQ(LimitSpinValue(7, 10, 5), 10);
    EXPECT_EQ(LimitSpinValue(3, 10, 5), 10);

    auto picker = Load(otDateTimePicker, TZxDateTimePickerBlock{});
    auto& pickerControl = ControlOf<TZxDateTimePicker>(*picker);
    const auto pickerState = [&] {
        return pickerControl.dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'|' + Value("d");
    };
    // The fraction .75 of a day is 18:00, and the date text is refused as a datetime value.
    RunTable(*picker, {
        {"SetDateTime from a day count", "SetDateTime", {"45000.75"}, "2023-03-15 18:00:00|0"},
        {"GetDateTime gives date and time", "GetDateTime", {"@d"}, "2023-03-15 18:00:00|45000.75"},
        {"SetDateTime of a date text", "SetDateTime", {"2023-01-01"}, "2023-03-15 18:00:00|45000.75",
         "Invalid datetime value: \"2023-01-01\"."},
    }, pickerState);
    // A day count this large is refused; the error quotes it as "1e+12" and the control keeps its
    // date.
    vars["d"]->FloatValue = 1e12;  // no calendar holds it
    EXPECT_EQ(Call(*picker, "SetDateTime", {"@d"}), QStringLiteral("Invalid datetime value: \"1e+12\"."));
    EXPECT_EQ(pickerState(), QStringLiteral("2023-03-15 18:00:00|1e+12"));
}

TEST_F(InputKinds, SetFocusOnlyWhereTheControlCanTakeIt) {
    // The page must be shown and exposed before any widget can take focus.
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto edit = Load(otEdit, TZxEditBlock{});
    auto hidden = Load(otEdit, TZxEditBlock{});
    auto disabled = Load(otListBox, TZxListBoxBlock{});
    auto spin = Load(otSpinEdit, TZxSpinEditBlock{});
    auto check = Load(otCheckBox, TZxCheckBoxBlock{});
    auto* hiddenControl = qobject_cast<QWidget*>(hidden->ObjectControl.data());
    hiddenControl->hide();
    qobject_cast<QWidget*>(disabled->ObjectControl.data())->setEnabled(false);
    // Edit, spin edit and check box each take focus in turn, so the check box ends up holding it.
    for (const TZxObject* object : {edit.get(), spin.get(), check.get()}) {
        EXPECT_EQ(Call(*object, "SetFocus"), std::nullopt);
        EXPECT_EQ(page.focusWidget(), object->ObjectControl.data()) << object->ObjectType;
    }
    // The hidden edit and the disabled list box cannot take focus, so it stays on the check box.
    for (const TZxObject* object : {hidden.get(), disabled.get()}) {
        EXPECT_EQ(Call(*object, "SetFocus"), std::nullopt);
        EXPECT_EQ(page.focusWidget(), check->ObjectControl.data()) << object->ObjectType;
    }
}

TEST_F(InputKinds, ReceiversOfAnotherKindAndWebPages) {
    auto edit = Load(otEdit, TZxEditBlock{});
    auto mask = Load(otMaskEdit, TZxMaskEditBlock{});
    auto spin = Load(otSpinEdit, TZxSpinEditBlock{});
    auto& editControl = ControlOf<TZxEdit>(*edit);
    // the edit's method on a mask edit, or on nothing, does nothing
    EXPECT_EQ(CallOn(otEdit, mask->ObjectControl.data(), "SetText", {"x"}), std::nullopt);
    EXPECT_EQ(CallOn(otEdit, nullptr, "SetText", {"x"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxMaskEdit>(*mask).text(), QString());

    // web pages: the mask edit, spin edit and date-time picker do nothing; the
    // other kinds act on web controls only, so a desktop control is left alone
    EXPECT_EQ(Call(*mask, "SetText", {"x"}, true), std::nullopt);
    EXPECT_EQ(Call(*spin, "SetValue", {"3"}, true), std::nullopt);
    EXPECT_EQ(ControlOf<TZxSpinEdit>(*spin).value(), 0);
    EXPECT_EQ(Call(*edit, "SetText", {"x"}, true), std::nullopt);
    // An unknown method name on the web also returns no error.
    EXPECT_EQ(Call(*edit, "Anything", {"x"}, true), std::nullopt);
    EXPECT_EQ(CallOn(otComboBox, nullptr, "SetText", {"x"}, true), std::nullopt);
    EXPECT_EQ(editControl.text(), QString());
    // silent in a web player
    Project.ApplicationType = atWebStandAlone;
    EXPECT_EQ(Call(*edit, "SetText", {"x"}, true), std::nullopt);
}
