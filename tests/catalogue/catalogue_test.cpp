/*
 * Checks the method catalogue: how kind numbers map to names and back, which kinds carry their own
 * name, signature and execute routines, which get the four generic Set/Get Enabled/Visible
 * methods, and how ExecuteMethod dispatches with its count and web flag. A stub kind records each
 * call it receives in StubCalls and is swapped into the kind table by TScopedKind, which puts the
 * displaced entry back when its scope ends. MethodCatalogueTest empties StubCalls before each
 * test. GenericMethodsTest drives the generic methods against real widgets, plain QObjects, menu
 * item receivers and a host that claims one object as a web control.
 */
#include "catalogue/arguments.h"
#include "catalogue/catalogue.h"
#include "catalogue/host.h"
#include "model/types.h"

#include "tests/catalogue/catalogue_fixture.h"

#include <QtWidgets/QWidget>
#include <map>
#include <set>

namespace {

// A kind of the test's own: it records its calls, and "Upper" turns the text
// of slot 0 into capitals in place.
struct TStubCall {
    // What the executor handed the stub: the method name, the count it passed after its own
    // checks, and the web flag. Tests compare count with what they passed to see clamping.
    QString method;
    int count;
    bool isWeb;
};
// Global, so MethodCatalogueTest::SetUp and individual tests clear it before the calls whose count
// they check.
std::vector<TStubCall> StubCalls;

// DesktopOnly is listed only off the web, so the expected lists show the isWeb flag reaching the
// name routine.
void StubNames(QStringList& list, bool isWeb) {
    list << QStringLiteral("Upper");
    if (!isWeb) list << QStringLiteral("DesktopOnly");
}
// Every method gets the receiver row first, and only Upper adds an argument row. An unknown method
// therefore yields the receiver row alone, as SignatureRows expects for otEdit "Unknown".
void StubArguments(QStringList& rows, const QString& method, bool isWeb) {
    rows << QStringLiteral("vor:~i9~~Stub");
    if (method == u"Upper") rows << QStringLiteral("vsor:~~Arg1(String)");
}
// The call is recorded before the name is checked, so dispatch is visible even for names the stub
// does not handle.
void StubExecute(const QString& method, TMethodArgs& args, int count, bool isWeb) {
    StubCalls.push_back({method, count, isWeb});
    if (method != u"Upper") return;
    // Slot 0 is read and written in place. A non-string variable makes the reader raise an action
    // error that ends the call, and a constant keeps its value after SetStringResult, as
    // ResultsLandInTheCallersVariables checks.
    TVariable* text = MethodSlot(args, count, 0);
    QString s;
    if (GetStringArgument(text, s)) SetStringResult(text, s.toUpper());
}
// KindRoutines must be usable in a constant expression for this entry to be constexpr.
constexpr TMethodKindEntry kStubKind = KindRoutines(&StubNames, &StubArguments, &StubExecute);

// Puts an entry into the kind table for the length of a test.
class TScopedKind {
public:
    // ReplaceMethodKindEntry returns the entry it displaced, which old_ keeps so the destructor
    // can put it back in place.
    TScopedKind(int32_t kind, const TMethodKindEntry& entry) : kind_(kind), old_(ReplaceMethodKindEntry(kind, entry)) {}
    ~TScopedKind() { ReplaceMethodKindEntry(kind_, old_); }
    // Copying is deleted because a copy's destructor would restore the old entry a second time,
    // possibly over an entry a later scope installed.
    TScopedKind(const TScopedKind&) = delete;
    TScopedKind& operator=(const TScopedKind&) = delete;

private:
    int32_t kind_;
    TMethodKindEntry old_;
};

// All three routine pointers are null, so a kind given this entry acts as if it had no routines of
// its own.
constexpr TMethodKindEntry kNoRoutines{};

class MethodCatalogueTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        StubCalls.clear();
    }
    // The list starts empty, so the result is exactly what GetMethodNames appended for this kind
    // and flag.
    static QStringList Names(int32_t kind, bool isWeb = false) {
        QStringList list;
        GetMethodNames(kind, list, false, isWeb);
        return list;
    }
    // Rows are compared verbatim. The method name keeps the case the test wrote, so the lower-case
    // cases test exact matching.
    static QStringList Rows(int32_t kind, const char* method, bool isWeb = false) {
        QStringList rows;
        GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
        return rows;
    }
};

