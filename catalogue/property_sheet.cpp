/*
 * Builds the label and button property sheets at compile time as a head specific to each type
 * followed by a shared tail. Each position is rendered as an editor row, and values move between
 * numbered argument slots and a live control. A set goes from the slot to ReadPosition (the reader
 * chosen by the position's type), to a TSheetValue, to SetPosition or SetWebPosition. A get goes
 * from PositionValue or WebPositionValue to WritePosition and then into the slot. Desktop controls
 * are reached through widget, record and block; web controls only through the twin's record and
 * block.
 */
#include "catalogue/property_sheet.h"

#include "catalogue/arguments.h"
#include "catalogue/control_font.h"
#include "catalogue/control_methods.h"
#include "catalogue/web_control.h"
#include "model/action_error.h"
#include "controls/text_button_controls.h"
#include "model/cursors.h"
#include "model/kinds/text_button.h"
#include "platform/align_layout.h"

#include <array>
#include <optional>
#include <variant>

namespace {

using P = TSheetProperty;
using T = TSheetType;

// What every sheet ends with: the alignment, the state, the cursor and hint,
// the place and size, and the click events.
constexpr std::array<TSheetPosition, 13> kCommonTail = {{
    {P::Align, "Align", T::String, 9, "%align"},
    {P::Enabled, "Enabled", T::Boolean},
    {P::Visible, "Visible", T::Boolean},
    {P::Locked, "Locked", T::None},
    {P::Cursor, "Cursor", T::String, 8, "%cursor"},
    {P::Hint, "Hint", T::String},
    {P::PopupMenu, "PopupMenu", T::None},
    {P::Left, "left", T::Integer, 5},
    {P::Top, "Top", T::Integer},
    {P::Width, "Width", T::Integer},
    {P::Height, "Height", T::Integer},
    {P::OnClick, "OnClick", T::None, 6},
    {P::OnDoubleClick, "OnDoubleClick", T::None},
}};

// Concatenates head and kCommonTail at compile time, head first. The label sheet gets 8 + 13 = 21
// positions and the button sheet 7 + 13 = 20, so Align is always position N + 1.
template <std::size_t N>
constexpr std::array<TSheetPosition, N + kCommonTail.size()> WithCommonTail(const std::array<TSheetPosition, N>& head) {
    std::array<TSheetPosition, N + kCommonTail.size()> sheet{};
    for (std::size_t i = 0; i < N; ++i) sheet[i] = head[i];
    for (std::size_t i = 0; i < kCommonTail.size(); ++i) sheet[N + i] = kCommonTail[i];
    return sheet;
}

// The label's own positions are 1 to 8 of its sheet; Layout and WindowTitleBar are marked as
// having no web value.
constexpr std::array<TSheetPosition, 8> kLabelHead = {{
    {P::Caption, "Caption", T::String},
    {P::Font, "Font", T::Object},
    {P::FontColor, "FontColor", T::Color},
    {P::Alignment, "Alignment", T::String, -1, "Left,Right,Center"},
    {P::Layout, "Layout", T::String, -1, "Top,Bottom,Center", true},
    {P::BackColor, "BackColor", T::Color},
    {P::Transparent, "Transparent", T::Boolean},
    {P::WindowTitleBar, "WindowTitleBar", T::Boolean, -1, nullptr, true},
}};

// The button's own positions are 1 to 7; all but Caption, Font and FontColor are marked as having
// no web value.
constexpr std::array<TSheetPosition, 7> kButtonHead = {{
    {P::Caption, "Caption", T::String},
    {P::Font, "Font", T::Object},
    {P::FontColor, "FontColor", T::Color},
    {P::Default, "Default", T::Boolean, -1, nullptr, true},
    {P::Cancel, "Cancel", T::Boolean, -1, nullptr, true},
    {P::TabStop, "TabStop", T::Boolean, -1, nullptr, true},
    {P::WordWrap, "WordWrap", T::Boolean, -1, nullptr, true},
}};

// Gives the letter for a value type in a row's flags. Object and None give none here because
// SheetRow builds their rows itself.
QString TypeLetter(TSheetType type) {
    switch (type) {
    case T::String: return QStringLiteral("s");
    case T::Color: return QStringLiteral("c");
    case T::Boolean: return QStringLiteral("b");
    case T::Integer: return QStringLiteral("i");
    default: return {};
    }
}

// Replaces a list placeholder with the current text of that list; any other choices string is used
// as it stands.
QString ChoicesText(const char* choices) {
    const QLatin1String c(choices);
    if (c == QLatin1String("%align")) return GetAlignNamesText();
    if (c == QLatin1String("%cursor")) return GetCursorNamesText();
    return c;
}

// Row text is flags, ':', an optional icon and choices, '~~', then the name. The label's Caption
// gives "so:~~Caption" when set and "vso:~~Caption" when got. Align when set gives "so:~i9~e",
// then the align names, then "~~Align".
QString SheetRow(const TSheetPosition& p, bool set, bool isWeb) {
    const QString name = QLatin1String(p.Name);
    const QString icon = p.Icon >= 0 ? QStringLiteral("~i%1").arg(p.Icon) : QString();
    // A None position gets the same flagless row in set and get and keeps its icon: OnClick gives
    // ":~i6~d~~OnClick".
    if (p.Type == T::None) return QStringLiteral(":") + icon + QStringLiteral("~d~~") + name;
    // In a web project a web-disabled position gets a flagless row too, but without its icon or
    // choices.
    if (isWeb && p.WebDisabled) return QStringLiteral(":~d~~") + name;
    // a font is an object variable either way
    const QString flags = p.Type == T::Object ? QStringLiteral("vo")
                                              : (set ? QString() : QStringLiteral("v")) + TypeLetter(p.Type) + u'o';
    // Choices appear only on set rows; get rows carry only the flags, icon and name.
    const QString choices = set && p.Choices ? QStringLiteral("~e") + ChoicesText(p.Choices) : QString();
    return flags + u':' + icon + choices + QStringLiteral("~~") + name;
}

// A colour is a number too: it travels apart so that it meets the colour reader and writer.
struct TColorValue {
    TColor Color;
};
using TSheetValue = std::variant<QString, TPointerValue, TColorValue, bool, int32_t>;

// Slot v read with the reader of the position's type; nothing when the
// reader gives nothing (an omitted slot, a web player's type error).
std::optional<TSheetValue> ReadPosition(TSheetType type, const TVariable* v) {
    // Each reader fills its own local. The value returned holds the alternative that matches type,
    // which SetPosition's std::get calls depend on.
    QString text;
    TPointerValue object;
    TColor color = 0;
    bool flag = false;
    int32_t number = 0;
    switch (type) {
    case T::String: if (GetStringArgument(v, text)) return text; break;
    case T::Object: if (GetObjectArgument(v, object)) return object; break;
    case T::Color: if (GetColorArgument(v, color)) return TColorValue{color}; break;
    case T::Boolean: if (GetBooleanArgument(v, flag)) return flag; break;
    case T::Integer: if (GetIntegerArgument(v, number)) return number; break;
    // None has no reader, so it yields nothing.
    case T::None: break;
    }
    return std::nullopt;
}

// Dispatches on the alternative held, so a colour goes through SetColorResult rather than the
// integer writer.
void WritePosition(TVariable* v, const TSheetValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) SetStringResult(v, *text);
    else if (const auto* object = std::get_if<TPointerValue>(&value)) SetObjectResult(v, *object);
    else if (const auto* color = std::get_if<TColorValue>(&value)) SetColorResult(v, color->Color);
    else if (const auto* flag = std::get_if<bool>(&value)) SetBooleanResult(v, *flag);
    else if (const auto* number = std::get_if<int32_t>(&value)) SetIntegerResult(v, *number);
}

