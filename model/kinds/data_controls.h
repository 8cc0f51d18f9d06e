/*
 * Declares one stored block per data-aware control kind. Each block derives from TKindBlockOf,
 * holds the control's properties with their defaults, and lists them in a Fields template over the
 * Io object, so one list of calls serves whatever Io does with each field. The order of the calls
 * is the order of the fields in the block. Enum fields are passed with their value count.
 * TLookupListFields holds what the two lookup blocks share, and each of those blocks writes it
 * from the middle of its own Fields.
 */
#pragma once
// Stored properties of the data-aware controls: each shows one field
// (DataField) of the current record of a table or query object of the same
// page, named by DataSetName; the two lookup kinds also name the table or
// query object that supplies their list. Both names are only stored here;
// the page binds them after it has loaded.

#include "model/kind_block.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

// Which side of the box a data-bound check box shows its caption on.
enum TDBCheckAlignment : uint8_t { dcaLeftJustify, dcaRightJustify };
// Passed to io.Enum with the alignment, so it has to stay equal to the number of TDBCheckAlignment
// values, which is 2.
constexpr int kDBCheckAlignmentCount = 2;
// There are five styles, so kDBComboStyleCount is 5. A new style needs both changed together.
enum TDBComboStyle : uint8_t { dcsDropDown, dcsSimple, dcsDropDownList, dcsOwnerDrawFixed, dcsOwnerDrawVariable };
constexpr int kDBComboStyleCount = 5;

// Displays a field and nothing more, so it has no event group and no TabStop, and its block stays
// at version 0.
class TZxDBTextBlock final : public TKindBlockOf<TZxDBTextBlock, otDBText, 0, 4053, 4054> {
public:
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool Transparent = false;
    bool WordWrap = false;

    // The field order here is the stored order, so moving a call changes where every later field
    // sits in the block.
    template <typename Io> void Fields(Io& io) {
        io.Enum(Alignment, kAlignmentCount);
        io.Bool(AutoSize);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Bool(Transparent);
        io.Bool(WordWrap);
    }
};

// A version-1 block. Its CustomEvents is tagged 1 in Fields, matching the 1 among the template
// arguments, and as the newer field it is written first.
class TZxDBEditBlock final : public TKindBlockOf<TZxDBEditBlock, otDBEdit, 1, 4051, 4052> {
public:
    // Defaults to a group holding the single event OnChange.
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    bool AutoSize = true;
    TBorderStyle BorderStyle = bsSingle;
    TEditCharCase CharCase = ecNormal;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    int32_t MaxLength = 0;  // 0 = no limit
    bool ReadOnly = false;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        // The 1 is the version that added the group. Keep it before the older fields that follow.
        io.Group(CustomEvents, 1);
        io.Bool(AutoSize);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Enum(CharCase, kEditCharCaseCount);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Int32(MaxLength);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
    }
};

// Laid out like the edit block, with the version-1 CustomEvents first. It adds Alignment,
// AutoDisplay, ScrollBars and WordWrap, and it has no AutoSize or CharCase.
class TZxDBMemoBlock final : public TKindBlockOf<TZxDBMemoBlock, otDBMemo, 1, 4049, 4050> {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    TAlignment Alignment = taLeftJustify;
    bool AutoDisplay = true;
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    int32_t MaxLength = 0;
    bool ReadOnly = false;
    // The memo defaults to a vertical scroll bar, while the rich text below defaults to none.
    TScrollStyle ScrollBars = ssVertical;
    bool TabStop = true;
    bool WordWrap = true;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        io.Enum(Alignment, kAlignmentCount);
        io.Bool(AutoDisplay);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Int32(MaxLength);
        io.Bool(ReadOnly);
        // The count bounds the ScrollBars value the same way the other enum counts do.
        io.Enum(ScrollBars, kScrollStyleCount);
        io.Bool(TabStop);
        io.Bool(WordWrap);
    }
};

// A version-1 block with no event group: its version-1 fields are the two value strings.
class TZxDBCheckBoxBlock final : public TKindBlockOf<TZxDBCheckBoxBlock, otDBCheckBox, 1, 4047, 4048> {
public:
    // The field values that mean checked and unchecked; several values for
    // one state are separated by ";".
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    // The default puts the caption on the right-hand side, as the plain check box's caRightOfBox
    // default does.
    TDBCheckAlignment Alignment = dcaRightJustify;
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool ReadOnly = false;
    bool TabStop = true;
    bool WordWrap = false;

    template <typename Io> void Fields(Io& io) {
        // Both value strings are tagged 1 and come first, ahead of the older fields, even though
        // Alignment is declared beside them.
        io.String(ValueChecked, 1);
        io.String(ValueUnchecked, 1);
        io.Enum(Alignment, kDBCheckAlignmentCount);
        io.String(Caption);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
        io.Bool(WordWrap);
    }
};

// A version-0 block with no event group. Its Items are stored through io.Lines, and unlike the
// radio group it has no Values.
class TZxDBListBoxBlock final : public TKindBlockOf<TZxDBListBoxBlock, otDBListBox, 0, 4045, 4046> {
public:
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Lines(Items);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
    }
};

