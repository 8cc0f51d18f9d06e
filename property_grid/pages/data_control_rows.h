#pragma once
// The rows of the data-aware control pages. Every such page starts with
// "DataSet" and "DataField" after "Name"; its further rows come from one
// catalogue of row kinds, so a page is a list of catalogue keys.

#include "property_grid/pages/kind_page.h"

#include <initializer_list>

enum class TDataRow {
    DataSet, DataField, Font, FontColor, BackColor, Alignment, WordWrap, Transparent, AutoHeight, CharCase, AutoDisplay, ReadOnly,
    TabStop, Border, Caption, ValueChecked, ValueUnchecked, Items, Values, Style, DropDownCount, ListDataSet,
    KeyField, ListField, ListFieldIndex, DropDownRows, DropDownWidth, ScrollBars, ImageStyle
};

// The row of that kind over the block B of the page's control. Defined for
// the eleven data-aware blocks.
template <typename B> TPropertyRow DataControlRow(TKindPage& page, TDataRow row);

// Rows "DataSet" and "DataField", then the given rows in order.
template <typename B> void ShowDataControlRows(TKindPage& page, std::initializer_list<TDataRow> rows) {
    page.Add(DataControlRow<B>(page, TDataRow::DataSet));
    page.Add(DataControlRow<B>(page, TDataRow::DataField));
    for (TDataRow row : rows) page.Add(DataControlRow<B>(page, row));
}