// The four generic methods, in the order GetMethodNames appends them after a kind's own names.
const QStringList kGenericFour = {QStringLiteral("SetEnabled"), QStringLiteral("GetEnabled"),
                                  QStringLiteral("SetVisible"), QStringLiteral("GetVisible")};

// Kinds -1 to -17 are named by builtIn, indexed by -kind-1, so kind -3 gives builtIn[2], "Font".
// Non-negative kinds in named reuse the object type name, and every other number from -20 to 75
// has an empty name.
TEST_F(MethodCatalogueTest, KindNames) {
    const char* builtIn[] = {"App", "Form", "Font", "Dialogs", "DateTime", "MenuItem", "StatusBarPanel", "String",
                             "FileAndDir", "Color", "Random", "Strings", "Shell", "ListItem", "TreeNode", "System",
                             "Registry"};
    // Object kinds that carry a method-kind name. Numbers such as 1, 2, 3, 5, 7 and 53 are left
    // out and must name nothing.
    std::set<int32_t> named = {0, 4, 6, 8, 9, 10, 11, 13, 14};
    for (int k = 18; k <= 29; ++k) named.insert(k);
    for (int k = 42; k <= 52; ++k) named.insert(k);
    for (int k = 55; k <= 60; ++k) named.insert(k);
    for (int k = 68; k <= 71; ++k) named.insert(k);
    for (int32_t kind = -20; kind <= 75; ++kind) {
        QString expected;
        if (kind >= -17 && kind <= -1) expected = QString::fromLatin1(builtIn[-kind - 1]);
        else if (named.count(kind)) expected = GetObjectTypeName(kind);
        EXPECT_EQ(GetMethodKindName(kind), expected) << kind;
    }
    // Far-off numbers and mkNone give an empty name, not a failure.
    for (const int32_t kind : {-1000, mkNone, 1000}) EXPECT_EQ(GetMethodKindName(kind), QString()) << kind;

    const struct {
        int32_t kind;
        const char* name;
    } typeNames[] = {{0, "Panel"}, {6, "Button"}, {9, "Label"}, {31, "RepSubDetail"}, {36, "RepSUM"},
                     {53, "TreeView"}, {61, "FadeLabel"}, {62, "Text"}, {71, "VariableList"}, {72, "Unknow"},
                     {-1, "Unknow"}};
    // GetObjectTypeName covers numbers that have no kind name, such as 53 and 61, and answers
    // "Unknow" above 71 and for negatives.
    for (const auto& t : typeNames) EXPECT_EQ(GetObjectTypeName(t.kind), QString::fromLatin1(t.name)) << t.kind;
}

// Exact lookup keeps case, so "app" gives mkNone while the ignore-case lookup finds mkApp. Names
// with no kind name, such as TreeView, miss both ways.
TEST_F(MethodCatalogueTest, KindsByName) {
    const struct {
        const char* name;
        int32_t exact;
        int32_t ignoringCase;
    } cases[] = {
        {"App", mkApp, mkApp},
        {"app", mkNone, mkApp},
        {"REGISTRY", mkNone, mkRegistry},
        {"String", mkString, mkString},
        {"Strings", mkStrings, mkStrings},
        {"Button", otStandardButton, otStandardButton},
        {"label", mkNone, otSimpleText},
        {"VariableList", otVariableList, otVariableList},
        {"TreeView", mkNone, mkNone},  // the tree view has methods but no kind name
        {"FadeLabel", mkNone, mkNone},
        {"Nothing", mkNone, mkNone},
        {"", -1000, -1000},  // the first nameless number of the scan
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMethodKindFromName(QString::fromLatin1(c.name)), c.exact) << c.name;
        EXPECT_EQ(GetMethodKindFromNameIgnoreCase(QString::fromLatin1(c.name)), c.ignoringCase) << c.name;
    }
}