// -- names of the label's alignment and layout

std::optional<TAlignment> AlignmentFromName(const QString& name) {
    // Matched case-insensitively, so "CENTER" works. Any other name gives nothing, and the caller
    // then leaves the alignment as it is.
    const QString n = name.toLower();
    if (n == u"left") return taLeftJustify;
    if (n == u"right") return taRightJustify;
    if (n == u"center") return taCenter;
    return std::nullopt;
}

QString AlignmentName(TAlignment a) {
    switch (a) {
    case taRightJustify: return QStringLiteral("Right");
    case taCenter: return QStringLiteral("Center");
    // Any alignment value other than right or center reads back as "Left".
    default: return QStringLiteral("Left");
    }
}

std::optional<TTextLayout> LayoutFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == u"top") return tlTop;
    if (n == u"bottom") return tlBottom;
    if (n == u"center") return tlCenter;
    return std::nullopt;
}

QString LayoutName(TTextLayout l) {
    switch (l) {
    case tlCenter: return QStringLiteral("Center");
    case tlBottom: return QStringLiteral("Bottom");
    // Any layout value other than center or bottom reads back as "Top".
    default: return QStringLiteral("Top");
    }
}

// Edits a property the block holds, for either kind.
template <typename Edit> void EditFont(TObjectControl& control, Edit edit) {
    // A control with a simple-text block gets its font edited there; every other control is edited
    // as a button block.
    if (BlockOf<TZxSimpleTextBlock>(control))
        EditShownBlock<TZxSimpleTextBlock>(control, [&](TZxSimpleTextBlock& b) { edit(b.Font); });
    else
        EditShownBlock<TZxStandardButtonBlock>(control, [&](TZxStandardButtonBlock& b) { edit(b.Font); });
}

