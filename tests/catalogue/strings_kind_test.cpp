// The Strings kind (-12) through the catalogue's dispatch, on a list of its
// own and on the item lists of a list widget and a combo box.

#include "catalogue/method_kinds.h"
#include "catalogue/string_list.h"
#include "tests/catalogue/method_table.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <memory>

namespace {

// Adds nothing to CatalogueTest; each test below gets that fixture's set-up and tear-down.
class StringsKindTest : public CatalogueTest {};

// Expects seven method names, and the same list when MethodNamesOf gets true as its second
// argument. Each method's rows start with the receiver row "vor:~~Strings". A name the kind does
// not know still yields that one row.
TEST_F(StringsKindTest, ListsItsMethodsAndTheirRows) {
    EXPECT_EQ(MethodNamesOf(mkStrings), (QStringList{"GetItem", "GetItemCount", "AddItem", "DeleteItem", "ClearItems",
                                                     "GetItemsText", "SetItemsText"}));
    EXPECT_EQ(MethodNamesOf(mkStrings, true), MethodNamesOf(mkStrings));
    EXPECT_EQ(MethodRowsOf(mkStrings, "GetItem"), (QStringList{"vor:~~Strings", "vsor:~~ItemString", "ior:~~ItemIndex"}));
    EXPECT_EQ(MethodRowsOf(mkStrings, "GetItemCount"), (QStringList{"vor:~~Strings", "vior:~~Count"}));
    EXPECT_EQ(MethodRowsOf(mkStrings, "AddItem"), (QStringList{"vor:~~Strings", "sor:~~ItemString"}));
    EXPECT_EQ(MethodRowsOf(mkStrings, "DeleteItem"), (QStringList{"vor:~~Strings", "ior:~~ItemIndex"}));
    EXPECT_EQ(MethodRowsOf(mkStrings, "ClearItems"), QStringList{"vor:~~Strings"});
    EXPECT_EQ(MethodRowsOf(mkStrings, "GetItemsText"), (QStringList{"vor:~~Strings", "vsor:~~Text"}));
    EXPECT_EQ(MethodRowsOf(mkStrings, "SetItemsText"), (QStringList{"vor:~~Strings", "sor:~~Text"}));
    // the receiver row whatever the name
    EXPECT_EQ(MethodRowsOf(mkStrings, "Nothing"), QStringList{"vor:~~Strings"});
}

// One call on a list that starts with the lines a, b, c: the arguments after
// the receiver, the slots afterwards (slot 1 is the first argument) and the
// list's lines afterwards, joined by "|".
struct TListCase {
    // Shown by SCOPED_TRACE, so a failing check names its case.
    const char* label;
    // Passed as Latin-1 and compared exactly, so "additem" is not "AddItem".
    const char* method;
    // A function rather than a built list, so every run of the table gets fresh variables that
    // earlier receivers have not written to.
    std::function<TMethodArgs()> args;
    // Slot, expected type and expected text, as read back by SlotText.
    std::vector<TSlotExpect> expected;
    const char* lines;
    // nullptr: the call must report no error; otherwise the exact message expected.
    const char* error = nullptr;
    int count = -1;  // -1: the receiver and every argument built
};

// In these cases, an index outside 0..2 (-1 or 3), an omitted index or an index left out by the
// count leaves the target and the list unchanged without error. A non-integer text or a non-string
// variable in a string slot reports an error. An omitted result slot stays raw, as "raw:~". For
// example, "item with the index absent" builds three slots but passes a count of 2, so GetItem
// never sees its index and the target keeps "?".
const std::vector<TListCase> kListCases = {
    {"item by index", "GetItem", [] { return TMethodArgs{StrVar("?"), Raw("1")}; }, {{1, vtString, "b"}}, "a|b|c"},
    {"last item into an unset variable", "GetItem", [] { return TMethodArgs{NilVar(), IntVarOf(2)}; },
     {{1, vtString, "c"}}, "a|b|c"},
    {"item before the first", "GetItem", [] { return TMethodArgs{StrVar("?"), Raw("-1")}; }, {{1, vtString, "?"}}, "a|b|c"},
    {"item at the count", "GetItem", [] { return TMethodArgs{StrVar("?"), Raw("3")}; }, {{1, vtString, "?"}}, "a|b|c"},
    {"item with the index omitted", "GetItem", [] { return TMethodArgs{StrVar("?"), Omitted()}; }, {{1, vtString, "?"}},
     "a|b|c"},
    {"item with the index absent", "GetItem", [] { return TMethodArgs{StrVar("?"), Raw("0")}; }, {{1, vtString, "?"}},
     "a|b|c", nullptr, 2},
    {"item with a bad index", "GetItem", [] { return TMethodArgs{StrVar("?"), Raw("one")}; }, {{1, vtString, "?"}},
     "a|b|c", "Invalid integer value: \"one\"."},
    {"item into an integer variable", "GetItem", [] { return TMethodArgs{IntVarOf(7), Raw("0")}; },
     {{1, vtInteger, "7"}}, "a|b|c", "Invalid variable type: \"n\"."},
    {"count", "GetItemCount", [] { return TMethodArgs{NilVar()}; }, {{1, vtInteger, "3"}}, "a|b|c"},
    {"count into a float variable", "GetItemCount", [] { return TMethodArgs{FloatVarOf(0.5)}; }, {{1, vtFloat, "3"}},
     "a|b|c"},
    {"count omitted", "GetItemCount", [] { return TMethodArgs{Omitted()}; }, {{1, vtRaw, "raw:~"}}, "a|b|c"},
    {"add", "AddItem", [] { return TMethodArgs{Raw("d")}; }, {}, "a|b|c|d"},
    {"add an empty line", "AddItem", [] { return TMethodArgs{StrVar("")}; }, {}, "a|b|c|"},
    {"add omitted", "AddItem", [] { return TMethodArgs{Omitted()}; }, {}, "a|b|c"},
    {"add an integer variable", "AddItem", [] { return TMethodArgs{IntVarOf(1)}; }, {}, "a|b|c",
     "Invalid variable type: \"n\"."},
    {"delete the first", "DeleteItem", [] { return TMethodArgs{Raw("0")}; }, {}, "b|c"},
    {"delete the last", "DeleteItem", [] { return TMethodArgs{IntVarOf(2)}; }, {}, "a|b"},
    {"delete at the count", "DeleteItem", [] { return TMethodArgs{Raw("3")}; }, {}, "a|b|c"},
    {"delete before the first", "DeleteItem", [] { return TMethodArgs{Raw("-1")}; }, {}, "a|b|c"},
    {"delete omitted", "DeleteItem", [] { return TMethodArgs{Omitted()}; }, {}, "a|b|c"},
    {"clear", "ClearItems", [] { return TMethodArgs{}; }, {}, ""},
    {"text: every line ends with CR LF", "GetItemsText", [] { return TMethodArgs{NilVar()}; },
     {{1, vtString, "a\r\nb\r\nc\r\n"}}, "a|b|c"},
    {"text omitted", "GetItemsText", [] { return TMethodArgs{Omitted()}; }, {{1, vtRaw, "raw:~"}}, "a|b|c"},
    {"set text with every kind of break", "SetItemsText", [] { return TMethodArgs{StrVar("x\r\ny\nz\rw")}; }, {},
     "x|y|z|w"},
    {"set text: a final break adds no line", "SetItemsText", [] { return TMethodArgs{StrVar("x\r\n")}; }, {}, "x"},
    {"set text keeps empty lines inside", "SetItemsText", [] { return TMethodArgs{StrVar("x\r\n\r\ny\n\n")}; }, {},
     "x||y|"},
    {"set the empty text", "SetItemsText", [] { return TMethodArgs{Raw("")}; }, {}, ""},
    {"set text omitted", "SetItemsText", [] { return TMethodArgs{Omitted()}; }, {}, "a|b|c"},
    {"names compare exactly", "additem", [] { return TMethodArgs{Raw("d")}; }, {}, "a|b|c"},
};

// A receiver holding the lines a, b, c; owns whatever it made.
struct TReceiver {
    // Keeps the list or widget alive for the whole case; list points into it.
    std::unique_ptr<QObject> owner;
    // Valid only while owner lives; RunListTable reads Lines() through it after the call.
    TStrings* list = nullptr;
};
using TReceiverFactory = TReceiver (*)();

TReceiver OwnList() {
    auto list = std::make_unique<TStringList>();
    list->SetLines({"a", "b", "c"});
    // Taken before the move, since list is empty once its object has moved into the result.
    TStrings* p = list.get();
    return {std::move(list), p};
}
TReceiver ListWidgetItems() {
    auto widget = std::make_unique<QListWidget>();
    widget->addItems({"a", "b", "c"});
    // The item view belongs to the widget, as the last test checks, so owning the widget keeps it
    // alive.
    TStrings* p = ItemStrings(widget.get());
    return {std::move(widget), p};
}
TReceiver ComboBoxItems() {
    auto widget = std::make_unique<QComboBox>();
    widget->addItems({"a", "b", "c"});
    TStrings* p = ItemStrings(widget.get());
    return {std::move(widget), p};
}

// Each case gets a newly made receiver, so every case starts from the lines a, b, c whatever
// earlier cases did. Its arguments are rebuilt, and a pointer slot to the list is put in front of
// them. The run checks the reported error, then the expected slots, then the list's lines.
void RunListTable(TReceiverFactory make, bool isWeb) {
    for (const auto& c : kListCases) {
        SCOPED_TRACE(c.label);
        TReceiver receiver = make();
        auto slot0 = Var(QStringLiteral("list"), vtPointer);
        // A QPointer turns null when its object is destroyed; the "dead list" receiver below
        // relies on that.
        slot0->PointerValue = QPointer<QObject>(receiver.list);
        TMethodArgs args = c.args();
        // Inserted at the front so the receiver is slot 0 and a case's slot 1 is its first
        // argument.
        args.insert(args.begin(), slot0);
        // Example: 3 slots with count -1 pass 3; the same slots with count 2 hide the last one.
        const int count = c.count >= 0 ? c.count : static_cast<int>(args.size());
        const auto error = ErrorOf([&] { ExecuteMethod(mkStrings, QString::fromLatin1(c.method), args, count, isWeb); });
        if (c.error) {
            EXPECT_EQ(error.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.error));
        } else {
            // The streamed text is only built when the check fails, that is when an error exists.
            EXPECT_FALSE(error) << error->toStdString();
        }
        for (const auto& e : c.expected) {
            SCOPED_TRACE(testing::Message() << "slot " << e.slot);
            EXPECT_EQ(args[static_cast<size_t>(e.slot)]->VarType, e.type);
            EXPECT_EQ(SlotText(args[static_cast<size_t>(e.slot)].get()), QString::fromLatin1(e.value));
        }
        // Joined with "|", so a trailing empty line shows as "a|b|c|" and a cleared list as "".
        EXPECT_EQ(receiver.list->Lines().join(u'|'), QString::fromLatin1(c.lines));
    }
}