// The kinds are appended after what the list already holds. The web list is a subset of the
// desktop list: Form, FileAndDir, Shell, ListItem, TreeNode, System, Registry and VariableList are
// dropped.
TEST_F(MethodCatalogueTest, CallMethodKindsAppendToTheList) {
    QStringList list{QStringLiteral("kept")};
    GetCallMethodKinds(list, false);
    EXPECT_EQ(list.join(u','), QStringLiteral("kept,App,Form,Dialogs,FileAndDir,String,Color,DateTime,Random,Shell,"
                                              "ListItem,TreeNode,System,Registry,VariableList"));
    list = {QStringLiteral("kept")};
    GetCallMethodKinds(list, true);
    EXPECT_EQ(list.join(u','), QStringLiteral("kept,App,Dialogs,String,Color,DateTime,Random"));
}

TEST_F(MethodCatalogueTest, EveryKindHasAnEntry) {
    // Frame-only kinds must have an entry with no routines at all. Every other kind in range must
    // have all three, so a half-filled entry fails either way.
    const std::set<int32_t> frameOnly = {1, 3, 5, 7, 12, 15, 17, 2, 30, 31, 33, 34, 35, 36, 38, 39, 40, 41, 67};
    for (int32_t kind = kFirstMethodKind; kind <= kLastMethodKind; ++kind) {
        const TMethodKindEntry* entry = FindMethodKindEntry(kind);
        ASSERT_NE(entry, nullptr) << kind;
        // every kind but the frame-only ones lists and executes its own methods
        const bool hasRoutines = entry->GetMethodNames && entry->GetMethodArguments && entry->ExecuteMethod;
        const bool hasAny = entry->GetMethodNames || entry->GetMethodArguments || entry->ExecuteMethod;
        if (frameOnly.count(kind))
            EXPECT_FALSE(hasAny) << kind;
        else
            EXPECT_TRUE(hasRoutines) << kind;
    }
    // Numbers just past each end of the range (-18 and 72), far-off numbers and mkNone have no
    // entry, so lookups return null.
    for (const int32_t kind : {-18, 72, -1000, mkNone}) EXPECT_EQ(FindMethodKindEntry(kind), nullptr) << kind;
}

// Every number gets the generic methods except the listed kinds, 29 to 41, and the built-in kinds
// -17 to -1 other than mkMenuItem. Numbers with no kind, such as 100 or -10000, do get them.
TEST_F(MethodCatalogueTest, WhichKindsGetTheGenericMethods) {
    std::set<int32_t> excluded = {2, 13, 14, 57, 58, 67, 71};
    for (int k = 29; k <= 41; ++k) excluded.insert(k);
    for (int k = -17; k <= -1; ++k)
        if (k != mkMenuItem) excluded.insert(k);
    std::vector<int32_t> kinds = {-1000, -10000, 100, 1000};
    for (int32_t k = -20; k <= 80; ++k) kinds.push_back(k);
    for (const int32_t kind : kinds) EXPECT_EQ(HasGenericMethods(kind), !excluded.count(kind)) << kind;
}

// A frame-only kind that has the generic methods still lists the four, appended after what the
// list holds. Kinds excluded from them list nothing.
TEST_F(MethodCatalogueTest, MethodListsOfFrameOnlyKinds) {
    QStringList list{QStringLiteral("kept")};
    GetMethodNames(otTabNotebook, list, false, false);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + kGenericFour);
    EXPECT_EQ(Names(otTabNotebook, true), kGenericFour);
    EXPECT_EQ(Names(100), kGenericFour);
    EXPECT_EQ(Names(-1000), kGenericFour);
    EXPECT_TRUE(Names(otTabSheet).isEmpty());
    EXPECT_TRUE(Names(otRepBand).isEmpty());
    // Emptying an excluded built-in kind's routines leaves it nothing to list.
    TScopedKind notBuilt(mkStatusBarPanel, kNoRoutines);
    EXPECT_TRUE(Names(mkStatusBarPanel).isEmpty());
}

// A kind's own names come first, then the generic four. On the web the stub drops DesktopOnly.
// mkMenuItem gets its two stub names and then the four, while the excluded mkString gets only its
// own.
TEST_F(MethodCatalogueTest, MethodListOfAKindWithRoutines) {
    TScopedKind edit(otEdit, kStubKind);
    EXPECT_EQ(Names(otEdit), QStringList({QStringLiteral("Upper"), QStringLiteral("DesktopOnly")}) + kGenericFour);
    EXPECT_EQ(Names(otEdit, true), QStringList{QStringLiteral("Upper")} + kGenericFour);
    TScopedKind menuItem(mkMenuItem, kStubKind);  // the one built-in kind with the generic methods
    EXPECT_EQ(Names(mkMenuItem).mid(2), kGenericFour);
    TScopedKind string(mkString, kStubKind);
    EXPECT_EQ(Names(mkString), QStringList({QStringLiteral("Upper"), QStringLiteral("DesktopOnly")}));
}