// The object given for the font: nil changes nothing; anything but a font is an error.
void CopyFont(TObjectControl& control, const TPointerValue& value) {
    // An unset pointer (nil) leaves the font unchanged and raises no error.
    if (!IsPointerValueSet(value)) return;
    const auto* object = std::get_if<QPointer<QObject>>(&value);
    // Only a font receiver's object is accepted; a pointer value holding no object, or an object
    // of another type, raises the error below.
    auto* source = object ? dynamic_cast<TFontReceiver*>(object->data()) : nullptr;
    if (!source) {
        RaiseActionError(QStringLiteral("The object is not font object."));
        return;
    }
    const TFont font = source->Target;  // the source may be the control's own font
    EditFont(control, [&](TFont& f) { f = font; });
}

void SetCursor(QWidget& w, TZxObject* record, const QString& name) {
    // Cursor 0 clears the widget's own cursor, so with Qt's unsetCursor it shows its parent's
    // cursor. Other numbers map to a shape. The number is also stored on the record, which is
    // where the get path reads it back.
    const int cursor = GetCursorFromName(name);
    if (record) record->Cursor = static_cast<TCursor>(cursor);
    if (cursor == 0) w.unsetCursor();
    else w.setCursor(CursorShapeOf(cursor));
}

void SetHint(QWidget& w, TZxObject* record, const QString& hint) {
    // Without a record the hint reaches the widget only, and PositionValue then cannot report it,
    // since it reads the hint from the record.
    if (record) record->Hint = hint;
    // a hint holding binary data is never shown
    w.setToolTip(hint.contains(QChar(1)) ? QString() : hint);
}

