/*
 * Serves six fading control kinds through two shared method tables and one templated executor.
 * Button and label list the caption methods; text, shape, balloon and note list the text methods.
 * Each kind's argument rows start with its own receiver row. Each ExecuteMethod picks the control
 * class and two lambdas, one reading and one setting the caption or text, and execute() casts slot
 * 0 to that class and dispatches by method name. Shape, balloon and note share executeImageKind,
 * which fades by the control's AlphaBlend, while label and text fade by their font effect's alpha.
 */
#include "catalogue/fading_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "model/block_io.h"
#include "controls/fading_controls.h"

#include <array>

namespace {
// Caption and Alpha methods for button and label: setters take an input row and getters a variable
// row.
const std::array<TMethodRows, 4> kCaptionMethods = {{
    {"SetCaption", {"sor:~~Caption"}},
    {"GetCaption", {"vsor:~~Caption"}},
    {"SetAlpha", {"ior:~~Alpha"}},
    {"GetAlpha", {"vior:~~Alpha"}},
}};
const std::array<TMethodRows, 4> kTextMethods = {{
    {"SetText", {"sor:~~Text"}},
    {"GetText", {"vsor:~~Text"}},
    {"SetAlpha", {"ior:~~Alpha"}},
    {"GetAlpha", {"vior:~~Alpha"}},
}};

// The receiver row always comes first, even when the method name is unknown and no further rows
// follow.
template <typename Table>
void appendRows(QStringList& rows, const char* receiver, const Table& table, const QString& m) {
    rows << QLatin1String(receiver);
    if (const TMethodRows* method = FindMethodRows(table, m)) AppendMethodRows(rows, *method);
}

// The shared executor: set and get the caption or text, set and get Alpha.
template <typename Control, typename Get, typename Set>
void execute(const QString& m, TMethodArgs& args, int count, bool isWeb, const char* setName, const char* getName,
             Get get, Set set) {
    // On a web page the control is never looked up; a receiver of another class also yields null
    // and makes the call do nothing.
    Control* c = isWeb ? nullptr : ReceiverAs<Control>(MethodSlot(args, count, 0));
    // Every method uses slot 1, so a call with fewer than two arguments does nothing.
    if (!c || count < 2) return;
    TVariable* slot = MethodSlot(args, count, 1);
    if (m == QLatin1String(setName)) {
        QString text;
        if (GetStringArgument(slot, text)) set(*c, text);
    } else if (m == QLatin1String(getName)) {
        // An omitted result slot is skipped rather than written.
        if (!IsArgumentOmitted(slot)) SetStringResult(slot, get(*c));
    } else if (m == QLatin1String("SetAlpha")) {
        int32_t alpha = 0;
        // An unreadable alpha leaves the control unchanged.
        if (GetIntegerArgument(slot, alpha)) c->SetAlpha(alpha);
    } else if (m == QLatin1String("GetAlpha")) {
        if (!IsArgumentOmitted(slot)) SetIntegerResult(slot, c->Alpha());
    }
}

// The image kinds: a caption change fades when Fade is on and AlphaBlend is not 0.
template <typename Control> void executeImageKind(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // GetText reads the control's Caption, and SetText passes the control's own AlphaBlend to
    // ChangeTextFaded.
    execute<Control>(
        m, args, count, isWeb, "SetText", "GetText", [](Control& c) { return c.Caption(); },
        [](Control& c, const QString& t) { c.ChangeTextFaded(t, c.AlphaBlend()); });
}
} // namespace

// Button and label list the caption table; the web flag is ignored for names and rows.
void FadeButtonGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kCaptionMethods); }
void FadeButtonGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i83~~FadeButton", kCaptionMethods, m);
}
void FadeButtonExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // the button's caption never fades
    execute<TZxFadeButton>(
        m, args, count, isWeb, "SetCaption", "GetCaption", [](TZxFadeButton& c) { return c.Caption(); },
        [](TZxFadeButton& c, const QString& t) { c.SetCaption(t); });
}

void FadeLabelGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kCaptionMethods); }
void FadeLabelGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i84~~FadeLabel", kCaptionMethods, m);
}
// The label fades a caption change using its font effect's alpha.
void FadeLabelExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    execute<TZxLabel>(
        m, args, count, isWeb, "SetCaption", "GetCaption", [](TZxLabel& c) { return c.Caption(); },
        [](TZxLabel& c, const QString& t) { c.ChangeTextFaded(t, c.FontEffect().Alpha); });
}

void TextGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }
void TextGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i85~~Text", kTextMethods, m);
}
void TextExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // GetText joins the stored lines into one string; SetText fades using the font effect's alpha.
    execute<TZxText>(
        m, args, count, isWeb, "SetText", "GetText", [](TZxText& c) { return JoinStoredLines(c.Lines()); },
        [](TZxText& c, const QString& t) { c.ChangeTextFaded(t, c.FontEffect().Alpha); });
}

// Shape, balloon and note list the text table, so their methods are SetText and GetText, not the
// caption pair.
void ShapeGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }
void ShapeGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i86~~Shape", kTextMethods, m);
}
void ShapeExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    executeImageKind<TZxShape>(m, args, count, isWeb);
}

void BalloonGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }
void BalloonGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i87~~Balloon", kTextMethods, m);
}
void BalloonExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    executeImageKind<TZxBalloon>(m, args, count, isWeb);
}

void NoteGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTextMethods); }
void NoteGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i88~~Note", kTextMethods, m);
}
void NoteExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    executeImageKind<TZxNote>(m, args, count, isWeb);
}