// With no argument routine, rows fall back to "vor:~~" plus the object type name, then "bor:~~"
// for a generic Set or "vbor:~~" for a generic Get. Negative numbers get no receiver row, and
// generic rows appear only for kinds that have the generic methods.
TEST_F(MethodCatalogueTest, SignatureRows) {
    TScopedKind edit(otEdit, kStubKind);
    TScopedKind string(mkString, kStubKind);
    // Emptying otTimer leaves only the receiver row, since it has no generic methods either.
    TScopedKind tabSheetReceiver(otTimer, kNoRoutines);
    TScopedKind button(otStandardButton, kNoRoutines);
    const struct {
        int32_t kind;
        const char* method;
        QStringList rows;
    } cases[] = {
        // kinds without an argument routine: the receiver row of the object kind
        {otTabNotebook, "SetEnabled", {"vor:~~TabNotebook", "bor:~~Enabled"}},
        {otTabNotebook, "GetEnabled", {"vor:~~TabNotebook", "vbor:~~Enabled"}},
        {otTabNotebook, "SetVisible", {"vor:~~TabNotebook", "bor:~~Visible"}},
        {otTabNotebook, "GetVisible", {"vor:~~TabNotebook", "vbor:~~Visible"}},
        {otTabNotebook, "getvisible", {"vor:~~TabNotebook"}},
        {otStandardButton, "Anything", {"vor:~~Button"}},
        {otTabSheet, "SetEnabled", {"vor:~~TabSheet"}},
        {otTimer, "SetEnabled", {"vor:~~Timer"}},
        {100, "SetVisible", {"vor:~~Unknow", "bor:~~Visible"}},
        {-100, "SetVisible", {"bor:~~Visible"}},
        {mkApp, "Exit", {}},
        {mkDialogs, "SetEnabled", {}},
        // a kind's own routine first, then the generic row where the kind has it
        {otEdit, "Upper", {"vor:~i9~~Stub", "vsor:~~Arg1(String)"}},
        {otEdit, "SetEnabled", {"vor:~i9~~Stub", "bor:~~Enabled"}},
        {otEdit, "Unknown", {"vor:~i9~~Stub"}},
        {mkString, "SetEnabled", {"vor:~i9~~Stub"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(c.kind, c.method), c.rows) << c.kind << " " << c.method;

    // Rows are appended: a list already holding one entry ends with three after the receiver row
    // and the Enabled row.
    QStringList rows{QStringLiteral("kept")};
    GetMethodArguments(rows, otTabNotebook, QStringLiteral("SetEnabled"), false);
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.front(), QStringLiteral("kept"));
}

// The count is clamped to the size of args, so 50 reaches the stub as 3. A count of zero or below
// skips the routine. The method name is passed unchanged even when the kind does not know it.
TEST_F(MethodCatalogueTest, ExecutorRunsWithCountAndWebFlag) {
    TScopedKind edit(otEdit, kStubKind);
    TMethodArgs args = {Var("s", vtString), Raw("x"), Raw("y")};
    const struct {
        int count;
        bool isWeb;
        bool called;
        int countSeen;
    } cases[] = {
        {3, false, true, 3}, {1, true, true, 1}, {0, false, false, 0}, {-5, false, false, 0},
        {50, false, true, 3},  // never beyond the array
    };
    for (const auto& c : cases) {
        StubCalls.clear();
        ExecuteMethod(otEdit, QStringLiteral("Anything"), args, c.count, c.isWeb);
        ASSERT_EQ(StubCalls.size(), c.called ? 1u : 0u) << c.count;
        if (!c.called) continue;
        EXPECT_EQ(StubCalls[0].method, QStringLiteral("Anything"));
        EXPECT_EQ(StubCalls[0].count, c.countSeen);
        EXPECT_EQ(StubCalls[0].isWeb, c.isWeb);
    }
}

// A zero count with no arguments reaches only mkApp's routine, on the desktop and the web alike.
// mkString is skipped.
TEST_F(MethodCatalogueTest, OnlyAppRunsWithoutArguments) {
    TScopedKind app(mkApp, kStubKind);
    TScopedKind string(mkString, kStubKind);
    TMethodArgs none;
    ExecuteMethod(mkString, QStringLiteral("Exit"), none, 0, false);
    EXPECT_TRUE(StubCalls.empty());
    ExecuteMethod(mkApp, QStringLiteral("Exit"), none, 0, false);
    ExecuteMethod(mkApp, QStringLiteral("Exit"), none, 0, true);
    ASSERT_EQ(StubCalls.size(), 2u);
    EXPECT_EQ(StubCalls[0].count, 0);
}

// On the web only the built-in kinds in onWeb reach their routines, while on the desktop all
// seventeen do. The stub replaces each kind in turn and is undone at the end of each pass.
TEST_F(MethodCatalogueTest, BuiltInKindsOnTheWeb) {
    const std::set<int32_t> onWeb = {mkApp, mkForm, mkFont, mkDialogs, mkDateTime, mkString, mkColor, mkRandom, mkStrings};
    TMethodArgs args = {Raw("a")};
    for (int32_t kind = -17; kind <= -1; ++kind) {
        TScopedKind stub(kind, kStubKind);
        StubCalls.clear();
        ExecuteMethod(kind, QStringLiteral("M"), args, 1, true);
        EXPECT_EQ(StubCalls.size(), onWeb.count(kind) ? 1u : 0u) << kind;
        StubCalls.clear();
        ExecuteMethod(kind, QStringLiteral("M"), args, 1, false);
        EXPECT_EQ(StubCalls.size(), 1u) << kind;
    }
}

// The routine gets the caller's own variables, so the write through slot 0 lands in text.
TEST_F(MethodCatalogueTest, ResultsLandInTheCallersVariables) {
    TScopedKind string(mkString, kStubKind);
    const PVariable text = Var("t", vtString);
    text->StringValue = QStringLiteral("abc");
    TMethodArgs args = {text};
    ExecuteMethod(mkString, QStringLiteral("Upper"), args, 1, false);
    EXPECT_EQ(text->StringValue, QStringLiteral("ABC"));
    // method names compare exactly
    text->StringValue = QStringLiteral("abc");
    ExecuteMethod(mkString, QStringLiteral("upper"), args, 1, false);
    EXPECT_EQ(text->StringValue, QStringLiteral("abc"));
    // a constant reads, but takes no result
    args = {Raw("abc")};
    ExecuteMethod(mkString, QStringLiteral("Upper"), args, 1, false);
    EXPECT_EQ(args[0]->StringValue, QStringLiteral("abc"));
    // an error of a reader ends the call
    args = {Var("n", vtInteger)};
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkString, QStringLiteral("Upper"), args, 1, false); }),
              QStringLiteral("Invalid variable type: \"n\"."));
}