// A version-1 block whose CustomEvents comes first, as in the edit and memo blocks.
class TZxDBComboBoxBlock final : public TKindBlockOf<TZxDBComboBoxBlock, otDBComboBox, 1, 4043, 4044> {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    int32_t DropDownCount = 8;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    // Unlike the plain combo box, this style is stored. Its default is the pick-only drop-down
    // list.
    TDBComboStyle Style = dcsDropDownList;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Int32(DropDownCount);
        io.Font(Font);
        io.Lines(Items);
        io.Bool(ReadOnly);
        // The style is read and written with the five-value count declared above.
        io.Enum(Style, kDBComboStyleCount);
        io.Bool(TabStop);
    }
};

// A version-0 block: Values is written last, after TabStop, rather than beside Items.
class TZxDBRadioGroupBlock final : public TKindBlockOf<TZxDBRadioGroupBlock, otDBRadioGroup, 0, 4041, 4042> {
public:
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFont Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;
    // Line i is the field value of item i; an item without a line stores its own text.
    QStringList Values;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Lines(Items);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
        // Values has to stay last. Putting it next to Items would move ReadOnly and TabStop in the
        // stored block.
        io.Lines(Values);
    }
};

// What the two lookup kinds share after their own leading fields.
struct TLookupListFields {
    QString KeyField;    // the list data set's field whose value goes into DataField
    QString ListField;   // the field(s) shown, separated by ";"
    int32_t ListFieldIndex = 0;  // which shown field typing searches
    QString ListDataSetName;
    uint16_t NullValueKey = 0;  // key code in the low byte, modifier flags above; 0 = none

    // Both lookup blocks call this after Font and before ReadOnly, so these five fields sit at the
    // same place in the middle of each block.
    template <typename Io> void LookupList(Io& io) {
        io.String(KeyField);
        io.String(ListField);
        io.Int32(ListFieldIndex);
        io.String(ListDataSetName);
        io.UInt16(NullValueKey);
    }
};

// Its own leading fields are BorderStyle, Color, DataField, DataSetName and Font, followed by the
// shared lookup fields.
class TZxDBLookupListBoxBlock final
    : public TKindBlockOf<TZxDBLookupListBoxBlock, otDBLookupListBox, 0, 4039, 4040>, public TLookupListFields {
public:
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool ReadOnly = false;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        LookupList(io);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
    }
};

// Its leading fields add the drop-down settings between DataSetName and Font, ahead of the shared
// lookup fields.
class TZxDBLookupComboBoxBlock final
    : public TKindBlockOf<TZxDBLookupComboBoxBlock, otDBLookupComboBox, 0, 4037, 4038>, public TLookupListFields {
public:
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TAlignment DropDownAlign = taLeftJustify;
    // The number of list rows the drop-down shows, 7 by default.
    int32_t DropDownRows = 7;
    int32_t DropDownWidth = 0;  // 0 = as wide as the box
    TFont Font;
    bool ReadOnly = false;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Enum(DropDownAlign, kAlignmentCount);
        io.Int32(DropDownRows);
        io.Int32(DropDownWidth);
        io.Font(Font);
        LookupList(io);
        io.Bool(ReadOnly);
        io.Bool(TabStop);
    }
};

// The rich text stores no font: it shows the fonts of its document.
class TZxDBRichTextBlock final : public TKindBlockOf<TZxDBRichTextBlock, otDBRichText, 0, 4035, 4036> {
public:
    // It has no Font field and no event group, and it defaults to no scroll bars with
    // HideScrollBars set.
    TAlignment Alignment = taLeftJustify;
    bool AutoDisplay = true;
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    bool HideScrollBars = true;
    bool HideSelection = true;
    bool ReadOnly = false;
    TScrollStyle ScrollBars = ssNone;
    bool TabStop = true;
    bool WordWrap = true;

    template <typename Io> void Fields(Io& io) {
        io.Enum(Alignment, kAlignmentCount);
        io.Bool(AutoDisplay);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Bool(HideScrollBars);
        io.Bool(HideSelection);
        io.Bool(ReadOnly);
        io.Enum(ScrollBars, kScrollStyleCount);
        io.Bool(TabStop);
        io.Bool(WordWrap);
    }
};

// A version-0 block. Center defaults to on and Stretch to off.
class TZxDBImageBlock final : public TKindBlockOf<TZxDBImageBlock, otDBImage, 0, 4033, 4034> {
public:
    bool AutoDisplay = true;
    TBorderStyle BorderStyle = bsSingle;
    bool Center = true;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFont Font;
    bool QuickDraw = true;
    bool ReadOnly = false;
    bool Stretch = false;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Bool(AutoDisplay);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(Center);
        io.Color(Color);
        io.String(DataField);
        io.String(DataSetName);
        io.Font(Font);
        io.Bool(QuickDraw);
        io.Bool(ReadOnly);
        io.Bool(Stretch);
        io.Bool(TabStop);
    }
};
