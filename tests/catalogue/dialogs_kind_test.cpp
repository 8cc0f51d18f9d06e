/*
 * Checks the dialogs kind: its method list and argument rows on desktop and web, and ExecuteMethod
 * against the scripted dialog service returned by TestDialogs. For each Methods case the service
 * is reset and a TWebMessageHost is installed to collect browser messages. The case's script then
 * queues the dialog answers, Make builds the slots and the method is run. Afterwards the slots,
 * the text from ShownDialogs, the reported error and the service's AllExpectedShown are compared
 * with the case. DialogsKindTest fixes the application title for each test and restores it
 * afterwards, because MessageDialog's default caption comes from it.
 */
#include "catalogue/dialogs_kind.h"

#include "model/application.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <functional>

namespace {

// One argument slot: a variable of the running application or a raw constant.
struct TSlot {
    TVariableType type;
    QString text;  // vtRaw: the constant; vtString: the value
    // Integer payload stored as IntValue for every non-raw slot, colours and booleans included.
    int32_t number = 0;
};
TSlot Nil() { return {vtNil, {}}; }
TSlot R(const char* text) { return {vtRaw, QString::fromLatin1(text)}; }
TSlot S(const char* text) { return {vtString, QString::fromLatin1(text)}; }
TSlot I(int32_t v) { return {vtInteger, {}, v}; }
TSlot C(TColor v) { return {vtColor, {}, v}; }
// True is stored as -1 and false as 0; Render reads the value back through BoolValue.
TSlot B(bool v) { return {vtBoolean, {}, v ? -1 : 0}; }

PVariable Make(const TSlot& s, int index) {
    if (s.type == vtRaw) return ::Raw(s.text);
    auto v = NewVariable(QStringLiteral("v%1").arg(index), s.type);
    v->StringValue = s.text;
    // IntValue is written for strings and nil slots too, where it stays 0 from the slot default.
    v->IntValue = s.number;
    return v;
}

// A slot after the call: "nil", "raw", "s:text", "i:5", "c:255", "b:true".
QString Render(const TVariable& v) {
    switch (v.VarType) {
    case vtNil: return QStringLiteral("nil");
    case vtRaw: return QStringLiteral("raw");
    case vtString: return QStringLiteral("s:") + v.StringValue;
    case vtInteger: return QStringLiteral("i:%1").arg(v.IntValue);
    // Colours print from IntValue as plain numbers, so clRed shows as "c:255" in the cases.
    case vtColor: return QStringLiteral("c:%1").arg(v.IntValue);
    case vtBoolean: return v.BoolValue() ? QStringLiteral("b:true") : QStringLiteral("b:false");
    default: return QStringLiteral("type %1").arg(static_cast<int>(v.VarType));
    }
}

// Records the messages that the web branch shows in the browser.
class TWebMessageHost final : public ICatalogueHost {
public:
    // Keeps a reference to the caller's list, so the list must outlive the host; the Methods loop
    // removes the host with SetCatalogueHost(nullptr) before its list goes out of scope.
    explicit TWebMessageHost(QStringList& shown) : shown_(shown) {}
    void ShowWebMessage(const QString& text) override { shown_.append(text); }

private:
    QStringList& shown_;
};

// Every dialog the call showed, in a fixed order of dialog kinds:
//   box[caption|text|icon|buttons|default]  open[file|filter|default ext|from filter]
//   save[...]  color[start]  font[name,color,size,style]  folder[caption|start]  web[text]
QString ShownDialogs(const QStringList& webMessages) {
    // Dialogs are grouped by kind in the order of the header comment, not in the order they were
    // shown, and joined with single spaces; the text is empty when nothing was shown.
    QStringList out;
    const ScriptedDialogService& d = TestDialogs();
    for (const TMessageBoxRequest& b : d.Shown())
        out << QStringLiteral("box[%1|%2|%3|%4|%5]").arg(b.Caption, b.Text).arg(b.Icon).arg(b.Buttons).arg(b.DefaultButton);
    const auto file = [&](const char* kind, const TOpenDialogRequest& r) {
        out << QStringLiteral("%1[%2|%3|%4|%5]")
                   .arg(QString::fromLatin1(kind), r.FileName, r.Filter, r.DefaultExt)
                   .arg(r.ExtensionFromFilter ? 1 : 0);
    };
    for (const TOpenDialogRequest& r : d.OpenDialogsShown()) file("open", r);
    for (const TOpenDialogRequest& r : d.SaveDialogsShown()) file("save", r);
    // Records the colour handed to the dialog at the start, not the one chosen, so an answered and
    // a cancelled colour dialog print the same entry.
    for (const TColor c : d.ColorDialogsShown()) out << QStringLiteral("color[%1]").arg(c);
    for (const TFont& f : d.FontDialogsShown())
        out << QStringLiteral("font[%1,%2,%3,%4]").arg(f.Name).arg(f.Color).arg(f.Size).arg(f.Style);
    for (const TFolderDialogRequest& r : d.FolderDialogsShown())
        out << QStringLiteral("folder[%1|%2]").arg(r.Caption, r.StartDir);
    for (const QString& text : webMessages) out << QStringLiteral("web[%1]").arg(text);
    return out.join(u' ');
}

class DialogsKindTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The title is saved after the base SetUp and restored before the base TearDown, so the
        // fixture's own setup and cleanup always run with the real title.
        savedTitle_ = ApplicationTitle();
        // The message-box cases expect this text as the caption whenever the Caption slot is "~"
        // or not passed.
        SetApplicationTitle(QStringLiteral("Quell Test"));
    }
    void TearDown() override {
        SetApplicationTitle(savedTitle_);
        CatalogueTest::TearDown();
    }