// Each run must return without an action error, even with a pointer receiver and a constant in
// args.
TEST_F(MethodCatalogueTest, KindsWithoutRoutinesAndUnknownMethodsDoNothing) {
    TScopedKind dialogs(mkDialogs, kNoRoutines);
    TScopedKind fileAndDir(mkFileAndDir, kNoRoutines);
    TScopedKind edit(otEdit, kNoRoutines);
    TMethodArgs args = {Var("p", vtPointer), Raw("true")};
    const auto run = [&](int32_t kind, const char* method, bool isWeb = false) {
        return ErrorOf([&] { ExecuteMethod(kind, QString::fromLatin1(method), args, 2, isWeb); });
    };
    EXPECT_EQ(run(mkDialogs, "MessageDialog"), std::nullopt);
    // the frame's own methods work
    EXPECT_EQ(run(otEdit, "SetEnabled"), std::nullopt);
    // desktop services are not called on the web at all
    EXPECT_EQ(run(mkFileAndDir, "FileExists", true), std::nullopt);
    // kinds without routines and numbers of no kind do nothing
    EXPECT_EQ(run(otTabSheet, "Anything"), std::nullopt);
    EXPECT_EQ(run(otTabNotebook, "Anything"), std::nullopt);
    EXPECT_EQ(run(100, "Anything"), std::nullopt);
    EXPECT_EQ(run(-100, "Anything"), std::nullopt);
}

