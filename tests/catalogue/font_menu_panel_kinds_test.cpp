/*
 * Tests the catalogue's font, menu item and status bar panel method kinds: the method names and
 * argument rows each kind lists, and what running each method does to a live object. Every call
 * gets its object through a receiver wrapped in a pointer variable, passed as the first argument,
 * and the method's own arguments follow. Each check then looks at the variables written, any error
 * text, the model object's fields and how often the receiver's OnChange ran. Table cases run in
 * order against shared state, while the looped cases call a reset lambda first. The web flag and
 * web-player mode decide which receivers are accepted and whether errors are raised.
 */
#include "catalogue/host.h"
#include "tests/catalogue/method_table.h"

#include <gtest/gtest.h>

namespace {

// Methods find their object through this pointer variable, so every call below starts with one;
// Assign's source uses another name such as "src" to tell the two object arguments apart.
template <typename T> PVariable ReceiverVar(T& receiver, const QString& name = QStringLiteral("o")) {
    auto v = Var(name, vtPointer);
    v->PointerValue = QPointer<QObject>(&receiver);
    return v;
}

class FontMenuPanelKinds : public CatalogueTest {};

TEST_F(FontMenuPanelKinds, FontListAndRows) {
    // Passing true as the second argument gives the same three names.
    EXPECT_EQ(MethodNamesOf(mkFont), (QStringList{"SetProperties", "GetProperties", "Assign"}));
    EXPECT_EQ(MethodNamesOf(mkFont, true), (QStringList{"SetProperties", "GetProperties", "Assign"}));
    EXPECT_EQ(MethodRowsOf(mkFont, "SetProperties"),
              (QStringList{"vor:~i70~~Font", "so:~~Name", "co:~~Color", "io:~~Size", "bo:~~Bold", "bo:~~Italic",
                           "bo:~~Underline", "bo:~~StrikeOut"}));
    EXPECT_EQ(MethodRowsOf(mkFont, "GetProperties"),
              (QStringList{"vor:~i70~~Font", "vso:~~Name", "vco:~~Color", "vio:~~Size", "vbo:~~Bold", "vbo:~~Italic",
                           "vbo:~~Underline", "vbo:~~StrikeOut"}));
    EXPECT_EQ(MethodRowsOf(mkFont, "Assign"), (QStringList{"vor:~i70~~Font", "vo:~~Source Font"}));
    // A method name the kind does not know still yields the receiver row, so the list is never
    // empty.
    EXPECT_EQ(MethodRowsOf(mkFont, "Unknown"), (QStringList{"vor:~i70~~Font"}));
}

TEST_F(FontMenuPanelKinds, FontMethods) {
    TFont font;
    TFontReceiver receiver(font);
    // Counts OnChange calls; the GetProperties table and the failing Assigns must leave it at 0.
    int changes = 0;
    receiver.OnChange = [&] { ++changes; };
    TFont sourceFont;
    // The source differs from the reset font in each compared property, so the "Assign takes every
    // property" case shows each one is copied.
    sourceFont.Name = QStringLiteral("Courier");
    sourceFont.Color = 255;
    sourceFont.Size = 14;
    sourceFont.Charset = 0;
    sourceFont.Style = fsItalic | fsStrikeOut;
    TFontReceiver source(sourceFont);
    // A web font's receiver, used to show that the desktop font kind refuses it.
    TIWFont webFont;
    TWebFontReceiver webReceiver(webFont);
    QObject notAFont;
    // Restores the default font but sets Underline, so a kept style is visible; the defaults seen
    // below are Tahoma, clWindowText and size 8.
    const auto reset = [&] {
        font = TFont{};
        font.Style = fsUnderline;
    };
    reset();
    // Prepends the font receiver, so each case lists only the method's own arguments.
    const auto on = [&](std::initializer_list<PVariable> rest) {
        TMethodArgs args{ReceiverVar(receiver)};
        args.insert(args.end(), rest);
        return args;
    };
    // Each entry gives a label, method, argument factory, the expected index, type and text of
    // argument variables after the call, and an optional error; index 1 is the first argument
    // after the receiver. An omitted slot stays raw and is skipped, a wrongly typed variable keeps
    // its value and is named in the error, a non-font or web-font receiver raises an error, and a
    // nil receiver does nothing without one.
    RunMethodTable(mkFont, {
        {"GetProperties fills all seven", "GetProperties",
         [&] { return on({NilVar(), NilVar(), NilVar(), NilVar(), NilVar(), NilVar(), NilVar()}); },
         {{1, vtString, "Tahoma"}, {2, vtColor, QByteArray::number(clWindowText).constData()}, {3, vtInteger, "8"},
          {4, vtBoolean, "false"}, {5, vtBoolean, "false"}, {6, vtBoolean, "true"}, {7, vtBoolean, "false"}}},
        {"GetProperties with three arguments fills name, colour and size", "GetProperties",
         [&] { return on({NilVar(), NilVar(), NilVar()}); },
         {{1, vtString, "Tahoma"}, {2, vtColor, QByteArray::number(clWindowText).constData()}, {3, vtInteger, "8"}}},
        {"GetProperties skips omitted slots", "GetProperties", [&] { return on({Omitted(), NilVar()}); },
         {{1, vtRaw, "raw:~"}, {2, vtColor, QByteArray::number(clWindowText).constData()}}},
        {"GetProperties into a wrong type", "GetProperties", [&] { return on({IntVarOf(1, "name")}); },
         {{1, vtInteger, "1"}}, "Invalid variable type: \"name\"."},
        {"a receiver that is no font", "GetProperties", [&] { return TMethodArgs{ReceiverVar(notAFont), NilVar()}; },
         {{1, vtNil, "nil"}}, "The object is not font object."},
        {"a web font on the desktop", "GetProperties", [&] { return TMethodArgs{ReceiverVar(webReceiver), NilVar()}; },
         {{1, vtNil, "nil"}}, "The object is not font object."},
        {"no receiver does nothing", "GetProperties", [&] { return TMethodArgs{NilVar(), NilVar()}; },
         {{1, vtNil, "nil"}}},
        {"Assign from an object that is no font", "Assign", [&] { return on({ReceiverVar(notAFont, "src")}); }, {},
         "The object is not font object."},
        {"Assign from a nil object variable", "Assign", [&] { return on({NilVar("src")}); }, {},
         "The object is not font object."},
    });
    // None of the table's calls changed the font or fired OnChange, including the Assigns that
    // failed.
    EXPECT_EQ(font.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(changes, 0);

    // expected is the whole font after the call; a null error means the call must raise none.
    struct TSetCase {
        const char* label;
        std::function<TMethodArgs()> args;
        TFont expected;
        const char* error = nullptr;
    };
    const auto fontOf = [](const char* name, TColor color, int size, TFontStyles style) {
        TFont f;
        f.Name = QString::fromLatin1(name);
        f.Color = color;
        f.Size = size;
        f.Style = style;
        return f;
    };
    // In "all seven" the four flags map in order to Bold, Italic, Underline and StrikeOut, so
    // true, true, false, true gives Bold|Italic|StrikeOut and drops reset's Underline. The fifth
    // argument alone sets Italic and keeps Underline. In the wrong-colour case the name is already
    // Arial when the error stops the call, so earlier arguments stay applied. Assign from itself
    // and with the source omitted leave the reset font.
    const std::vector<TSetCase> setCases = {
        {"all seven", [&] { return on({Raw("Arial"), Raw("$FF00"), Raw("12"), Raw("true"), Raw("true"), Raw("false"), Raw("true")}); },
         fontOf("Arial", 0xFF00, 12, fsBold | fsItalic | fsStrikeOut)},
        {"only the size", [&] { return on({Omitted(), Omitted(), IntVarOf(20)}); },
         fontOf("Tahoma", clWindowText, 20, fsUnderline)},
        {"each style flag alone", [&] { return on({Omitted(), Omitted(), Omitted(), Omitted(), BoolVarOf(true)}); },
         fontOf("Tahoma", clWindowText, 8, fsUnderline | fsItalic)},
        {"a colour of the wrong type", [&] { return on({Raw("Arial"), IntVarOf(5, "col")}); },
         fontOf("Arial", clWindowText, 8, fsUnderline), "Invalid variable type: \"col\"."},
        {"Assign takes every property", [&] { return on({ReceiverVar(source, "src")}); }, sourceFont},
        {"Assign from itself", [&] { return on({ReceiverVar(receiver, "src")}); },
         fontOf("Tahoma", clWindowText, 8, fsUnderline)},
        {"Assign with the source omitted", [&] { return on({Omitted()}); }, fontOf("Tahoma", clWindowText, 8, fsUnderline)},
    };
    for (const auto& c : setCases) {
        SCOPED_TRACE(c.label);
        // Each case starts from the same reset font, so expectations never depend on the case
        // before.
        reset();
        TMethodArgs args = c.args();
        // The method is picked by label prefix, so every Assign case's label must start with
        // "Assign".
        const bool assign = QByteArray(c.label).startsWith("Assign");
        const auto error = ErrorOf([&] {
            ExecuteMethod(mkFont, assign ? QStringLiteral("Assign") : QStringLiteral("SetProperties"), args,
                          static_cast<int>(args.size()), false);
        });
        if (c.error) { EXPECT_EQ(error.value_or("<none>"), QString::fromUtf8(c.error)); }
        else EXPECT_FALSE(error);
        EXPECT_EQ(font, c.expected);
    }
    // At least one set case must have fired OnChange; the exact count is not fixed.
    EXPECT_GT(changes, 0);
}

TEST_F(FontMenuPanelKinds, FontMethodsOnTheWebWorkOnTheWebFont) {
    TIWFont webFont;
    webFont.Name = QStringLiteral("Verdana");
    TWebFontReceiver receiver(webFont);
    TIWFont otherWebFont;
    otherWebFont.Name = QStringLiteral("Georgia");
    otherWebFont.Size = 16;
    TWebFontReceiver other(otherWebFont);
    TFont desktopFont;
    TFontReceiver desktop(desktopFont);
    // the web flag with errors still raised: a desktop font is no font there
    const auto run = [](const char* method, TMethodArgs args) {
        // Passes true as the web flag, with errors still raised unless RunAsWebPlayer is in
        // effect.
        return ErrorOf([&] { ExecuteMethod(mkFont, QString::fromLatin1(method), args, static_cast<int>(args.size()), true); });
    };
    const auto notFont = std::optional<QString>(QStringLiteral("The object is not font object."));
    // A desktop font is refused both as Assign's source and as SetProperties's receiver, and
    // neither font changes.
    EXPECT_EQ(run("Assign", {ReceiverVar(receiver), ReceiverVar(desktop, "src")}), notFont);
    EXPECT_EQ(run("SetProperties", {ReceiverVar(desktop), Raw("Arial")}), notFont);
    EXPECT_EQ(webFont.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(desktopFont.Name, QStringLiteral("Tahoma"));

    // in a web player the error is dropped and nothing changes
    RunAsWebPlayer();
    // The same refused Assign now returns no error, and the web font keeps its name.
    EXPECT_EQ(run("Assign", {ReceiverVar(receiver), ReceiverVar(desktop, "src")}), std::nullopt);
    EXPECT_EQ(webFont.Name, QStringLiteral("Verdana"));
    // The omitted colour is left alone, "11" sets the size and the single "true" sets Bold, so
    // Style ends up as fsBold only.
    EXPECT_EQ(run("SetProperties", {ReceiverVar(receiver), Raw("Arial"), Omitted(), Raw("11"), Raw("true")}), std::nullopt);
    EXPECT_EQ(webFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(webFont.Size, 11);
    EXPECT_EQ(webFont.Style, fsBold);
    auto name = NilVar();
    auto size = NilVar();
    // The name and size slots are filled while the omitted colour slot is skipped; the test keeps
    // its own handles to the variables to read them afterwards.
    EXPECT_EQ(run("GetProperties", {ReceiverVar(receiver), name, Omitted(), size}), std::nullopt);
    EXPECT_EQ(name->StringValue, QStringLiteral("Arial"));
    EXPECT_EQ(size->IntValue, 11);
    EXPECT_EQ(run("Assign", {ReceiverVar(receiver), ReceiverVar(other, "src")}), std::nullopt);
    // Assign between two web fonts copies the whole font, checked by equality.
    EXPECT_EQ(webFont, otherWebFont);
}

TEST_F(FontMenuPanelKinds, MenuItemListAndRows) {
    EXPECT_EQ(MethodNamesOf(mkMenuItem), (QStringList{"SetChecked", "GetChecked", "Click", "SetEnabled", "GetEnabled",
                                                       "SetVisible", "GetVisible"}));
    EXPECT_EQ(MethodRowsOf(mkMenuItem, "SetChecked"), (QStringList{"vor:~i7~~MenuItem", "bor:~~Checked"}));
    EXPECT_EQ(MethodRowsOf(mkMenuItem, "GetChecked"), (QStringList{"vor:~i7~~MenuItem", "vbor:~~Checked"}));
    EXPECT_EQ(MethodRowsOf(mkMenuItem, "Click"), (QStringList{"vor:~i7~~MenuItem"}));
    EXPECT_EQ(MethodRowsOf(mkMenuItem, "SetEnabled"), (QStringList{"vor:~i7~~MenuItem", "bor:~~Enabled"}));
    // Setters take one boolean argument and getters one output argument after the receiver row;
    // Click has only the receiver row.
    EXPECT_EQ(MethodRowsOf(mkMenuItem, "GetVisible"), (QStringList{"vor:~i7~~MenuItem", "vbor:~~Visible"}));
}

TEST_F(FontMenuPanelKinds, MenuItemMethods) {
    TMenuItem root;
    // Four children of one root: red and green form radio group 1, and big is alone in group 2.
    TMenuItem& plain = root.Add();
    TMenuItem& red = root.Add();
    TMenuItem& green = root.Add();
    TMenuItem& big = root.Add();
    for (TMenuItem* radio : {&red, &green, &big}) radio->RadioItem = true;
    red.GroupIndex = green.GroupIndex = 1;
    big.GroupIndex = 2;
    QStringList clicks;
    plain.OnClick = [&](TMenuItem&) { clicks << QStringLiteral("plain"); };
    TMenuItemReceiver plainReceiver(plain), greenReceiver(green);
    TStatusPanel panel;
    TStatusPanelReceiver panelReceiver(panel);
    int changes = 0;
    // Both receivers share one counter, so a case counts changes on either item.
    plainReceiver.OnChange = greenReceiver.OnChange = [&] { ++changes; };
    // After reset, plain is unchecked, enabled and not auto-check, while red and big are checked.
    const auto reset = [&] {
        plain.Checked = false;
        plain.Enabled = true;
        plain.AutoCheck = false;
        red.Checked = big.Checked = true;
        green.Checked = false;
        clicks.clear();
        changes = 0;
    };
    const auto on = [](TMenuItemReceiver& r, std::initializer_list<PVariable> rest) {
        TMethodArgs args{ReceiverVar(r)};
        args.insert(args.end(), rest);
        return args;
    };
    struct TItemCase {
        const char* label;
        const char* method;
        std::function<void()> before;
        std::function<TMethodArgs()> args;
        QString state;  // plain, red, green, big checked; the clicks
        int changes;
        const char* error = nullptr;
    };
    // Renders the checked flags as digits followed by the clicks, e.g. "0101 " right after reset:
    // plain 0, red 1, green 0, big 1 and no clicks.
    const auto state = [&] {
        return QStringLiteral("%1%2%3%4 %5").arg(plain.Checked).arg(red.Checked).arg(green.Checked).arg(big.Checked)
            .arg(clicks.join(','));
    };
    // Checking green unchecks red in its group but leaves big in group 2, giving "0011". An
    // omitted value or a bad constant changes nothing and fires no change. Click on an auto-check
    // item toggles it before the handler runs ("1101 plain", one change). A disabled item or an
    // item without a handler records no click, and a status panel receiver is ignored without an
    // error.
    const std::vector<TItemCase> cases = {
        {"SetChecked", "SetChecked", {}, [&] { return on(plainReceiver, {Raw("true")}); }, "1101 ", 1},
        {"SetChecked of a radio item unchecks its group", "SetChecked", {},
         [&] { return on(greenReceiver, {BoolVarOf(true)}); }, "0011 ", 1},
        {"SetChecked false", "SetChecked", [&] { plain.Checked = true; }, [&] { return on(plainReceiver, {Raw("false")}); },
         "0101 ", 1},
        {"SetChecked omitted", "SetChecked", {}, [&] { return on(plainReceiver, {Omitted()}); }, "0101 ", 0},
        {"SetChecked bad constant", "SetChecked", {}, [&] { return on(plainReceiver, {Raw("maybe")}); }, "0101 ", 0,
         "Invalid integer value: \"maybe\"."},
        {"Click runs the handler", "Click", {}, [&] { return on(plainReceiver, {}); }, "0101 plain", 0},
        {"Click of an auto-check item toggles it first", "Click", [&] { plain.AutoCheck = true; },
         [&] { return on(plainReceiver, {}); }, "1101 plain", 1},
        {"Click of a disabled item does nothing", "Click", [&] { plain.Enabled = false; },
         [&] { return on(plainReceiver, {}); }, "0101 ", 0},
        {"Click of an item without a handler", "Click", {}, [&] { return on(greenReceiver, {}); }, "0101 ", 0},
        {"a receiver that is no menu item", "SetChecked", {},
         [&] { return TMethodArgs{ReceiverVar(panelReceiver), Raw("true")}; }, "0101 ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reset();
        // Case-specific setup runs after reset, so it overrides the reset values.
        if (c.before) c.before();
        TMethodArgs args = c.args();
        const auto error = ErrorOf(
            [&] { ExecuteMethod(mkMenuItem, QString::fromUtf8(c.method), args, static_cast<int>(args.size()), false); });
        if (c.error) { EXPECT_EQ(error.value_or("<none>"), QString::fromUtf8(c.error)); }
        else EXPECT_FALSE(error);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(changes, c.changes);
    }

    reset();
    // Makes GetChecked on green read true; these table cases run in order without reset.
    green.Checked = true;
    RunMethodTable(mkMenuItem, {
        {"GetChecked", "GetChecked", [&] { return on(greenReceiver, {NilVar()}); }, {{1, vtBoolean, "true"}}},
        {"GetChecked into a string variable", "GetChecked", [&] { return on(plainReceiver, {StrVar("x", "chk")}); },
         {{1, vtString, "x"}}, "Invalid variable type: \"chk\"."},
        {"GetEnabled through the frame", "GetEnabled", [&] { return on(plainReceiver, {NilVar()}); },
         {{1, vtBoolean, "true"}}},
    });
}

TEST_F(FontMenuPanelKinds, MenuItemAndPanelDoNothingOnTheWeb) {
    TMenuItem item;
    TMenuItemReceiver itemReceiver(item);
    TStatusPanel panel{taLeftJustify, QStringLiteral("ready"), 50};
    TStatusPanelReceiver panelReceiver(panel);
    // The third argument true runs the table with the web flag: SetChecked leaves the item
    // unchecked and GetCaption leaves its variable nil.
    RunMethodTable(mkMenuItem, {{"SetChecked", "SetChecked",
                                 [&] { return TMethodArgs{ReceiverVar(itemReceiver), Raw("true")}; }, {}}},
                   true);
    EXPECT_FALSE(item.Checked);
    RunMethodTable(mkStatusBarPanel, {{"SetCaption", "SetCaption",
                                       [&] { return TMethodArgs{ReceiverVar(panelReceiver), Raw("busy")}; }, {}},
                                      {"GetCaption", "GetCaption",
                                       [&] { return TMethodArgs{ReceiverVar(panelReceiver), NilVar()}; },
                                       {{1, vtNil, "nil"}}}},
                   true);
    EXPECT_EQ(panel.Text, QStringLiteral("ready"));
}

TEST_F(FontMenuPanelKinds, StatusBarPanelMethods) {
    EXPECT_EQ(MethodNamesOf(mkStatusBarPanel), (QStringList{"SetCaption", "GetCaption"}));
    EXPECT_EQ(MethodRowsOf(mkStatusBarPanel, "SetCaption"), (QStringList{"vor:~i7~~StatusBarPanel", "sor:~~Caption"}));
    EXPECT_EQ(MethodRowsOf(mkStatusBarPanel, "GetCaption"), (QStringList{"vor:~i7~~StatusBarPanel", "vsor:~~Caption"}));
    // A method the panel lacks still yields the receiver row only.
    EXPECT_EQ(MethodRowsOf(mkStatusBarPanel, "GetVisible"), (QStringList{"vor:~i7~~StatusBarPanel"}));

    TStatusPanel panel{taLeftJustify, QStringLiteral("ready"), 50};
    TStatusPanelReceiver receiver(panel);
    int changes = 0;
    receiver.OnChange = [&] { ++changes; };
    TMenuItem item;
    TMenuItemReceiver notAPanel(item);
    const auto on = [&](std::initializer_list<PVariable> rest) {
        TMethodArgs args{ReceiverVar(receiver)};
        args.insert(args.end(), rest);
        return args;
    };
    // Order matters: SetCaption "busy" is read back into a variable that held "old". The omitted
    // argument, the integer variable (an error) and the menu item receiver (silently ignored) all
    // leave the caption as "busy". GetVisible is not a panel method, so its variable stays nil.
    RunMethodTable(mkStatusBarPanel, {
        {"GetCaption", "GetCaption", [&] { return on({NilVar()}); }, {{1, vtString, "ready"}}},
        {"GetCaption omitted", "GetCaption", [&] { return on({Omitted()}); }, {{1, vtRaw, "raw:~"}}},
        {"SetCaption of a constant", "SetCaption", [&] { return on({Raw("busy")}); }, {}},
        {"GetCaption after SetCaption", "GetCaption", [&] { return on({StrVar("old")}); }, {{1, vtString, "busy"}}},
        {"SetCaption omitted", "SetCaption", [&] { return on({Omitted()}); }, {}},
        {"SetCaption of an integer variable", "SetCaption", [&] { return on({IntVarOf(4, "num")}); }, {},
         "Invalid variable type: \"num\"."},
        {"a receiver that is no panel", "SetCaption", [&] { return TMethodArgs{ReceiverVar(notAPanel), Raw("x")}; }, {}},
        {"GetVisible is not a panel method", "GetVisible", [&] { return on({NilVar()}); }, {{1, vtNil, "nil"}}},
    });
    EXPECT_EQ(panel.Text, QStringLiteral("busy"));
    // Only the constant SetCaption fired OnChange; the omitted, failing and wrongly received calls
    // fired none.
    EXPECT_EQ(changes, 1);
}

} // namespace
