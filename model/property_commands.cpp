/*
 * Answers, for each object kind, whether a property command applies to it, and returns a pointer
 * to the stored field in the kind's block that the command changes. The kindTakes predicates and
 * the BlockFontOf, BlockColorOf and BlockTextOf switches must name the same kinds. A kind that is
 * accepted for a command but missing from its accessor gets a null field.
 */
#include "model/property_commands.h"

#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/image.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"

namespace {
// Both ends are inclusive, and the test relies on the declared order of TObjectType: a kind
// inserted between the bounds is taken in by every range that spans it.
bool kindBetween(TObjectType kind, TObjectType first, TObjectType last) { return kind >= first && kind <= last; }

// Seven kinds are named one by one, plus two ranges of the enum. For the tab notebook, the font
// that is changed is its tab font (see BlockFontOf).
bool kindTakesFont(TObjectType kind) {
    switch (kind) {
    case otPanel: case otTabNotebook: case otGroupBox: case otScrollBox: case otStandardButton: case otSimpleText:
    case otMemo:
        return true;
    default: return kindBetween(kind, otDBGrid, otDBLookupComboBox) || kindBetween(kind, otEdit, otDateTimePicker);
    }
}

// Unlike the font list, the splitter and rich text take a colour, and the database range ends at
// otDBChart rather than at the lookup combo box.
bool kindTakesColor(TObjectType kind) {
    switch (kind) {
    case otPanel: case otGroupBox: case otScrollBox: case otSplitter: case otSimpleText: case otMemo: case otRichText:
        return true;
    default: return kindBetween(kind, otDBGrid, otDBChart) || kindBetween(kind, otEdit, otDateTimePicker);
    }
}

// Kinds are listed one by one, with no ranges. A tab sheet takes text while its notebook takes
// none, and the image button takes text but no font or colour.
bool kindTakesText(TObjectType kind) {
    switch (kind) {
    case otPanel: case otTabSheet: case otGroupBox: case otStandardButton: case otImageButton: case otSimpleText:
    case otEdit: case otCheckBox: case otRadioButton: case otMemo:
        return true;
    default: return false;
    }
}

// This is an unchecked downcast. Each use sits under the case of b.ObjectType() that names that
// block class, so it rests on a block's ObjectType naming its real class.
template <typename Block> Block& blockAs(TKindBlock& block) { return static_cast<Block&>(block); }
}  // namespace

// Kinds at or past kObjectTypeCount are rejected first, even for enabled and visible, which every
// valid kind takes. The image command has no field accessor here and acts on otImage alone.
bool PropertyCommandActsOn(TCommandType command, TObjectType kind) {
    if (kind >= kObjectTypeCount) return false;
    switch (command) {
    case ctSetObjectEnabled:
    case ctSetObjectVisible: return true;
    case ctSetObjectFont: return kindTakesFont(kind);
    case ctSetObjectColor: return kindTakesColor(kind);
    case ctSetObjectText: return kindTakesText(kind);
    case ctSetObjectImage: return kind == otImage;
    default: return false;
    }
}

// Returns an address inside the block, so the command writes straight into the stored font. For
// the tab notebook that field is TabFont; kinds without a font give null.
TFont* BlockFontOf(TKindBlock& b) {
    switch (b.ObjectType()) {
    case otPanel: return &blockAs<TZxPanelBlock>(b).Font;
    case otTabNotebook: return &blockAs<TZxTabNotebookBlock>(b).TabFont;
    case otGroupBox: return &blockAs<TZxGroupBoxBlock>(b).Font;
    case otScrollBox: return &blockAs<TZxScrollBoxBlock>(b).Font;
    case otStandardButton: return &blockAs<TZxStandardButtonBlock>(b).Font;
    case otSimpleText: return &blockAs<TZxSimpleTextBlock>(b).Font;
    case otMemo: return &blockAs<TZxMemoBlock>(b).Font;
    case otDBGrid: return &blockAs<TZxDBGridBlock>(b).Font;
    case otDBText: return &blockAs<TZxDBTextBlock>(b).Font;
    case otDBEdit: return &blockAs<TZxDBEditBlock>(b).Font;
    case otDBMemo: return &blockAs<TZxDBMemoBlock>(b).Font;
    case otDBCheckBox: return &blockAs<TZxDBCheckBoxBlock>(b).Font;
    case otDBListBox: return &blockAs<TZxDBListBoxBlock>(b).Font;
    case otDBComboBox: return &blockAs<TZxDBComboBoxBlock>(b).Font;
    case otDBRadioGroup: return &blockAs<TZxDBRadioGroupBlock>(b).Font;
    case otDBLookupListBox: return &blockAs<TZxDBLookupListBoxBlock>(b).Font;
    case otDBLookupComboBox: return &blockAs<TZxDBLookupComboBoxBlock>(b).Font;
    case otEdit: return &blockAs<TZxEditBlock>(b).Font;
    case otCheckBox: return &blockAs<TZxCheckBoxBlock>(b).Font;
    case otRadioButton: return &blockAs<TZxRadioButtonBlock>(b).Font;
    case otListBox: return &blockAs<TZxListBoxBlock>(b).Font;
    case otComboBox: return &blockAs<TZxComboBoxBlock>(b).Font;
    case otMaskEdit: return &blockAs<TZxMaskEditBlock>(b).Font;
    case otSpinEdit: return &blockAs<TZxSpinEditBlock>(b).Font;
    case otDateTimePicker: return &blockAs<TZxDateTimePickerBlock>(b).Font;
    default: return nullptr;
    }
}