private:
    QString savedTitle_;
};

TEST_F(DialogsKindTest, ListAndRows) {
    QStringList desktop, web;
    GetMethodNames(mkDialogs, desktop, false, false);
    GetMethodNames(mkDialogs, web, false, true);
    EXPECT_EQ(desktop, QStringList({"OpenDialog", "SaveDialog", "ColorDialog", "FontDialog", "SelectDir", "MessageDialog"}));
    // On the web only MessageDialog is offered, and its rows shrink to the text alone.
    EXPECT_EQ(web, QStringList({"MessageDialog"}));
    const struct {
        const char* method;
        bool web;
        QStringList rows;
    } cases[] = {
        {"OpenDialog", false, {"vsor:~~FileName", "so:~~Filter"}},
        {"SaveDialog", false, {"vsor:~~FileName", "so:~~Filter"}},
        {"ColorDialog", false, {"vcor:~~ColorVariable"}},
        {"FontDialog", false,
         {"vso:~~Name", "vco:~~Color", "vio:~~Size", "vbo:~~Bold", "vbo:~~Italic", "vbo:~~Underline", "vbo:~~StrikeOut"}},
        {"SelectDir", false, {"vsor:~~ResultDir"}},
        {"MessageDialog", false, {"sor:~~Text", "so:~~Caption", "io:~~Flags", "vio:~~Result"}},
        {"MessageDialog", true, {"sor:~~Text"}},
        {"messagedialog", false, {}},
    };
    for (const auto& c : cases) {
        QStringList rows;
        GetMethodArguments(rows, mkDialogs, QString::fromLatin1(c.method), c.web);
        EXPECT_EQ(rows, c.rows) << c.method << " web " << c.web;
    }
}

