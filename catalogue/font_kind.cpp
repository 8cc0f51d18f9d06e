/*
 * Serves the Font kind: slot 0 holds a font receiver object, and SetProperties, GetProperties and
 * Assign act on its Target font. One template executor serves both the desktop TFontReceiver and
 * the web TWebFontReceiver, chosen by the web flag. Every change to Target is followed by
 * NotifyChange; reading leaves the receiver alone.
 */
#include "catalogue/font_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "model/action_error.h"

namespace {

const QString kNotFont = QStringLiteral("The object is not font object.");

// The style flags in slot order after name, colour and size.
constexpr TFontStyle kStyleSlots[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
// Slot 0 is the receiver, then name 1, colour 2 and size 3, so the four styles fill slots 4 to 7.
constexpr int kFirstStyleSlot = 4;

template <typename TFontData>
void SetProperties(TFontData& font, TMethodArgs& args, int count) {
    QString name;
    // Only readable slots change the font; an omitted slot keeps the current value.
    if (GetStringArgument(MethodSlot(args, count, 1), name)) font.Name = name;
    TColor color = 0;
    if (GetColorArgument(MethodSlot(args, count, 2), color)) font.Color = color;
    int32_t size = 0;
    if (GetIntegerArgument(MethodSlot(args, count, 3), size)) font.Size = size;
    for (int i = 0; i < 4; ++i) {
        bool on = false;
        if (!GetBooleanArgument(MethodSlot(args, count, kFirstStyleSlot + i), on)) continue;
        if (on) font.Style = static_cast<TFontStyles>(font.Style | kStyleSlots[i]);
        else font.Style = static_cast<TFontStyles>(font.Style & ~kStyleSlots[i]);
    }
}

template <typename TFontData>
void GetProperties(const TFontData& font, TMethodArgs& args, int count) {
    // All seven result slots are written, whichever of them were given.
    SetStringResult(MethodSlot(args, count, 1), font.Name);
    SetColorResult(MethodSlot(args, count, 2), font.Color);
    SetIntegerResult(MethodSlot(args, count, 3), font.Size);
    for (int i = 0; i < 4; ++i)
        SetBooleanResult(MethodSlot(args, count, kFirstStyleSlot + i), (font.Style & kStyleSlots[i]) != 0);
}

template <typename TReceiver>
void Execute(TReceiver& receiver, const QString& m, TMethodArgs& args, int count) {
    if (m == QLatin1String("SetProperties")) {
        SetProperties(receiver.Target, args, count);
        // NotifyChange runs even when no slot was readable and nothing changed.
        receiver.NotifyChange();
    } else if (m == QLatin1String("GetProperties")) {
        GetProperties(receiver.Target, args, count);
    } else if (m == QLatin1String("Assign")) {
        TVariable* slot = MethodSlot(args, count, 1);
        // An omitted source is not an error and changes nothing.
        if (IsArgumentOmitted(slot)) return;
        // The source must be the same receiver class as the target, so a desktop font is never
        // assigned from a web font.
        auto* source = ReceiverAs<TReceiver>(slot);
        if (!source) {
            RaiseActionError(kNotFont);
            return;
        }
        // Assigning a font to itself changes nothing and sends no notification.
        if (source == &receiver) return;
        receiver.Target = source->Target;
        receiver.NotifyChange();
    }
}

} // namespace

void FontGetMethodNames(QStringList& list, bool) {
    list << QStringLiteral("SetProperties") << QStringLiteral("GetProperties") << QStringLiteral("Assign");
}

void FontGetMethodArguments(QStringList& rows, const QString& m, bool) {
    // The receiver row comes first for every name, even an unknown one.
    rows << QStringLiteral("vor:~i70~~Font");
    if (m == QLatin1String("SetProperties"))
        rows << QStringLiteral("so:~~Name") << QStringLiteral("co:~~Color") << QStringLiteral("io:~~Size")
             << QStringLiteral("bo:~~Bold") << QStringLiteral("bo:~~Italic") << QStringLiteral("bo:~~Underline")
             << QStringLiteral("bo:~~StrikeOut");
    else if (m == QLatin1String("GetProperties"))
        rows << QStringLiteral("vso:~~Name") << QStringLiteral("vco:~~Color") << QStringLiteral("vio:~~Size")
             << QStringLiteral("vbo:~~Bold") << QStringLiteral("vbo:~~Italic") << QStringLiteral("vbo:~~Underline")
             << QStringLiteral("vbo:~~StrikeOut");
    else if (m == QLatin1String("Assign"))
        rows << QStringLiteral("vo:~~Source Font");
}

void FontExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    const TVariable* slot0 = MethodSlot(args, count, 0);
    // no receiver at all: nothing to act on and nothing to report
    if (!slot0 || !ReceiverObject(slot0)) return;
    if (isWeb) {
        if (auto* font = ReceiverAs<TWebFontReceiver>(slot0)) Execute(*font, m, args, count);
        else RaiseActionError(kNotFont);
    } else {
        if (auto* font = ReceiverAs<TFontReceiver>(slot0)) Execute(*font, m, args, count);
        else RaiseActionError(kNotFont);
    }
}
