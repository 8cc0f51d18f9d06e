/*
 * Answers method calls on the simple text and standard button kinds, both for desktop controls and
 * for blocks in a web page. The two kinds share two tables of listed methods, AppendRows for
 * argument rows, and two executors. ExecuteShared works on the desktop control through lambdas
 * that set and read its caption, and ExecuteWebShared works on the block behind a web control. An
 * executor returns false for a method it does not know, which lets the button go on to Click and
 * SetFocus; the label ignores that result, so an unknown label method does nothing.
 */
#include "catalogue/label_button_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_font.h"
#include "catalogue/control_methods.h"
#include "catalogue/font_kind.h"
#include "catalogue/method_rows.h"
#include "catalogue/property_sheet.h"
#include "catalogue/web_control.h"
#include "model/kinds/text_button.h"
#include "model/action_error.h"
#include "controls/text_button_controls.h"

#include <array>

namespace {

// LabelGetMethodNames makes no isWeb check, so all four names are offered in a web project too.
const std::array<TMethodRows, 4> kLabelMethods = {{
    {"SetCaption", {"sor:~~Caption"}},
    {"GetCaption", {"vsor:~~Caption"}},
    {"SetFontProperties",
     {"so:~~Name", "co:~~Color", "io:~~Size", "bo:~~Bold", "bo:~~Italic", "bo:~~Underline", "bo:~~StrikeOut"}},
    {"GetFontProperties",
     {"vso:~~Name", "vco:~~Color", "vio:~~Size", "vbo:~~Bold", "vbo:~~Italic", "vbo:~~Underline", "vbo:~~StrikeOut"}},
}};

// "Click" and "SetFocus" are listed for desktop projects only.
const std::array<TMethodRows, 4> kButtonMethods = {{
    {"SetCaption", {"sor:~~Caption"}},
    {"GetCaption", {"vsor:~~Caption"}},
    {"Click", {}},
    {"SetFocus", {}},
}};
// The number of leading entries of kButtonMethods a web project lists: with 2, only SetCaption and
// GetCaption, so Click and SetFocus must stay at the end of the table.
constexpr int kButtonWebMethods = 2;

bool IsSheetMethod(const QString& m) { return m == u"SetProperties" || m == u"GetProperties"; }

// The rows of the two sheet methods, or of a listed method.
template <typename Table>
void AppendRows(QStringList& rows, const char* receiverRow, const Table& methods, std::span<const TSheetPosition> sheet,
                const QString& m, bool isWeb) {
    // The receiver row always comes first; for a method that is neither a sheet method nor listed,
    // it is the only row appended.
    rows << QLatin1String(receiverRow);
    if (IsSheetMethod(m)) AppendSheetRows(rows, sheet, m == u"SetProperties", isWeb);
    else if (const TMethodRows* method = FindMethodRows(methods, m)) AppendMethodRows(rows, *method);
}

// Caption and the property sheet, which both kinds have.
template <typename Control, typename SetCaption, typename Caption>
bool ExecuteShared(Control& control, std::span<const TSheetPosition> sheet, const QString& m, TMethodArgs& args,
                   int count, SetCaption setCaption, Caption caption) {
    if (m == u"SetCaption") {
        QString text;
        // The caption comes from slot 1; when GetStringArgument fails, the caption is left
        // unchanged.
        if (GetStringArgument(MethodSlot(args, count, 1), text)) setCaption(text);
    } else if (m == u"GetCaption") {
        SetStringResult(MethodSlot(args, count, 1), caption());
    } else if (m == u"SetProperties") {
        SetSheetProperties(control, sheet, args, count);
    } else if (m == u"GetProperties") {
        GetSheetProperties(control, sheet, args, count);
    } else {
        return false;
    }
    return true;
}

// Caption and the property sheet of a web label or web button.
template <typename Block>
bool ExecuteWebShared(IWebControl& control, std::span<const TSheetPosition> sheet, const QString& m, TMethodArgs& args,
                      int count) {
    auto* block = WebBlockOf<Block>(control);
    // A receiver whose block is not of type Block is reported as handled with nothing done, so
    // neither an action error nor any further method lookup follows.
    if (!block) return true;
    if (m == u"SetCaption") {
        QString text;
        if (GetStringArgument(MethodSlot(args, count, 1), text)) block->Caption = text;
    } else if (m == u"GetCaption") {
        SetStringResult(MethodSlot(args, count, 1), block->Caption);
    } else if (m == u"SetProperties") {
        SetWebSheetProperties(control, sheet, args, count);
    } else if (m == u"GetProperties") {
        GetWebSheetProperties(control, sheet, args, count);
    } else {
        return false;
    }
    return true;
}

} // namespace

