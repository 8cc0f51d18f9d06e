#pragma once
// The page builders of the kinds, one per kind, gathered by kind_page.cpp
// into the page table.

#include "inspector/pages/kind_page.h"

// container_pages.cpp
void ShowPanelProperties(TKindPage& page);
void ShowTabNotebookProperties(TKindPage& page);
void ShowTabSheetProperties(TKindPage& page);
void ShowGroupBoxProperties(TKindPage& page);
void ShowScrollBoxProperties(TKindPage& page);
void ShowSplitterProperties(TKindPage& page);
// basic_pages.cpp
void ShowStandardButtonProperties(TKindPage& page);
void ShowImageButtonProperties(TKindPage& page);
void ShowImageProperties(TKindPage& page);
void ShowSimpleTextProperties(TKindPage& page);
void ShowMemoProperties(TKindPage& page);
void ShowRichTextProperties(TKindPage& page);
void ShowBevelProperties(TKindPage& page);
// input_pages.cpp
void ShowEditProperties(TKindPage& page);
void ShowCheckBoxProperties(TKindPage& page);
void ShowRadioButtonProperties(TKindPage& page);
void ShowListBoxProperties(TKindPage& page);
void ShowComboBoxProperties(TKindPage& page);
void ShowMaskEditProperties(TKindPage& page);
void ShowSpinEditProperties(TKindPage& page);
void ShowColorBoxProperties(TKindPage& page);
// range_pages.cpp
void ShowTrackBarProperties(TKindPage& page);
void ShowProgressBarProperties(TKindPage& page);
void ShowScrollBarProperties(TKindPage& page);
// timer_image_list_pages.cpp
void ShowImageListProperties(TKindPage& page);
void ShowTimerProperties(TKindPage& page);
// date_pages.cpp
void ShowDateTimePickerProperties(TKindPage& page);
void ShowMonthCalendarProperties(TKindPage& page);
// data_set_pages.cpp
void ShowDBQueryProperties(TKindPage& page);
void ShowDBTableProperties(TKindPage& page);
// grid_pages.cpp
void ShowDBNavigatorProperties(TKindPage& page);
void ShowDBGridProperties(TKindPage& page);

// Words every page shares.
const TWords<TAlignment>& AlignmentWords();  // "Left", "Right", "Center"
const TWords<TTextLayout>& LayoutWords();    // "Top", "Bottom", "Center"
const TWords<TScrollStyle>& ScrollBarWords(); // "None", "Horizontal", "Vertical", "Both"
