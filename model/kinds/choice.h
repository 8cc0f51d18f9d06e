#pragma once
// Stored properties of the choice kinds: check box, radio button, list box,
// combo box and colour box. Each lists its class block once in Fields();
// newer fields come first, tagged with the version that added them.

#include "model/kind_block.h"
#include "platform/vcl_types.h"

// Which side of the box a check box or radio button shows its caption on.
enum TCheckBoxAlignment : uint8_t { caCaptionLeftOfBox, caCaptionRightOfBox };
constexpr int kCheckBoxAlignmentCount = 2;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
constexpr int kCheckBoxStateCount = 3;

// What the check box and the radio button share: the button with its caption.
struct TChoiceButtonFields {
    QString Caption;
    TFont Font;
    TCheckBoxAlignment Alignment = caCaptionRightOfBox;
    bool Checked = false;
    bool WordWrap = false;
    TColor Color = clBtnFace;  // the colour of the page the button stands on
    bool TabStop = true;

    template <typename Io> void Button(Io& io) {
        io.String(Caption);
        io.Font(Font);
        io.Enum(Alignment, kCheckBoxAlignmentCount);
        io.Bool(Checked);
        io.Bool(WordWrap);
        io.Color(Color);
        io.Bool(TabStop);
    }
};

class TZxCheckBoxBlock final : public TKindBlockOf<TZxCheckBoxBlock, otCheckBox, 0, 4127, 4128>,
                               public TChoiceButtonFields {
public:
    bool AllowGrayed = false;
    // Kept beside Checked as stored; the control shows State, which decides.
    TCheckBoxState State = cbUnchecked;
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString GrayedValue = QStringLiteral("null");
    QString ErrorMessage = QStringLiteral("Please select the check box.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;

    template <typename Io> void Fields(Io& io) {
        Button(io);
        io.Bool(AllowGrayed);
        io.Enum(State, kCheckBoxStateCount);
        io.String(CheckedValue);
        io.String(UncheckedValue);
        io.String(GrayedValue);
        io.String(ErrorMessage);
        io.String(ErrorCaption);
        io.Bool(NeedCheck);
    }
};

class TZxRadioButtonBlock final : public TKindBlockOf<TZxRadioButtonBlock, otRadioButton, 0, 4125, 4126>,
                                  public TChoiceButtonFields {
public:
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString ErrorMessage = QStringLiteral("Please select the radio button.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;

    TZxRadioButtonBlock() { TabStop = false; }  // a radio button takes the tab stop when it is checked

    template <typename Io> void Fields(Io& io) {
        Button(io);
        io.String(CheckedValue);
        io.String(UncheckedValue);
        io.String(ErrorMessage);
        io.String(ErrorCaption);
        io.Bool(NeedCheck);
    }
};

// What the list box and the combo box share: the item texts, their value
// texts (line i is the value of item i) and the data-set names kept with them.
struct TItemListFields {
    QStringList Items;  // a text with a line break is stored, and read back, as two items
    QStringList Values;
    QString DataSetName;
    QString ItemField;
    QString ValueField;
    TFont Font;

    template <typename Io> void ItemList(Io& io) {
        io.Lines(Items);
        io.Lines(Values);
        io.String(DataSetName);
        io.String(ItemField);
        io.String(ValueField);
        io.Font(Font);
    }
};

class TZxListBoxBlock final : public TKindBlockOf<TZxListBoxBlock, otListBox, 1, 4121, 4122>,
                              public TItemListFields {
public:
    TZxActionsGroup CustomEvents;  // no list of its own; only a stored block brings lists
    bool MultiSelect = false;
    // As stored, even outside the items: the control decides what it selects.
    int32_t ItemIndex = -1;
    TColor Color = clWindow;
    TBorderStyle BorderStyle = bsSingle;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        ItemList(io);
        io.Bool(MultiSelect);
        io.Int32(ItemIndex);
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(TabStop);
    }
};

// Always a drop-down list (the user only picks an item); the style is not stored.
class TZxComboBoxBlock final : public TKindBlockOf<TZxComboBoxBlock, otComboBox, 1, 4123, 4124>,
                               public TItemListFields {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    int32_t DropDownCount = 8;
    int32_t ItemIndex = -1;
    TColor Color = clWindow;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        ItemList(io);
        io.Int32(DropDownCount);
        io.Int32(ItemIndex);
        io.Color(Color);
        io.Bool(TabStop);
    }
};

// The entries a colour box lists: one bit each in its Style byte.
enum TColorBoxStyleBit : uint8_t {
    cbsStandardColors = 0x01,  // the 16 basic colours
    cbsExtendedColors = 0x02,  // money green, sky blue, cream, medium grey
    cbsSystemColors = 0x04,    // the desktop's colours by name
    cbsIncludeNone = 0x08,     // an entry for no colour
    cbsIncludeDefault = 0x10,  // an entry for the default colour
    cbsCustomColor = 0x20,     // a first entry holding any other colour
    cbsPrettyNames = 0x40,     // "Money Green" rather than "clMoneyGreen"
    cbsCustomColors = 0x80,    // a list of custom colours supplied at run time
};
using TColorBoxStyle = uint8_t;  // bit set of TColorBoxStyleBit

class TZxColorBoxBlock final : public TKindBlockOf<TZxColorBoxBlock, otColorBox, 0, 0, 0> {
public:
    TColor Color = clWindow;
    int32_t DropDownCount = 8;
    TFont Font;
    int32_t ItemHeight = 16;
    TColor Selected = clBlack;
    TColorBoxStyle Style = cbsStandardColors | cbsExtendedColors | cbsSystemColors;
    bool TabStop = true;
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Int32(DropDownCount);
        io.Font(Font);
        io.Int32(ItemHeight);
        io.Color(Selected);
        io.Byte(Style);
        io.Bool(TabStop);
        io.Group(CustomEvents);  // last in the block, though present since version 0
    }
};

// The value a list box or combo box gives the page's database commands: empty
// when no item is selected (index outside the items); otherwise the value line
// at the index when there is one, else the item's text.
QString SelectedItemValue(const QStringList& items, const QStringList& values, int index);

// The display name of a colour as the colour box lists it: "None" for the
// no-colour value, the sixteen standard colours, the extended colours
// ("Money Green", "Sky Blue", "Cream", "Medium Gray") and the system colours
// by their display names ("Button Face", "Window Background", ...); "Custom"
// for every other value. A system colour is named by its number, not by the
// colour it resolves to.
QString GetColorName(TColor color);
