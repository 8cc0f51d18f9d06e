// The pages of the eleven data-aware control kinds: after "DataSet" and
// "DataField", each lists its rows from the shared row catalogue.

#include "property_grid/pages/data_control_rows.h"
#include "property_grid/pages/pages.h"
#include "model/kinds/data_controls.h"

using enum TDataRow;

// Each list gives the rows, in order, that follow "DataSet" and "DataField". Every key must have a
// field in the block, or DataControlRow throws std::logic_error when the page is built.
void ShowDBTextProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBTextBlock>(page, {Font, FontColor, Alignment, WordWrap, BackColor, Transparent});
}

void ShowDBEditProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBEditBlock>(page, {Font, FontColor, AutoHeight, CharCase, ReadOnly, TabStop, BackColor, Border});
}

void ShowDBMemoProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBMemoBlock>(page, {Font, FontColor, Alignment, AutoDisplay, ReadOnly, TabStop, BackColor, Border});
}

// The check box's Alignment row offers only "Left" and "Right", because its block's alignment has
// its own type.
void ShowDBCheckBoxProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBCheckBoxBlock>(
        page, {Caption, Font, FontColor, Alignment, ReadOnly, WordWrap, TabStop, BackColor, ValueChecked, ValueUnchecked});
}

void ShowDBListBoxProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBListBoxBlock>(page, {Items, Font, FontColor, ReadOnly, TabStop, BackColor, Border});
}

void ShowDBComboBoxProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBComboBoxBlock>(
        page, {Items, Style, Font, FontColor, DropDownCount, ReadOnly, TabStop, BackColor});
}

void ShowDBRadioGroupProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBRadioGroupBlock>(
        page, {Caption, Items, Values, Font, FontColor, ReadOnly, TabStop, BackColor});
}

// The lookup kinds put their list source first: "KeyField" and "ListField" are picked from the
// fields of the data set named in "ListDataSet".
void ShowDBLookupListBoxProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBLookupListBoxBlock>(
        page, {ListDataSet, KeyField, ListField, ListFieldIndex, Font, FontColor, ReadOnly, TabStop, BackColor, Border});
}

void ShowDBLookupComboBoxProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBLookupComboBoxBlock>(
        page, {ListDataSet, KeyField, ListField, ListFieldIndex, Font, FontColor, DropDownRows, DropDownWidth, ReadOnly,
               TabStop, BackColor});
}

// Rich text has no Font or FontColor rows.
void ShowDBRichTextProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBRichTextBlock>(page, {AutoDisplay, ReadOnly, WordWrap, ScrollBars, TabStop, BackColor, Border});
}

void ShowDBImageProperties(TKindPage& page) {
    ShowDataControlRows<TZxDBImageBlock>(
        page, {ImageStyle, AutoDisplay, Font, FontColor, ReadOnly, TabStop, BackColor, Border});
}