void SetPosition(TObjectControl& control, TSheetProperty property, const TSheetValue& value) {
    QWidget& w = *control.Widget();
    TZxObject* record = control.ZxObject;
    auto* button = dynamic_cast<TZxStandardButton*>(&control);
    // These accessors assume value holds the alternative for the position's type, as ReadPosition
    // provides; std::get would throw on any other alternative.
    const auto text = [&] { return std::get<QString>(value); };
    const auto flag = [&] { return std::get<bool>(value); };
    const auto number = [&] { return std::get<int32_t>(value); };
    switch (property) {
    // Caption goes to a button's setter or a simple text's setText; any other control ignores it.
    case P::Caption:
        if (button) button->SetCaption(text());
        else if (auto* label = dynamic_cast<TZxSimpleText*>(&control)) label->setText(text());
        break;
    case P::Font: CopyFont(control, std::get<TPointerValue>(value)); break;
    case P::FontColor: EditFont(control, [&](TFont& f) { f.Color = std::get<TColorValue>(value).Color; }); break;
    case P::Alignment:
        if (const auto a = AlignmentFromName(text()))
            EditShownBlock<TZxSimpleTextBlock>(control, [&](TZxSimpleTextBlock& b) { b.Alignment = *a; });
        break;
    case P::Layout:
        if (const auto l = LayoutFromName(text()))
            EditShownBlock<TZxSimpleTextBlock>(control, [&](TZxSimpleTextBlock& b) { b.Layout = *l; });
        break;
    case P::BackColor:
        EditShownBlock<TZxSimpleTextBlock>(control,
                                           [&](TZxSimpleTextBlock& b) { b.Color = std::get<TColorValue>(value).Color; });
        break;
    case P::Transparent:
        EditShownBlock<TZxSimpleTextBlock>(control, [&](TZxSimpleTextBlock& b) { b.Transparent = flag(); });
        break;
    case P::WindowTitleBar:
        // The title-bar flag lives only on the record; without a record it has no effect.
        if (record) record->MoveHandle = flag();
        break;
    case P::Default:
        EditShownBlock<TZxStandardButtonBlock>(control, [&](TZxStandardButtonBlock& b) { b.Default = flag(); });
        break;
    case P::Cancel:
        if (button) button->SetCancel(flag());
        break;
    case P::TabStop:
        EditShownBlock<TZxStandardButtonBlock>(control, [&](TZxStandardButtonBlock& b) { b.TabStop = flag(); });
        break;
    case P::WordWrap:
        if (button) button->SetWordWrap(flag());
        break;
    case P::Align: SetControlAlign(&w, GetAlignFromName(text())); break;
    case P::Enabled: w.setEnabled(flag()); break;
    case P::Visible: w.setVisible(flag()); break;
    case P::Cursor: SetCursor(w, record, text()); break;
    case P::Hint: SetHint(w, record, text()); break;
    // Each move or resize keeps the other coordinate: Left 10 on a widget at (3, 4) moves it to
    // (10, 4).
    case P::Left: w.move(number(), w.y()); break;
    case P::Top: w.move(w.x(), number()); break;
    case P::Width: w.resize(number(), w.height()); break;
    case P::Height: w.resize(w.width(), number()); break;
    // The sheet loops skip None positions, so these cases exist only to cover every property.
    case P::Locked: case P::PopupMenu: case P::OnClick: case P::OnDoubleClick: break;
    }
}

// Returns the current value of a position, or nothing when the control lacks what holds it. For
// example, a button has no simple-text block, so it gives nothing for Alignment.
std::optional<TSheetValue> PositionValue(TObjectControl& control, TSheetProperty property) {
    QWidget& w = *control.Widget();
    const TZxObject* record = control.ZxObject;
    auto* button = dynamic_cast<TZxStandardButton*>(&control);
    const auto* label = BlockOf<TZxSimpleTextBlock>(control);
    const auto* buttonBlock = BlockOf<TZxStandardButtonBlock>(control);
    switch (property) {
    case P::Caption:
        if (button) return button->Caption();
        if (auto* shown = dynamic_cast<TZxSimpleText*>(&control)) return shown->text();
        return std::nullopt;
    case P::Font:
        // Always gives a value: ControlFont's object wrapped in a guarded QPointer.
        return TPointerValue(QPointer<QObject>(ControlFont(control)));
    case P::FontColor:
        if (const TFont* font = ControlBlockFont(control)) return TColorValue{font->Color};
        return std::nullopt;
    case P::Alignment: if (label) return AlignmentName(label->Alignment); break;
    case P::Layout: if (label) return LayoutName(label->Layout); break;
    case P::BackColor: if (label) return TColorValue{label->Color}; break;
    case P::Transparent: if (label) return label->Transparent; break;
    case P::WindowTitleBar: if (record) return record->MoveHandle; break;
    case P::Default: if (button) return button->isDefault(); break;
    case P::Cancel: if (button) return button->Cancel(); break;
    case P::TabStop: if (buttonBlock) return buttonBlock->TabStop; break;
    case P::WordWrap: if (button) return button->WordWrap(); break;
    case P::Align: return GetAlignName(ControlAlign(&w));
    // isEnabledTo and isVisibleTo with the parent report the widget's own state, ignoring any
    // disabled or hidden ancestor above the parent. That matches what setEnabled and setVisible
    // wrote.
    case P::Enabled: return w.isEnabledTo(w.parentWidget());
    case P::Visible: return w.isVisibleTo(w.parentWidget());
    case P::Cursor: if (record) return GetCursorName(record->Cursor); break;
    case P::Hint: if (record) return record->Hint; break;
    // The casts select the int32_t alternative of the variant.
    case P::Left: return static_cast<int32_t>(w.x());
    case P::Top: return static_cast<int32_t>(w.y());
    case P::Width: return static_cast<int32_t>(w.width());
    case P::Height: return static_cast<int32_t>(w.height());
    case P::Locked: case P::PopupMenu: case P::OnClick: case P::OnDoubleClick: break;
    }
    return std::nullopt;
}