// The same table runs against three kinds of receiver, always on the desktop path.
TEST_F(StringsKindTest, MethodsWorkOnAListOfItsOwn) { RunListTable(&OwnList, false); }
TEST_F(StringsKindTest, MethodsWorkOnListWidgetItems) { RunListTable(&ListWidgetItems, false); }
TEST_F(StringsKindTest, MethodsWorkOnComboBoxItems) { RunListTable(&ComboBoxItems, false); }

// On the web path, AddItem still works; the DeleteItem call with "?" reports nothing and removes
// nothing.
TEST_F(StringsKindTest, MethodsWorkOnTheWeb) {
    RunAsWebPlayer();
    // Lives on the stack until the test ends, so the pointer slot stays valid for both calls.
    TStringList list;
    auto slot0 = Var(QStringLiteral("list"), vtPointer);
    slot0->PointerValue = QPointer<QObject>(&list);
    TMethodArgs args = {slot0, Raw("x")};
    ExecuteMethod(mkStrings, QStringLiteral("AddItem"), args, 2, true);
    EXPECT_EQ(list.Lines(), QStringList{"x"});
    // errors are silent there: a bad index does nothing
    args = {slot0, Raw("?")};
    ExecuteMethod(mkStrings, QStringLiteral("DeleteItem"), args, 2, true);
    EXPECT_EQ(list.Lines(), QStringList{"x"});
}