TEST_F(DialogsKindTest, Methods) {
    auto& d = TestDialogs();
    // Courier, green, size 14, italic and strike-out: after this answer the Bold and Underline
    // slots read false, StrikeOut reads true, and the raw Italic slot stays raw.
    const TFont chosenFont{QStringLiteral("Courier"), clGreen, 14, DEFAULT_CHARSET, fsItalic | fsStrikeOut};
    // The slots as given, which a cancelled font dialog must leave in place.
    const std::vector<QString> fontArgsUnchanged = {"s:Arial", "c:255", "i:12", "b:true", "raw", "b:false", "b:false"};
    // The dialog starts on the slots' values: Arial, red, 12, and style 1 with only Bold true
    // among the styles. With 3 slots the style is 0, and with a single raw slot the dialog starts
    // on Tahoma, clWindowText and 8.
    const QString fontStart = QStringLiteral("font[Arial,255,12,1]");
    const struct {
        const char* method;
        std::vector<TSlot> args;
        // With 3 slots MessageDialog still shows its box but leaves the Result slot nil;
        // OpenDialog with only the FileName slot shows nothing.
        int count;  // -1: every slot
        bool web;
        // Queues the service's answers before the call; nullptr cases expect no dialog from the
        // service, which the empty dialog part of shown and AllExpectedShown check.
        std::function<void()> script;  // the answers of the dialogs the call is to show
        // A cancelled open or save dialog empties the file name, while a cancelled folder or
        // colour dialog keeps the old value.
        std::vector<QString> after;
        // Expected ShownDialogs text; browser messages appear in it as web[...] entries.
        QString shown;
        std::optional<QString> error;
    } cases[] = {
        // file dialogs: the variable names the file to start on and receives the choice
        {"OpenDialog", {S("/tmp/a.txt"), R("Text|*.txt")}, -1, false, [&] { d.ExpectOpenFile("/tmp/b.txt"); },
         {"s:/tmp/b.txt", "raw"}, "open[/tmp/a.txt|Text|*.txt||1]", {}},
        {"OpenDialog", {S("/tmp/a.txt"), R("~")}, -1, false, [&] { d.ExpectOpenFileCancel(); },
         {"s:", "raw"}, "open[/tmp/a.txt|||1]", {}},
        {"OpenDialog", {Nil(), R("Text|*.txt")}, -1, false, nullptr, {"nil", "raw"}, "",
         QStringLiteral("Invalid variable type: \"v0\".")},
        {"OpenDialog", {S("a.txt")}, -1, false, nullptr, {"s:a.txt"}, "", {}},
        {"OpenDialog", {S("a.txt"), R("~")}, -1, true, nullptr, {"s:a.txt", "raw"}, "", {}},
        {"SaveDialog", {S(""), S("Data|*.dat")}, -1, false, [&] { d.ExpectSaveFile("/tmp/out.dat"); },
         {"s:/tmp/out.dat", "s:Data|*.dat"}, "save[|Data|*.dat||1]", {}},
        {"SaveDialog", {S("old.dat"), R("~")}, -1, false, [&] { d.ExpectSaveFileCancel(); }, {"s:", "raw"},
         "save[old.dat|||1]", {}},
        {"SaveDialog", {I(1), R("~")}, -1, false, nullptr, {"i:1", "raw"}, "",
         QStringLiteral("Invalid variable type: \"v0\".")},
        // colour dialog: a cancelled one keeps the old colour
        {"ColorDialog", {C(clRed)}, -1, false, [&] { d.ExpectColor(clBlue); }, {"c:16711680"}, "color[255]", {}},
        {"ColorDialog", {C(clRed)}, -1, false, [&] { d.ExpectColorCancel(); }, {"c:255"}, "color[255]", {}},
        {"ColorDialog", {I(255)}, -1, false, nullptr, {"i:255"}, "", QStringLiteral("Invalid variable type: \"v0\".")},
        {"ColorDialog", {C(clRed)}, -1, true, nullptr, {"c:255"}, "", {}},
        // font dialog: the slots given set the font it starts on; omitted ones receive nothing
        {"FontDialog", {S("Arial"), C(clRed), I(12), B(true), R("~"), B(false), B(false)}, -1, false,
         [&] { d.ExpectFont(chosenFont); }, {"s:Courier", "c:32768", "i:14", "b:false", "raw", "b:false", "b:true"},
         fontStart, {}},
        {"FontDialog", {S("Arial"), Nil()}, -1, false, nullptr, {"s:Arial", "nil"}, "",
         QStringLiteral("Invalid variable type: \"v1\".")},
        {"FontDialog", {S("Arial"), C(clRed), I(12), B(true), R("~"), B(false), B(false)}, -1, false,
         [&] { d.ExpectFontCancel(); }, fontArgsUnchanged, fontStart, {}},
        {"FontDialog", {S("Arial"), C(clRed), I(12), B(true), R("~"), B(false), B(false)}, 3, false,
         [&] { d.ExpectFont(chosenFont); }, {"s:Courier", "c:32768", "i:14", "b:true", "raw", "b:false", "b:false"},
         QStringLiteral("font[Arial,255,12,0]"), {}},
        {"FontDialog", {R("~")}, -1, false, [&] { d.ExpectFont(chosenFont); }, {"raw"},
         QStringLiteral("font[Tahoma,%1,8,0]").arg(clWindowText), {}},
        {"FontDialog", {S("Arial"), I(1)}, -1, false, nullptr, {"s:Arial", "i:1"}, "",
         QStringLiteral("Invalid variable type: \"v1\".")},
        {"FontDialog", {S("Arial")}, -1, true, nullptr, {"s:Arial"}, "", {}},
        // folder browser: nothing is written when it is cancelled
        {"SelectDir", {S("/home")}, -1, false, [&] { d.ExpectFolder("/srv"); }, {"s:/srv"}, "folder[|/home]", {}},
        {"SelectDir", {S("/home")}, -1, false, [&] { d.ExpectFolderCancel(); }, {"s:/home"}, "folder[|/home]", {}},
        {"SelectDir", {R("~")}, -1, false, [&] { d.ExpectFolder("/srv"); }, {"raw"}, "folder[|]", {}},
        {"SelectDir", {S("/home")}, -1, true, nullptr, {"s:/home"}, "", {}},
        // message box: caption defaults to the application's title, flags to an OK box
        {"MessageDialog", {R("Hello")}, -1, false, [&] { d.Expect("Quell Test", "Hello", mrOk); }, {"raw"},
         "box[Quell Test|Hello|4|4|1]", {}},
        {"MessageDialog", {R("Delete?"), R("Ask"), R("36"), Nil()}, -1, false, [&] { d.Expect("Ask", "Delete?", mrYes); },
         {"raw", "raw", "raw", "i:6"}, "box[Ask|Delete?|3|3|6]", {}},
        {"MessageDialog", {R("Delete?"), R("Ask"), I(36), I(0)}, -1, false, [&] { d.Expect("Ask", "Delete?", mrNo); },
         {"raw", "raw", "i:36", "i:7"}, "box[Ask|Delete?|3|3|6]", {}},
        {"MessageDialog", {R("Go?"), R("~"), R("305"), Nil()}, -1, false, [&] { d.Expect("Quell Test", "Go?", mrCancel); },
         {"raw", "raw", "raw", "i:2"}, "box[Quell Test|Go?|0|12|2]", {}},
        {"MessageDialog", {R("Again?"), R("T"), R("6"), Nil()}, -1, false, [&] { d.Expect("T", "Again?", mrRetry); },
         {"raw", "raw", "raw", "i:10"}, "box[T|Again?|4|104|2]", {}},
        {"MessageDialog", {R("Save?"), R("T"), R("3"), Nil()}, -1, false, [&] { d.Expect("T", "Save?", mrNone); },
         {"raw", "raw", "raw", "i:2"}, "box[T|Save?|4|11|6]", {}},
        {"MessageDialog", {R("Hi"), R("T"), R("$10"), R("~")}, -1, false, [&] { d.Expect("T", "Hi", mrOk); },
         {"raw", "raw", "raw", "raw"}, "box[T|Hi|1|4|1]", {}},
        {"MessageDialog", {R("Hi"), R("T"), R("0"), Nil()}, 3, false, [&] { d.Expect("T", "Hi", mrOk); },
         {"raw", "raw", "raw", "nil"}, "box[T|Hi|4|4|1]", {}},
        {"MessageDialog", {R("Hi"), R("T"), R("0"), S("r")}, -1, false, [&] { d.Expect("T", "Hi", mrOk); },
         {"raw", "raw", "raw", "s:r"}, "box[T|Hi|4|4|1]", QStringLiteral("Invalid variable type: \"v3\".")},
        {"MessageDialog", {R("Hi"), R("T"), R("yes")}, -1, false, nullptr, {"raw", "raw", "raw"}, "",
         QStringLiteral("Invalid integer value: \"yes\".")},
        {"MessageDialog", {Nil()}, -1, false, nullptr, {"nil"}, "", QStringLiteral("Invalid variable type: \"v0\".")},
        {"MessageDialog", {R("~"), R("T")}, -1, false, nullptr, {"raw", "raw"}, "", {}},
        // on the web the text goes to the browser and no result is written
        {"MessageDialog", {R("Hi"), R("T"), R("36"), Nil()}, -1, true, nullptr, {"raw", "raw", "raw", "nil"}, "web[Hi]", {}},
        {"MessageDialog", {S("Saved")}, -1, true, nullptr, {"s:Saved"}, "web[Saved]", {}},
        // names compare exactly
        {"messageDialog", {R("Hi")}, -1, false, nullptr, {"raw"}, "", {}},
    };
    for (const auto& c : cases) {
        // Clears the answers and recorded dialogs of the previous case, so ShownDialogs and
        // AllExpectedShown see only this one.
        d.Reset();
        QStringList webMessages;
        // A fresh host bound to this iteration's list, so the browser messages of one case never
        // show up in the next.
        SetCatalogueHost(std::make_unique<TWebMessageHost>(webMessages));
        // The script runs before ExecuteMethod because the service answers each dialog from what
        // was queued.
        if (c.script) c.script();
        TMethodArgs args;
        for (size_t k = 0; k < c.args.size(); ++k) args.push_back(Make(c.args[k], static_cast<int>(k)));
        const int count = c.count < 0 ? static_cast<int>(args.size()) : c.count;
        const auto error = ErrorOf([&] { ExecuteMethod(mkDialogs, QString::fromLatin1(c.method), args, count, c.web); });
        std::vector<QString> after;
        for (const PVariable& v : args) after.push_back(Render(*v));
        // The label shows the first slot as it was before the call, from a fresh variable built by
        // Make, since args already holds the changed one.
        const std::string label = QStringLiteral("%1 (%2 slots, web %3), first slot before: %4")
                                      .arg(QString::fromLatin1(c.method)).arg(count).arg(c.web)
                                      .arg(Render(*Make(c.args.front(), 0)))
                                      .toStdString();
        EXPECT_EQ(error, c.error) << label;
        EXPECT_EQ(after, c.after) << label;
        EXPECT_EQ(ShownDialogs(webMessages), c.shown) << label;
        // Fails when a queued answer was not used, so a call that skips its dialog is caught even
        // when the slots look right.
        EXPECT_TRUE(d.AllExpectedShown()) << label;
        // Removes the host before webMessages is destroyed at the end of the iteration.
        SetCatalogueHost(nullptr);
    }
    // Leaves the shared service empty for the tests that run after this one.
    d.Reset();
}

// A web player gets no type error for an integer Text slot and shows no browser message, whereas
// the desktop case with a nil Text slot reports "Invalid variable type".
TEST_F(DialogsKindTest, AWebPlayerDropsTypeErrorsAndShowsNothing) {
    RunAsWebPlayer();
    QStringList webMessages;
    SetCatalogueHost(std::make_unique<TWebMessageHost>(webMessages));
    TMethodArgs args = {NewVariable(QStringLiteral("t"), vtInteger)};
    EXPECT_EQ(ErrorOf([&] { ExecuteMethod(mkDialogs, QStringLiteral("MessageDialog"), args, 1, true); }), std::nullopt);
    EXPECT_TRUE(webMessages.isEmpty());
}

} // namespace