// -- label -------------------------------------------------------------------

void LabelGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kLabelMethods); }

void LabelGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    AppendRows(rows, "vor:~i18~~Label", kLabelMethods, LabelSheet(), m, isWeb);
}

void LabelExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        IWebControl* label = WebReceiver(MethodSlot(args, count, 0), otSimpleText);
        if (!label) {
            RaiseActionError(QStringLiteral("The object is not label object."));
            return;
        }
        if (m == u"SetFontProperties" || m == u"GetFontProperties") {
            const QString fontMethod =
                m == u"SetFontProperties" ? QStringLiteral("SetProperties") : QStringLiteral("GetProperties");
            // Runs the font kind's SetProperties or GetProperties on the label's web font object,
            // with the same args and count and with isWeb kept true.
            ExecuteOnObject(&FontExecuteMethod, label->WebFontObject(), fontMethod, args, count, true);
            return;
        }
        ExecuteWebShared<TZxSimpleTextBlock>(*label, LabelSheet(), m, args, count);
        return;
    }
    auto* label = ReceiverAs<TZxSimpleText>(MethodSlot(args, count, 0));
    if (!label) {
        RaiseActionError(QStringLiteral("The object is not label object."));
        return;
    }
    if (m == u"SetFontProperties" || m == u"GetFontProperties") {
        const QString fontMethod =
            m == u"SetFontProperties" ? QStringLiteral("SetProperties") : QStringLiteral("GetProperties");
        // The same delegation as on the web path, but on the desktop label's font obtained through
        // ControlFont, with isWeb false.
        ExecuteOnObject(&FontExecuteMethod, ControlFont(*label), fontMethod, args, count, false);
        return;
    }
    // The result is not checked, so a method name that neither this call nor the font branch knows
    // is silently ignored.
    ExecuteShared(*label, LabelSheet(), m, args, count, [&](const QString& text) { label->setText(text); },
                  [&] { return label->text(); });
}

// -- button ------------------------------------------------------------------

void ButtonGetMethodNames(QStringList& list, bool isWeb) {
    for (size_t i = 0; i < kButtonMethods.size(); ++i)
        if (!isWeb || i < kButtonWebMethods) list << QLatin1String(kButtonMethods[i].name);
}

void ButtonGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    AppendRows(rows, "vor:~i15~~Button", kButtonMethods, ButtonSheet(), m, isWeb);
}

void ButtonExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        IWebControl* button = WebReceiver(MethodSlot(args, count, 0), otStandardButton);
        if (!button) {
            RaiseActionError(QStringLiteral("The object is not button object."));
            return;
        }
        // "Click" and "SetFocus" do nothing in a web page
        ExecuteWebShared<TZxStandardButtonBlock>(*button, ButtonSheet(), m, args, count);
        return;
    }
    auto* button = ReceiverAs<TZxStandardButton>(MethodSlot(args, count, 0));
    if (!button) {
        RaiseActionError(QStringLiteral("The object is not button object."));
        return;
    }
    // When ExecuteShared handled a caption or sheet method, it returns true and this routine ends.
    // Otherwise the name falls through to the button-only methods below, and any other name does
    // nothing.
    if (ExecuteShared(*button, ButtonSheet(), m, args, count, [&](const QString& text) { button->SetCaption(text); },
                      [&] { return button->Caption(); }))
        return;
    if (m == u"Click") {
        // as a user's click: the click notification runs the object's OnClick actions
        button->click();
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(*button);
    }
}
