#include "model/kinds/choice.h"

QString SelectedItemValue(const QStringList& items, const QStringList& values, int index) {
    if (index < 0 || index >= items.size()) return {};
    return index < values.size() ? values[index] : items[index];
}

namespace {
constexpr TNamedColor kStandardColors[] = {
    {clBlack, "clBlack", "Black"},       {clMaroon, "clMaroon", "Maroon"}, {clGreen, "clGreen", "Green"},
    {clOlive, "clOlive", "Olive"},       {clNavy, "clNavy", "Navy"},       {clPurple, "clPurple", "Purple"},
    {clTeal, "clTeal", "Teal"},          {clGray, "clGray", "Gray"},       {clSilver, "clSilver", "Silver"},
    {clRed, "clRed", "Red"},             {clLime, "clLime", "Lime"},       {clYellow, "clYellow", "Yellow"},
    {clBlue, "clBlue", "Blue"},          {clFuchsia, "clFuchsia", "Fuchsia"}, {clAqua, "clAqua", "Aqua"},
    {clWhite, "clWhite", "White"},
};

constexpr TNamedColor kExtendedColors[] = {
    {RGB(192, 220, 192), "clMoneyGreen", "Money Green"},
    {RGB(166, 202, 240), "clSkyBlue", "Sky Blue"},
    {RGB(255, 251, 240), "clCream", "Cream"},
    {RGB(160, 160, 164), "clMedGray", "Medium Gray"},
};

constexpr TNamedColor kSystemColors[] = {
    {clScrollBar, "clScrollBar", "Scroll Bar"},
    {clBackground, "clBackground", "Background"},
    {clActiveCaption, "clActiveCaption", "Active Caption"},
    {clInactiveCaption, "clInactiveCaption", "Inactive Caption"},
    {clMenu, "clMenu", "Menu Background"},
    {clWindow, "clWindow", "Window Background"},
    {clWindowFrame, "clWindowFrame", "Window Frame"},
    {clMenuText, "clMenuText", "Menu Text"},
    {clWindowText, "clWindowText", "Window Text"},
    {clCaptionText, "clCaptionText", "Caption Text"},
    {clActiveBorder, "clActiveBorder", "Active Border"},
    {clInactiveBorder, "clInactiveBorder", "Inactive Border"},
    {clAppWorkSpace, "clAppWorkSpace", "Application Workspace"},
    {clHighlight, "clHighlight", "Highlight Background"},
    {clHighlightText, "clHighlightText", "Highlight Text"},
    {clBtnFace, "clBtnFace", "Button Face"},
    {clBtnShadow, "clBtnShadow", "Button Shadow"},
    {clGrayText, "clGrayText", "Gray Text"},
    {clBtnText, "clBtnText", "Button Text"},
    {clInactiveCaptionText, "clInactiveCaptionText", "Inactive Caption Text"},
    {clBtnHighlight, "clBtnHighlight", "Button Highlight"},
    {cl3DDkShadow, "cl3DDkShadow", "3D Dark Shadow"},
    {cl3DLight, "cl3DLight", "3D Light"},
    {clInfoText, "clInfoText", "Info Text"},
    {clInfoBk, "clInfoBk", "Info Background"},
    {clHotLight, "clHotLight", "Hot Light"},
    {clGradientActiveCaption, "clGradientActiveCaption", "Gradient Active Caption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption", "Gradient Inactive Caption"},
    {clMenuHighlight, "clMenuHighlight", "Menu Highlight"},
    {clMenuBar, "clMenuBar", "Menu Bar"},
};
} // namespace

std::span<const TNamedColor> StandardColorNames() { return kStandardColors; }
std::span<const TNamedColor> ExtendedColorNames() { return kExtendedColors; }
std::span<const TNamedColor> SystemColorNames() { return kSystemColors; }

QString GetColorName(TColor color) {
    if (color == kNoneColorName.Color) return QString::fromLatin1(kNoneColorName.Pretty);
    for (auto group : {StandardColorNames(), ExtendedColorNames(), SystemColorNames()})
        for (const TNamedColor& c : group)
            if (c.Color == color) return QString::fromLatin1(c.Pretty);
    return QStringLiteral("Custom");
}