// None of these receivers is a live Strings list. GetItemCount must report no error and leave the
// nil result untouched.
TEST_F(StringsKindTest, AnyOtherReceiverDoesNothing) {
    QObject plain;
    auto target = StrVar("t");
    const std::vector<std::pair<const char*, std::function<void(TVariable&)>>> receivers = {
        {"plain object", [&](TVariable& v) { v.PointerValue = QPointer<QObject>(&plain); }},
        {"nil pointer", [](TVariable&) {}},
        {"variable reference", [&](TVariable& v) { v.PointerValue = std::weak_ptr<TVariable>(target); }},
        {"dead list", [](TVariable& v) {
             // Deleted straight away, so the stored QPointer is already null when the method runs.
             auto* list = new TStringList;
             v.PointerValue = QPointer<QObject>(list);
             delete list;
         }},
    };
    for (const auto& [label, set] : receivers) {
        SCOPED_TRACE(label);
        auto slot0 = Var(QStringLiteral("p"), vtPointer);
        set(*slot0);
        auto result = NilVar();
        TMethodArgs args = {slot0, result};
        EXPECT_FALSE(ErrorOf([&] { ExecuteMethod(mkStrings, QStringLiteral("GetItemCount"), args, 2, false); }));
        // Still nil shows nothing was written.
        EXPECT_EQ(result->VarType, vtNil);
    }
}

// Two calls on one widget give the same item list. Deleting the widget destroys that list too,
// which the held QPointer shows by going null.
TEST_F(StringsKindTest, ItemListOfAWidgetIsMadeOnceAndGoesWithIt) {
    auto* widget = new QListWidget;
    TStrings* first = ItemStrings(widget);
    EXPECT_EQ(ItemStrings(widget), first);
    QPointer<QObject> held(first);
    delete widget;
    EXPECT_TRUE(held.isNull());
}

} // namespace
