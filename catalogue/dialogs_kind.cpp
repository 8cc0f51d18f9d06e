/*
 * Serves the Dialogs kind's catalogue. One table of names, web flags and argument rows drives both
 * the name list and the argument rows, and the executor dispatches by name to one helper per
 * dialog. Each helper reads its inputs from the argument slots, runs the dialog through Dialogs()
 * and writes the results back into those same slots. On the web only MessageDialog is listed and
 * run, and there it shows just the text through the catalogue host.
 */
#include "catalogue/dialogs_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "model/application.h"
#include "platform/dialogs.h"

#include <array>

namespace {

// One catalogue entry: the listed name, whether a web project lists it, and its argument rows in
// slot order.
struct TDialogsMethod {
    const char* name;
    bool web;  // listed and run in a web project
    std::initializer_list<const char*> rows;
};

// The order here is the order of the listed names; argument rows are found by exact name match.
const std::array<TDialogsMethod, 6> kMethods = {{
    {"OpenDialog", false, {"vsor:~~FileName", "so:~~Filter"}},
    {"SaveDialog", false, {"vsor:~~FileName", "so:~~Filter"}},
    {"ColorDialog", false, {"vcor:~~ColorVariable"}},
    {"FontDialog", false,
     {"vso:~~Name", "vco:~~Color", "vio:~~Size", "vbo:~~Bold", "vbo:~~Italic", "vbo:~~Underline",
      "vbo:~~StrikeOut"}},
    {"SelectDir", false, {"vsor:~~ResultDir"}},
    {"MessageDialog", true, {"sor:~~Text", "so:~~Caption", "io:~~Flags", "vio:~~Result"}},
}};

// "OpenDialog" and "SaveDialog": slot 0 holds the file the dialog starts on
// and receives the chosen one, or '' when the dialog is cancelled.
void fileDialog(TMethodArgs& args, int count, bool save) {
    // Both the file slot and the filter slot are required, so a call with fewer than two arguments
    // shows no dialog.
    if (count < 2) return;
    TVariable* fileVar = MethodSlot(args, count, 0);
    QString fileName;
    // An unreadable file slot also returns before any dialog, leaving the slot untouched.
    if (!GetStringArgument(fileVar, fileName)) return;
    QString filter;
    // An omitted or unreadable filter falls back to an empty filter.
    if (!GetStringArgument(MethodSlot(args, count, 1), filter)) filter.clear();
    TOpenDialogRequest request;
    request.Filter = filter;
    request.FileName = fileName;
    // a name typed without extension takes the selected filter's extension
    // when that is one plain extension and otherwise stays as typed
    request.ExtensionFromFilter = true;
    QString chosen;
    const bool ok = save ? Dialogs().SaveFileName(request, chosen) : Dialogs().OpenFileName(request, chosen);
    SetStringResult(fileVar, ok ? chosen : QString());
}

// Slot 0 gives the starting colour and receives the chosen one, or the starting colour again when
// the dialog is cancelled; an unreadable slot shows no dialog.
void colorDialog(TMethodArgs& args, int count) {
    TVariable* colorVar = MethodSlot(args, count, 0);
    TColor color = 0;
    if (!GetColorArgument(colorVar, color)) return;
    const TColor old = color;
    SetColorResult(colorVar, Dialogs().ChooseColor(color) ? color : old);
}

void fontDialog(TMethodArgs& args, int count) {
    // Slots 0 to 6 hold name, colour, size and the four style flags; each readable slot seeds the
    // dialog's font, and the others keep TFont's defaults.
    TVariable* slot[7];
    for (int k = 0; k < 7; ++k) slot[k] = MethodSlot(args, count, k);
    TFont font;
    QString name;
    if (GetStringArgument(slot[0], name)) font.Name = name;
    TColor color = 0;
    if (GetColorArgument(slot[1], color)) font.Color = color;
    int32_t size = 0;
    if (GetIntegerArgument(slot[2], size)) font.Size = size;
    const TFontStyle styles[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (int k = 0; k < 4; ++k) {
        bool on = false;
        // A flag given as true sets its style bit and false clears it; an omitted flag leaves the
        // default bit as it is.
        if (GetBooleanArgument(slot[3 + k], on))
            font.Style = static_cast<TFontStyles>(on ? (font.Style | styles[k]) : (font.Style & ~styles[k]));
    }
    // Cancel leaves all seven slots unchanged; on OK every slot is written, including those that
    // were not read.
    if (!Dialogs().ChooseFont(font)) return;
    SetStringResult(slot[0], font.Name);
    SetColorResult(slot[1], font.Color);
    SetIntegerResult(slot[2], font.Size);
    for (int k = 0; k < 4; ++k) SetBooleanResult(slot[3 + k], (font.Style & styles[k]) != 0);
}

// Slot 0 gives the starting folder (empty when omitted or unreadable) and receives the chosen
// folder only on OK; cancel leaves it as it was.
void selectDir(TMethodArgs& args, int count) {
    TVariable* dirVar = MethodSlot(args, count, 0);
    QString start;
    if (!GetStringArgument(dirVar, start)) start.clear();
    QString folder;
    if (Dialogs().SelectFolder(TFolderDialogRequest{QString(), start}, folder)) SetStringResult(dirVar, folder);
}

void messageDialog(TMethodArgs& args, int count, bool isWeb) {
    QString text;
    // Without readable text nothing is shown and the result slot is not written.
    if (!GetStringArgument(MethodSlot(args, count, 0), text)) return;
    if (isWeb) {
        CatalogueHost().ShowWebMessage(text);
        return;
    }
    QString caption;
    // An omitted caption falls back to the application title, and omitted flags fall back to 0.
    if (!GetStringArgument(MethodSlot(args, count, 1), caption)) caption = ApplicationTitle();
    int32_t flags = 0;
    if (!GetIntegerArgument(MethodSlot(args, count, 2), flags)) flags = 0;
    // The message box's return value is written to slot 3.
    const int result = ShowWinMessageBox(caption, text, static_cast<unsigned>(flags));
    SetIntegerResult(MethodSlot(args, count, 3), result);
}

} // namespace

// On the desktop every entry is listed; on the web only the entries flagged for the web are
// listed.
void DialogsGetMethodNames(QStringList& list, bool isWeb) {
    for (const TDialogsMethod& m : kMethods)
        if (m.web || !isWeb) list.append(QString::fromLatin1(m.name));
}

void DialogsGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb) {
    for (const TDialogsMethod& m : kMethods) {
        if (methodName != QLatin1String(m.name)) continue;
        for (const char* row : m.rows) {
            rows.append(QString::fromLatin1(row));
            // the web's message box has the text alone
            if (isWeb && m.web) break;
        }
        // The search stops at the first matching name; an unknown name adds no rows.
        return;
    }
}

void DialogsExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    // MessageDialog is checked before the web test because it is the one method that also runs on
    // the web.
    if (methodName == QLatin1String("MessageDialog")) {
        messageDialog(args, count, isWeb);
        return;
    }
    // every other method is a desktop dialog
    if (isWeb) return;
    if (methodName == QLatin1String("OpenDialog"))
        fileDialog(args, count, false);
    else if (methodName == QLatin1String("SaveDialog"))
        fileDialog(args, count, true);
    else if (methodName == QLatin1String("ColorDialog"))
        colorDialog(args, count);
    else if (methodName == QLatin1String("FontDialog"))
        fontDialog(args, count);
    else if (methodName == QLatin1String("SelectDir"))
        selectDir(args, count);
}
