#pragma once
// The property sheets of the label and the button: which property each
// position of "SetProperties" and "GetProperties" holds, its signature rows,
// and the reading and writing of a position on the live control.

#include "catalogue/catalogue.h"
#include "controls/object_control.h"

#include <span>

class IWebControl;

enum class TSheetProperty {
    Caption, Font, FontColor, Alignment, Layout, BackColor, Transparent, WindowTitleBar,
    Default, Cancel, TabStop, WordWrap,
    Align, Enabled, Visible, Locked, Cursor, Hint, PopupMenu, Left, Top, Width, Height, OnClick, OnDoubleClick,
};

// The value a position takes: its argument reader and result writer.
enum class TSheetType { None, String, Object, Color, Boolean, Integer };

struct TSheetPosition {
    TSheetProperty Property;
    const char* Name;
    TSheetType Type;
    int Icon = -1;                  // the row's icon, -1 none
    const char* Choices = nullptr;  // the set row's choices; "%align" and "%cursor" name the lists
    bool WebDisabled = false;       // a row without value in web projects
};

// Position k of the sheet is element k - 1.
std::span<const TSheetPosition> LabelSheet();
std::span<const TSheetPosition> ButtonSheet();

// The rows of "SetProperties" (set) or "GetProperties" (get), after the receiver row.
void AppendSheetRows(QStringList& rows, std::span<const TSheetPosition> sheet, bool set, bool isWeb);

// Reads slots 1 to count - 1 and applies each read value, position by
// position; a reader's error ends the call with the earlier positions applied.
void SetSheetProperties(TObjectControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count);
// Writes each position's value into slots 1 to count - 1.
void GetSheetProperties(TObjectControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count);

// The same on a web label or web button; positions without value on the web are skipped.
void SetWebSheetProperties(IWebControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count);
void GetWebSheetProperties(IWebControl& control, std::span<const TSheetPosition> sheet, TMethodArgs& args, int count);
