/*
 * Declares the functions that each fill a TKindPage with the property rows of one kind, grouped
 * under the source file that defines them. Each builder takes the page by reference and appends
 * its rows in order; kind_page.cpp gathers them into its page table. Besides the builders, it
 * declares the fade-settings accessor and the word lists that several pages share. A word list
 * pairs each shown word with its stored value, and a pick row offers the words in list order.
 */
#pragma once
// The page builders of the kinds, one per kind, gathered by kind_page.cpp
// into the page table.

#include "property_grid/pages/kind_page.h"

// container_pages.cpp
void ShowPanelProperties(TKindPage& page);
void ShowTabNotebookProperties(TKindPage& page);
void ShowTabSheetProperties(TKindPage& page);
void ShowGroupBoxProperties(TKindPage& page);
void ShowScrollBoxProperties(TKindPage& page);
void ShowSplitterProperties(TKindPage& page);
// basic_pages.cpp
void ShowStandardButtonProperties(TKindPage& page);
// The image button, image, text and memo pages sit with the standard button and bevel in
// basic_pages.cpp, apart from the label and text pages declared further down.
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
// view_pages.cpp
void ShowTreeViewProperties(TKindPage& page);
void ShowListViewProperties(TKindPage& page);
// date_pages.cpp
void ShowDateTimePickerProperties(TKindPage& page);
void ShowMonthCalendarProperties(TKindPage& page);
// label_text_pages.cpp
void ShowLabelProperties(TKindPage& page);
void ShowTextProperties(TKindPage& page);
// drawn_pages.cpp
void ShowFadeButtonProperties(TKindPage& page);
void ShowShapeProperties(TKindPage& page);
void ShowBalloonProperties(TKindPage& page);
void ShowNoteProperties(TKindPage& page);
void ShowSlideShowProperties(TKindPage& page);

// text_effect_rows.cpp: the text-effect group of the label and the text, and
// the fade group of every fading kind; each sets its group's anchor.
void ShowFontEffectProperties(TKindPage& page);
// Shared by every fading kind's page, so a change to the fade group shows on each of them.
void ShowFadeParamProperties(TKindPage& page);
// The fade settings of a fading kind's block.
struct TFadeParam;
// Returns a reference into the block itself, so writing through it changes the stored settings
// directly. TFadeParam is only declared here, so a caller that touches its members needs its full
// definition.
TFadeParam& FadeParamIn(TKindBlock& block);
// report_pages.cpp
void ShowReportProperties(TKindPage& page);
// The report and band pages reuse the frame row from report_element_rows.h.
void ShowRepBandProperties(TKindPage& page);
void ShowRepSubDetailBandProperties(TKindPage& page);
// report_element_rows.cpp
void ShowRepLabelProperties(TKindPage& page);
void ShowRepDBTextProperties(TKindPage& page);
void ShowRepSysDataProperties(TKindPage& page);
void ShowRepShapeProperties(TKindPage& page);
void ShowRepExprProperties(TKindPage& page);
void ShowRepMemoProperties(TKindPage& page);
void ShowRepDBRichTextProperties(TKindPage& page);
void ShowRepRichTextProperties(TKindPage& page);
void ShowRepDBImageProperties(TKindPage& page);
void ShowRepImageProperties(TKindPage& page);
void ShowRepContainerProperties(TKindPage& page);
// data_control_pages.cpp
void ShowDBTextProperties(TKindPage& page);
void ShowDBEditProperties(TKindPage& page);
void ShowDBMemoProperties(TKindPage& page);
void ShowDBCheckBoxProperties(TKindPage& page);
void ShowDBListBoxProperties(TKindPage& page);
void ShowDBComboBoxProperties(TKindPage& page);
void ShowDBRadioGroupProperties(TKindPage& page);
void ShowDBLookupListBoxProperties(TKindPage& page);
void ShowDBLookupComboBoxProperties(TKindPage& page);
void ShowDBRichTextProperties(TKindPage& page);
void ShowDBImageProperties(TKindPage& page);
// chart_page.cpp
void ShowDBChartProperties(TKindPage& page);
// media_pages.cpp
void ShowWebBrowserProperties(TKindPage& page);
void ShowMediaPlayerProperties(TKindPage& page);
void ShowFlashPlayerProperties(TKindPage& page);
void ShowPDFReaderProperties(TKindPage& page);
// data_set_pages.cpp
void ShowDBQueryProperties(TKindPage& page);
void ShowDBTableProperties(TKindPage& page);
// grid_pages.cpp
void ShowDBNavigatorProperties(TKindPage& page);
void ShowDBGridProperties(TKindPage& page);

// Words every page shares.
const TWords<TAlignment>& AlignmentWords();  // "Left", "Right", "Center"
const TWords<TTextLayout>& LayoutWords();    // "Top", "Bottom", "Center"
// Four words, unlike the two-word orientation lists of the range kinds.
const TWords<TScrollStyle>& ScrollBarWords(); // "None", "Horizontal", "Vertical", "Both"