// Each case points at the block's own Color field; any kind not listed gives null, which the
// caller must check before writing.
TColor* BlockColorOf(TKindBlock& b) {
    switch (b.ObjectType()) {
    case otPanel: return &blockAs<TZxPanelBlock>(b).Color;
    case otGroupBox: return &blockAs<TZxGroupBoxBlock>(b).Color;
    case otScrollBox: return &blockAs<TZxScrollBoxBlock>(b).Color;
    case otSplitter: return &blockAs<TZxSplitterBlock>(b).Color;
    case otSimpleText: return &blockAs<TZxSimpleTextBlock>(b).Color;
    case otMemo: return &blockAs<TZxMemoBlock>(b).Color;
    case otRichText: return &blockAs<TZxRichTextBlock>(b).Color;
    case otDBGrid: return &blockAs<TZxDBGridBlock>(b).Color;
    case otDBText: return &blockAs<TZxDBTextBlock>(b).Color;
    case otDBEdit: return &blockAs<TZxDBEditBlock>(b).Color;
    case otDBMemo: return &blockAs<TZxDBMemoBlock>(b).Color;
    case otDBCheckBox: return &blockAs<TZxDBCheckBoxBlock>(b).Color;
    case otDBListBox: return &blockAs<TZxDBListBoxBlock>(b).Color;
    case otDBComboBox: return &blockAs<TZxDBComboBoxBlock>(b).Color;
    case otDBRadioGroup: return &blockAs<TZxDBRadioGroupBlock>(b).Color;
    case otDBLookupListBox: return &blockAs<TZxDBLookupListBoxBlock>(b).Color;
    case otDBLookupComboBox: return &blockAs<TZxDBLookupComboBoxBlock>(b).Color;
    case otDBRichText: return &blockAs<TZxDBRichTextBlock>(b).Color;
    case otDBImage: return &blockAs<TZxDBImageBlock>(b).Color;
    case otDBChart: return &blockAs<TZxDBChartBlock>(b).Color;
    case otEdit: return &blockAs<TZxEditBlock>(b).Color;
    case otCheckBox: return &blockAs<TZxCheckBoxBlock>(b).Color;
    case otRadioButton: return &blockAs<TZxRadioButtonBlock>(b).Color;
    case otListBox: return &blockAs<TZxListBoxBlock>(b).Color;
    case otComboBox: return &blockAs<TZxComboBoxBlock>(b).Color;
    case otMaskEdit: return &blockAs<TZxMaskEditBlock>(b).Color;
    case otSpinEdit: return &blockAs<TZxSpinEditBlock>(b).Color;
    case otDateTimePicker: return &blockAs<TZxDateTimePickerBlock>(b).Color;
    default: return nullptr;
    }
}

// Most kinds store a caption, but the panel's lives in its Back part, an edit's is Text, and a
// memo's is its Lines string.
QString* BlockTextOf(TKindBlock& b) {
    switch (b.ObjectType()) {
    case otPanel: return &blockAs<TZxPanelBlock>(b).Back.Caption;
    case otTabSheet: return &blockAs<TZxTabSheetBlock>(b).Caption;
    case otGroupBox: return &blockAs<TZxGroupBoxBlock>(b).Caption;
    case otStandardButton: return &blockAs<TZxStandardButtonBlock>(b).Caption;
    case otImageButton: return &blockAs<TZxImageButtonBlock>(b).Caption;
    case otSimpleText: return &blockAs<TZxSimpleTextBlock>(b).Caption;
    case otEdit: return &blockAs<TZxEditBlock>(b).Text;
    case otCheckBox: return &blockAs<TZxCheckBoxBlock>(b).Caption;
    case otRadioButton: return &blockAs<TZxRadioButtonBlock>(b).Caption;
    case otMemo: return &blockAs<TZxMemoBlock>(b).Lines;
    default: return nullptr;
    }
}