// -- the same positions on a web label or web button: the twin's record and block

TFont* WebSheetFont(IWebControl& control) {
    // The label's block is tried first, then the button's. When neither exists the result is null,
    // and the font positions then do nothing.
    if (auto* label = WebBlockOf<TZxSimpleTextBlock>(control)) return &label->Font;
    if (auto* button = WebBlockOf<TZxStandardButtonBlock>(control)) return &button->Font;
    return nullptr;
}

// The web cursor a desktop cursor maps to, as the desktop cursor it stands for.
TCursor WebShownCursor(int cursor) { return WebCursorToCursor(CursorToWebCursor(cursor)); }

void SetWebPosition(IWebControl& control, TSheetProperty property, const TSheetValue& value) {
    TZxObject& record = control.Record();
    auto* label = WebBlockOf<TZxSimpleTextBlock>(control);
    auto* button = WebBlockOf<TZxStandardButtonBlock>(control);
    TFont* font = WebSheetFont(control);
    const auto text = [&] { return std::get<QString>(value); };
    const auto flag = [&] { return std::get<bool>(value); };
    const auto number = [&] { return std::get<int32_t>(value); };
    switch (property) {
    case P::Caption:
        if (label) label->Caption = text();
        if (button) button->Caption = text();
        break;
    case P::Font: {
        const TPointerValue& pointer = std::get<TPointerValue>(value);
        if (!IsPointerValueSet(pointer)) break;
        const auto* object = std::get_if<QPointer<QObject>>(&pointer);
        auto* source = object ? dynamic_cast<TWebFontReceiver*>(object->data()) : nullptr;
        if (!source) {
            RaiseActionError(QStringLiteral("The object is not font object."));
            break;
        }
        if (font) {
            const TIWFont copy = source->Target;  // the source may be this control's own font
            // Only name, colour, size and style are copied into the twin's font.
            font->Name = copy.Name;
            font->Color = copy.Color;
            font->Size = copy.Size;
            font->Style = copy.Style;
        }
        break;
    }
    case P::FontColor:
        if (font) font->Color = std::get<TColorValue>(value).Color;
        break;
    case P::Alignment:
        if (const auto a = AlignmentFromName(text()); a && label) label->Alignment = *a;
        break;
    case P::BackColor:
        if (label) {
            label->Color = std::get<TColorValue>(value).Color;
            // Setting a background colour also clears Transparent, so the colour applies. Reading
            // back gives clNone whenever Transparent is true.
            label->Transparent = false;
        }
        break;
    case P::Transparent:
        if (label) label->Transparent = flag();
        break;
    case P::Align: record.Align = GetAlignFromName(text()); break;
    case P::Enabled: record.Enable = flag(); break;
    case P::Visible: record.Visible = flag(); break;
    // The cursor is stored already mapped through the web cursors, so reading it back gives the
    // cursor the web can show.
    case P::Cursor: record.Cursor = WebShownCursor(GetCursorFromName(text())); break;
    case P::Hint: record.Hint = text(); break;
    case P::Left: record.Left = number(); break;
    case P::Top: record.Top = number(); break;
    case P::Width: record.Width = number(); break;
    case P::Height: record.Height = number(); break;
    // Layout, WindowTitleBar and the button-only flags are web-disabled, and None positions are
    // skipped, so SetWebSheetProperties never brings them here.
    default: break;  // nothing on the web
    }
}

