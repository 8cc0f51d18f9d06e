/*
 * Turns a list selection into the value it stores, and a colour into the name the colour box shows
 * for it, with "Custom" for a colour outside the box's table.
 */
#include "model/kinds/choice.h"

// An index outside items gives an empty string; a values list shorter than items falls back to the
// item's own text, e.g. items A, B, C with values 1, 2 at index 2 gives "C".
QString SelectedItemValue(const QStringList& items, const QStringList& values, int index) {
    if (index < 0 || index >= items.size()) return {};
    return index < values.size() ? values[index] : items[index];
}

namespace {
struct TNamedColor {
    TColor Color;
    const char* Name;
};
// The colour box's entries in its own order; the first match names a colour.
constexpr TNamedColor kColorBoxNames[] = {
    {clNone, "None"},
    {clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"}, {clOlive, "Olive"},
    {clNavy, "Navy"}, {clPurple, "Purple"}, {clTeal, "Teal"}, {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"}, {clLime, "Lime"}, {clYellow, "Yellow"},
    {clBlue, "Blue"}, {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"}, {clWhite, "White"},
    {0xC0DCC0, "Money Green"}, {0xF0CAA6, "Sky Blue"}, {0xF0FBFF, "Cream"}, {0xA4A0A0, "Medium Gray"},
    {clScrollBar, "Scroll Bar"}, {clBackground, "Background"}, {clActiveCaption, "Active Caption"},
    {clInactiveCaption, "Inactive Caption"}, {clMenu, "Menu Background"}, {clWindow, "Window Background"},
    {clWindowFrame, "Window Frame"}, {clMenuText, "Menu Text"}, {clWindowText, "Window Text"},
    {clCaptionText, "Caption Text"}, {clActiveBorder, "Active Border"}, {clInactiveBorder, "Inactive Border"},
    {clAppWorkSpace, "Application Workspace"}, {clHighlight, "Highlight Background"},
    {clHighlightText, "Highlight Text"}, {clBtnFace, "Button Face"}, {clBtnShadow, "Button Shadow"},
    {clGrayText, "Gray Text"}, {clBtnText, "Button Text"}, {clInactiveCaptionText, "Inactive Caption Text"},
    {clBtnHighlight, "Button Highlight"}, {cl3DDkShadow, "3D Dark Shadow"}, {cl3DLight, "3D Light"},
    {clInfoText, "Info Text"}, {clInfoBk, "Info Background"}, {clHotLight, "Hot Light"},
    {clGradientActiveCaption, "Gradient Active Caption"},
    {clGradientInactiveCaption, "Gradient Inactive Caption"}, {clMenuHighlight, "Menu Highlight"},
    {clMenuBar, "Menu Bar"},
};
} // namespace

// A linear scan over the table; clNone gives "None" since it is the first entry.
QString GetColorName(TColor color) {
    for (const TNamedColor& entry : kColorBoxNames)
        if (entry.Color == color) return QString::fromLatin1(entry.Name);
    return QStringLiteral("Custom");
}