// The generic methods on live controls and menu items.
class GenericMethodsTest : public MethodCatalogueTest {
protected:
    // The object is held through a QPointer, so a deleted object reads back as no receiver.
    static PVariable Receiver(QObject* object) {
        auto v = Var(QString(), vtPointer);
        v->PointerValue = QPointer<QObject>(object);
        return v;
    }
    // Runs a generic method on kind otTabNotebook (frame only) with one argument.
    static void Call(const char* method, QObject* receiver, const PVariable& argument, int count = 2, bool isWeb = false) {
        // Slot 0 is the receiver and slot 1 the flag. otTabNotebook has no routines of its own, so
        // only the generic path can act.
        TMethodArgs args = {Receiver(receiver), argument};
        ExecuteMethod(otTabNotebook, QString::fromLatin1(method), args, count, isWeb);
    }
    static std::optional<bool> Get(const char* method, QObject* receiver, bool isWeb = false) {
        // The result starts as nil, so a result the method never wrote can be told apart from a
        // written false.
        const PVariable result = Var(QStringLiteral("r"), vtNil);
        Call(method, receiver, result, 2, isWeb);
        // Anything but a Boolean counts as not written.
        if (result->VarType != vtBoolean) return std::nullopt;
        return result->BoolValue();
    }
};

// GetVisible reflects whether the control was hidden explicitly, not whether it is on screen,
// since the parent is never shown. GetEnabled reads the control's own flag. Boolean constants
// parse regardless of case, so "FALSE" hides the child.
TEST_F(GenericMethodsTest, EnabledAndVisibleOfAControl) {
    QWidget parent;
    auto* child = new QWidget(&parent);
    EXPECT_EQ(Get("GetEnabled", child), true);
    EXPECT_EQ(Get("GetVisible", child), true);  // shown with its parent
    Call("SetEnabled", child, Raw("false"));
    Call("SetVisible", child, Raw("FALSE"));
    EXPECT_FALSE(child->isEnabledTo(&parent));
    EXPECT_TRUE(child->isHidden());
    EXPECT_EQ(Get("GetEnabled", child), false);
    EXPECT_EQ(Get("GetVisible", child), false);
    Call("SetVisible", child, Raw("true"));
    EXPECT_EQ(Get("GetVisible", child), true);

    // the control's own flag, whatever its parent's
    Call("SetEnabled", child, Raw("true"));
    parent.setEnabled(false);
    EXPECT_EQ(Get("GetEnabled", child), true);

    // a Boolean variable works like a constant
    auto flag = Var(QStringLiteral("f"), vtBoolean);
    flag->SetBool(false);
    Call("SetEnabled", child, flag);
    EXPECT_EQ(Get("GetEnabled", child), false);
}

// After each of these calls the control must still be enabled: a wrong-case name, an argument past
// the count, an omitted "~" argument, a null receiver, or a kind without the generic methods.
TEST_F(GenericMethodsTest, CallsThatDoNothing) {
    QWidget control;
    const auto stillEnabled = [&] { return control.isEnabled(); };
    Call("setenabled", &control, Raw("false"));  // names are case-sensitive
    EXPECT_TRUE(stillEnabled());
    Call("SetEnabled", &control, Raw("false"), 1);  // the argument is past the count
    EXPECT_TRUE(stillEnabled());
    Call("SetEnabled", &control, Raw("~"));  // omitted
    EXPECT_TRUE(stillEnabled());
    Call("SetEnabled", nullptr, Raw("false"));  // no receiver
    {
        TMethodArgs args = {Receiver(&control), Raw("false")};
        ExecuteMethod(otTabSheet, QStringLiteral("SetEnabled"), args, 2, false);  // a kind without them
        ExecuteMethod(otRepBand, QStringLiteral("SetEnabled"), args, 2, false);
    }
    EXPECT_TRUE(stillEnabled());

    // a Get without a receiver writes nothing; with a receiver that is no
    // control it writes false
    EXPECT_EQ(Get("GetEnabled", nullptr), std::nullopt);
    // A plain QObject is no control. Get writes false for it, and Set leaves it as it is without
    // raising an error.
    QObject plain;
    EXPECT_EQ(Get("GetEnabled", &plain), false);
    Call("SetEnabled", &plain, Raw("false"));
    // the argument is read even when the receiver cannot take it
    EXPECT_EQ(ErrorOf([&] { Call("SetVisible", &plain, Raw("yes")); }), QStringLiteral("Invalid integer value: \"yes\"."));
    // a receiver that has gone is no receiver
    auto* gone = new QWidget;
    // Deleting the widget clears the QPointer in the variable, so GetVisible finds no receiver and
    // the result stays nil.
    const PVariable receiver = Receiver(gone);
    delete gone;
    const PVariable result = Var(QStringLiteral("r"), vtNil);
    TMethodArgs args = {receiver, result};
    ExecuteMethod(otTabNotebook, QStringLiteral("GetVisible"), args, 2, false);
    EXPECT_EQ(result->VarType, vtNil);
}