// Reads only the twin's record and block, never a widget.
std::optional<TSheetValue> WebPositionValue(IWebControl& control, TSheetProperty property) {
    const TZxObject& record = control.Record();
    const auto* label = WebBlockOf<TZxSimpleTextBlock>(control);
    const auto* button = WebBlockOf<TZxStandardButtonBlock>(control);
    const TFont* font = WebSheetFont(control);
    switch (property) {
    case P::Caption:
        if (label) return label->Caption;
        if (button) return button->Caption;
        break;
    case P::Font:
        // The font object comes from the control; a control without one gives nothing.
        if (QObject* object = control.WebFontObject()) return TPointerValue(QPointer<QObject>(object));
        break;
    case P::FontColor: if (font) return TColorValue{font->Color}; break;
    case P::Alignment: if (label) return AlignmentName(label->Alignment); break;
    // the background colour: none when transparent
    case P::BackColor: if (label) return TColorValue{label->Transparent ? TColor(clNone) : label->Color}; break;
    case P::Transparent: if (label) return label->Transparent; break;
    case P::Align: return GetAlignName(record.Align);
    case P::Enabled: return record.Enable;
    case P::Visible: return record.Visible;
    case P::Cursor: return GetCursorName(WebShownCursor(record.Cursor));
    case P::Hint: return record.Hint;
    case P::Left: return record.Left;
    case P::Top: return record.Top;
    case P::Width: return record.Width;
    case P::Height: return record.Height;
    default: break;
    }
    return std::nullopt;
}

} // namespace

std::span<const TSheetPosition> LabelSheet() {
    // A static constexpr array is built at compile time and lives for the whole program, so the
    // returned span stays valid.
    static constexpr auto sheet = WithCommonTail(kLabelHead);
    return sheet;
}
std::span<const TSheetPosition> ButtonSheet() {
    static constexpr auto sheet = WithCommonTail(kButtonHead);
    return sheet;
}

void AppendSheetRows(QStringList& rows, std::span<const TSheetPosition> sheet, bool set, bool isWeb) {
    // One row per position, None positions included, so the row order keeps the slot numbering.
    for (const TSheetPosition& p : sheet) rows << SheetRow(p, set, isWeb);
}

void SetSheetProperties(TObjectControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count) {
    // Slot 0 is the receiver, and slot k feeds position k (element k - 1). The loop stops at slot
    // count - 1 or the sheet's end, whichever comes first. Count 4 on the label sheet reads
    // Caption, Font and FontColor; count 30 stops after 21 positions.
    for (int k = 1; k < count && static_cast<size_t>(k) <= sheet.size(); ++k) {
        const TSheetPosition& p = sheet[static_cast<size_t>(k - 1)];
        // A None position still takes its slot number; skipping it keeps the later slots aligned.
        if (p.Type == T::None) continue;
        // When the reader gives nothing, that property is left unchanged and the loop goes on to
        // the next position.
        if (const auto value = ReadPosition(p.Type, MethodSlot(args, count, k)))
            SetPosition(control, p.Property, *value);
    }
}

// Slot k receives position k's current value, over the same range of slots as the setter.
void GetSheetProperties(TObjectControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count) {
    for (int k = 1; k < count && static_cast<size_t>(k) <= sheet.size(); ++k) {
        const TSheetPosition& p = sheet[static_cast<size_t>(k - 1)];
        if (p.Type == T::None) continue;
        TVariable* slot = MethodSlot(args, count, k);
        // an omitted slot receives nothing (and the font receiver is not made for it)
        if (!slot || slot->VarType == vtRaw) continue;
        // A position the control cannot report leaves its slot as it was.
        if (const auto value = PositionValue(control, p.Property)) WritePosition(slot, *value);
    }
}

void SetWebSheetProperties(IWebControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count) {
    for (int k = 1; k < count && static_cast<size_t>(k) <= sheet.size(); ++k) {
        const TSheetPosition& p = sheet[static_cast<size_t>(k - 1)];
        // Web-disabled positions are skipped without reading their slot, such as the label's
        // Layout (position 5) and WindowTitleBar (position 8).
        if (p.Type == T::None || p.WebDisabled) continue;
        if (const auto value = ReadPosition(p.Type, MethodSlot(args, count, k))) SetWebPosition(control, p.Property, *value);
    }
}

void GetWebSheetProperties(IWebControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count) {
    for (int k = 1; k < count && static_cast<size_t>(k) <= sheet.size(); ++k) {
        const TSheetPosition& p = sheet[static_cast<size_t>(k - 1)];
        if (p.Type == T::None || p.WebDisabled) continue;
        TVariable* slot = MethodSlot(args, count, k);
        // As in the desktop getter, a missing or raw slot is left alone.
        if (!slot || slot->VarType == vtRaw) continue;
        if (const auto value = WebPositionValue(control, p.Property)) WritePosition(slot, *value);
    }
}