// Menu item receivers take the generic methods even with mkMenuItem's own routines emptied. Each
// Set fires OnChange once, so the two Sets give changes == 2.
TEST_F(GenericMethodsTest, MenuItems) {
    TScopedKind menuItem(mkMenuItem, kNoRoutines);
    TMenuItem item;
    TMenuItemReceiver receiver(item);
    int changes = 0;
    receiver.OnChange = [&] { ++changes; };
    TMethodArgs args = {Receiver(&receiver), Raw("false")};
    ExecuteMethod(mkMenuItem, QStringLiteral("SetEnabled"), args, 2, false);
    ExecuteMethod(mkMenuItem, QStringLiteral("SetVisible"), args, 2, false);
    EXPECT_FALSE(item.Enabled);
    EXPECT_FALSE(item.Visible);
    EXPECT_EQ(changes, 2);
    const PVariable result = Var(QStringLiteral("r"), vtNil);
    args[1] = result;
    item.Visible = true;
    ExecuteMethod(mkMenuItem, QStringLiteral("GetVisible"), args, 2, false);
    EXPECT_EQ(result->VarType, vtBoolean);
    // A true Boolean result is stored as -1 in IntValue.
    EXPECT_EQ(result->IntValue, -1);
}

// Claims exactly one object as a web control. Flags never set read back as true. For any other
// object Set returns false and Get returns nothing, which the catalogue takes as "not a web
// control".
class WebControlsHost : public ICatalogueHost {
public:
    explicit WebControlsHost(QObject* webControl) : control_(webControl) {}
    bool SetWebControlFlag(QObject* control, TControlFlag flag, bool value) override {
        if (control != control_) return false;
        flags_[flag] = value;
        return true;
    }
    std::optional<bool> GetWebControlFlag(QObject* control, TControlFlag flag) override {
        if (control != control_) return std::nullopt;
        return flags_.count(flag) ? flags_[flag] : true;
    }

private:
    QObject* control_;
    std::map<TControlFlag, bool> flags_;
};

// With the web flag, Set and Get on the claimed object go through the host. The same object on the
// desktop reads as a plain QObject. A widget on the web stays visible because the host does not
// claim it. After SetCatalogueHost(nullptr), the default host claims nothing.
TEST_F(GenericMethodsTest, WebControlsGoThroughTheHost) {
    QObject webControl;
    QWidget page;
    auto* widget = new QWidget(&page);
    SetCatalogueHost(std::make_unique<WebControlsHost>(&webControl));
    Call("SetVisible", &webControl, Raw("false"), 2, true);
    Call("SetEnabled", &webControl, Raw("false"), 2, true);
    EXPECT_EQ(Get("GetVisible", &webControl, true), false);
    EXPECT_EQ(Get("GetEnabled", &webControl, true), false);
    // the same object on the desktop is no control
    EXPECT_EQ(Get("GetVisible", &webControl, false), false);
    // on the web only the runtime's controls change visibility
    Call("SetVisible", widget, Raw("false"), 2, true);
    EXPECT_TRUE(widget->isVisibleTo(&page));
    // and with the default host nothing is a web control
    SetCatalogueHost(nullptr);
    EXPECT_EQ(Get("GetVisible", &webControl, true), false);
}

} // namespace
