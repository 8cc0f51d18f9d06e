// One suite over every kind block: golden bytes of the default block, a
// round trip with every field changed, older versions, a too-new version and
// a block cut short at every byte.

#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/panel.h"
#include "model/kinds/range.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"
#include "tests/model/block_visitors.h"
#include "tests/model/corrupt_bytes.h"
#include "tests/model/fixtures.h"

#include "platform/rtf.h"

#include <QtGui/QTextDocument>
#include <gtest/gtest.h>
#include <set>

namespace {
// Latin-1 text as the hex of its UTF-16LE code units.
QByteArray utf16Hex(const QByteArray& latin1) {
    QByteArray out;
    for (char c : latin1) out += QByteArray(1, c).toHex() + "00";
    return out;
}

// Golden bytes of each kind's default block, built from the block tables.
// FONT of the default font: "Tahoma", window-text colour, 8 pt, charset 1, no style.
const QByteArray kDefaultFont = "06000000" "540061006800" "6f006d006100" "080000ff" "08000000" "01" "00";
const QByteArray kOnChangeGroup = QByteArray("00000000" "01000000") +
                                  "ffffffff" "01000000"
                                  "00000000" "00000000" "08" "00000000" "0000000000000000" "00000000" "00000000"
                                  "08000000" "4f006e004300680061006e0067006500" "00000000";
const QByteArray kTextBox = QByteArray("00000000") + kDefaultFont + "01" "00" "0000" "00000000" "050000ff" "01" "01";

template <typename Block> QByteArray Golden();
template <> QByteArray Golden<TZxEditBlock>() {
    return QByteArray("01000000") + kOnChangeGroup + kTextBox + "00000000" +
           "1b000000" + QByteArray("Invalid text, please retry.").toHex() +
           "07000000" + QByteArray("Invalid").toHex() +
           "1c000000" + QByteArray("Invalid text, can not retry.").toHex() +
           "07000000" + QByteArray("Invalid").toHex() + "00000000";
}
template <> QByteArray Golden<TZxMaskEditBlock>() {
    return QByteArray("01000000") + kOnChangeGroup + "00000000" + kTextBox;
}
template <> QByteArray Golden<TZxSpinEditBlock>() {
    return QByteArray("01000000") + kOnChangeGroup + kTextBox + "00000000" "00000000" "00000000";
}
template <> QByteArray Golden<TZxDateTimePickerBlock>() {
    return QByteArray("01000000") + kOnChangeGroup + "050000ff" "00" "00" + kDefaultFont + "00000000" "00" "01" +
           "0000000000000000" "00000000";
}

const QByteArray kEmptyGroup = "00000000" "00000000";
// caption, font, caption right of the box, unchecked, no word wrap, button face
const QByteArray kChoiceButton = QByteArray("00000000") + kDefaultFont + "01" "00" "00" "0f0000ff";
// items, values, data-set name, item field, value field, font
const QByteArray kItemList = QByteArray("00000000" "00000000" "00000000" "00000000" "00000000") + kDefaultFont;

template <> QByteArray Golden<TZxCheckBoxBlock>() {
    return QByteArray("00000000") + kChoiceButton + "01" + "00" "00" +  // tab stop, not grayed, unchecked
           "04000000" + utf16Hex("true") + "05000000" + utf16Hex("false") + "04000000" + utf16Hex("null") +
           "1c000000" + utf16Hex("Please select the check box.") + "07000000" + utf16Hex("Invalid") + "01";
}
template <> QByteArray Golden<TZxRadioButtonBlock>() {
    return QByteArray("00000000") + kChoiceButton + "00" +  // no tab stop
           "04000000" + utf16Hex("true") + "05000000" + utf16Hex("false") +
           "1f000000" + utf16Hex("Please select the radio button.") + "07000000" + utf16Hex("Invalid") + "01";
}
template <> QByteArray Golden<TZxListBoxBlock>() {
    // single selection, no item, window colour, single border, tab stop
    return QByteArray("01000000") + kEmptyGroup + kItemList + "00" "ffffffff" "050000ff" "01" "01";
}
template <> QByteArray Golden<TZxComboBoxBlock>() {
    // 8 lines dropped down, no item, window colour, tab stop
    return QByteArray("01000000") + kOnChangeGroup + kItemList + "08000000" "ffffffff" "050000ff" "01";
}
template <> QByteArray Golden<TZxColorBoxBlock>() {
    // window colour, 8 lines, font, item height 16, black selected, standard +
    // extended + system colours, tab stop, then the group
    return QByteArray("00000000") + "050000ff" "08000000" + kDefaultFont + "10000000" "00000000" "07" "01" +
           kOnChangeGroup;
}
template <> QByteArray Golden<TZxMemoBlock>() {
    // not read-only, no text, left, word wrap, vertical scroll bar, window colour, single border, tab stop
    return QByteArray("02000000") + kOnChangeGroup + "00" "00000000" + kDefaultFont + "00" "01" "02" "050000ff" "01" "01";
}
template <> QByteArray Golden<TZxRichTextBlock>() {
    // an empty rich-text document, left, word wrap, rich text, vertical scroll
    // bar, window colour, single border, no tab stop
    QTextDocument empty;
    const QByteArray rtf = DocumentToRtf(empty);
    TMemoryStream count;
    count.WriteInt32(static_cast<int32_t>(rtf.size()));
    return QByteArray("00000000") + count.Bytes().toHex() + rtf.toHex() + kDefaultFont + "00" "01" "00" "02" "050000ff" "01" "00";
}
template <> QByteArray Golden<TZxSimpleTextBlock>() {
    // no caption, left, top, button face, transparent
    return QByteArray("00000000") + "00000000" + kDefaultFont + "00" "00" "0f0000ff" "01";
}
template <> QByteArray Golden<TZxStandardButtonBlock>() {
    // no caption, not cancel, not default, tab stop, no word wrap
    return QByteArray("00000000") + "00000000" + kDefaultFont + "00" "00" "01" "00";
}
template <> QByteArray Golden<TZxBevelBlock>() {
    // lowered box, button highlight and button shadow
    return QByteArray("00000000") + "00" "00" "140000ff" "100000ff";
}
template <> QByteArray Golden<TZxPanelBlock>() {
    // the painter block: its version, no picture, "Panel" centred in both
    // directions, stretched picture, no gradient, gradient colour 0, raised
    // box, button highlight and shadow; then button face, no border, font
    const QByteArray painter = QByteArray("00000000") + "00000000" + "05000000" + utf16Hex("Panel") +
                               "02" "01" "02" "00" "00000000" "01" "02" "140000ff" "100000ff";
    return QByteArray("00000000") + painter + "0f0000ff" "00" + kDefaultFont;
}

// A group holding one empty list named after the event.
QByteArray eventGroup(const QByteArray& name) {
    const QByteArray length = QByteArray::number(name.size(), 16).rightJustified(2, '0') + "000000";
    return QByteArray("00000000" "01000000") + "ffffffff" "01000000" "00000000" "00000000" "08" "00000000"
           "0000000000000000" "00000000" "00000000" + length + utf16Hex(name) + "00000000";
}
template <> QByteArray Golden<TZxTrackBarBlock>() {
    // no border, ticks every 1, arrows 1, 0 to 10, horizontal, pages of 2,
    // position 0, no selection, slider shown, tab stop, thumb 20, ticks below, automatic
    return QByteArray("00000000") + "00000000" "01000000" "01000000" "0a000000" "00000000" "00" "02000000" "00000000" +
           "00000000" "00000000" "01" "01" "14000000" "00" "01" + eventGroup("OnChange");
}
template <> QByteArray Golden<TZxProgressBarBlock>() {
    // no border, 0 to 100, horizontal, at 10, not smooth, steps of 10, no tab stop
    return QByteArray("00000000") + "00000000" "64000000" "00000000" "00" "0a000000" "00" "0a000000" "00";
}
template <> QByteArray Golden<TZxScrollBarBlock>() {
    // horizontal, large steps 10, 0 to 100, page 0, at 0, small steps 1, no tab stop
    return QByteArray("00000000") + "00" "0a000000" "64000000" "00000000" "00000000" "00000000" "01000000" "00" +
           eventGroup("OnChange");
}
template <> QByteArray Golden<TZxMonthCalendarBlock>() {
    // a new calendar shows today: the clock is fixed at 46000.75, the date is the day
    TZxMonthCalendarBlock::Clock = [] { return 46000.75; };
    return QByteArray("00000000") + "000000000076e640" "01";
}
template <> QByteArray Golden<TZxTimerBlock>() {
    return QByteArray("00000000") + "e8030000" "01" + eventGroup("OnTimer");
}
template <> QByteArray Golden<TZxImageListBlock>() {
    // animate every 1000 ms, no balloon texts, balloon for 10 s, picture 0,
    // no tray; white is transparent; 16 x 16, no picture
    return QByteArray("01000000") + "01" "e8030000" "00000000" "10270000" "00000000" "00000000" "00" + "ffffff00" +
           "10000000" "10000000" "00000000";
}
template <> QByteArray Golden<TZxImageButtonBlock>() {
    // caption, font, the same font in blue, no pictures, no hint, default
    // cursor, themed, margin 10, picture left, space 5, slide
    const QByteArray blueFont = QByteArray(kDefaultFont).replace("080000ff", "0000ff00");
    return QByteArray("00000000") + "0f000000" + utf16Hex("New ImageButton") + kDefaultFont + blueFont +
           "00000000" "00000000" "00000000" "0000" "02" "0a000000" "00" "05000000" "01";
}
template <> QByteArray Golden<TZxImageBlock>() {
    // not proportional, no picture, no auto size, not centred, not stretched, opaque
    return QByteArray("01000000") + "00" "00000000" "00" "00" "00" "00";
}
template <> QByteArray Golden<TZxTabNotebookBlock>() {
    // tab font, button face, 16 x 16 icons, first sheet, tab stop
    return QByteArray("00000000") + kDefaultFont + "0f0000ff" "10000000" "10000000" "00000000" "01";
}
template <> QByteArray Golden<TZxTabSheetBlock>() { return QByteArray("00000000") + "00000000" + "00000000"; }
template <> QByteArray Golden<TZxGroupBoxBlock>() {
    return QByteArray("00000000") + "00000000" + kDefaultFont + "0f0000ff";
}
template <> QByteArray Golden<TZxScrollBoxBlock>() {
    return QByteArray("00000000") + "0f0000ff" "01" + kDefaultFont;
}
template <> QByteArray Golden<TZxSplitterBlock>() {
    // auto snap, not bevelled, button face, minimum 1, live resizing
    return QByteArray("00000000") + "01" "00" "0f0000ff" "01000000" "02";
}
template <> QByteArray Golden<TZxVariableListBlock>() { return "00000000"; }
template <> QByteArray Golden<TZxListViewBlock>() {
    // no image list name, no check boxes, "OnChange", font, single border,
    // window colour, 32 x 32, no hot tracking, hand point + underline hot, no
    // columns, no items, no column click, no grid lines, selection kept,
    // no row select, headers shown, unsorted, icons, tab stop
    return QByteArray("01000000") + "00000000" "00" + kOnChangeGroup + kDefaultFont + "01" "050000ff" +
           "20000000" "20000000" "00" "05" "00000000" "00000000" "00" "00" "00" "00" "01" "00" "00" "01";
}
template <> QByteArray Golden<TZxTreeViewBlock>() {
    // no image list name, unsorted, "OnChange", font, single border, window
    // colour, 18 x 18, hot tracking, root, buttons and lines shown, tab stop,
    // one level expanded, no linked list view, no nodes
    return QByteArray("01000000") + "00000000" "00" + kOnChangeGroup + kDefaultFont + "01" "050000ff" +
           "12000000" "12000000" "01" "01" "01" "01" "01" "01000000" "00000000" "00000000";
}
// The fading kinds: rest alpha 100, no mouse alphas, fading by 10 both ways,
// mouse-down 50, the falling step again.
const QByteArray kFadeBlock = "00000000" "64000000" "00" "64000000" "01" "0a000000" "0a000000" "32000000" "0a000000";
// Full alpha, no rotation, blur, mirrors, noise, outline or spray, gradual
// off from the font colour to white, shadow 70 % blurred 50 black at (2, 2),
// texture on, tiled, no picture.
const QByteArray kTextEffect = "64000000" "00000000" "00000000" "00" "00000000" "00" "00000000" "00"
                               "00" "ffffff00" "080000ff" "00"
                               "46000000" "32000000" "00000000" "01" "02000000" "02000000" "01" "00" "00000000";
template <> QByteArray Golden<TZxLabelBlock>() {
    // left, no auto size, centred vertically, transparent, no border
    return QByteArray("00000000") + "00" "00" "01" "01" "00000000" + "09000000" + utf16Hex("New Label") +
           kDefaultFont + kTextEffect + kFadeBlock;
}
template <> QByteArray Golden<TZxTextBlock>() {
    // the line, left, no auto size, reserved, transparent, button face, row pitch 0, no border
    return QByteArray("00000000") + "0a000000" + utf16Hex("New Text\r\n") + "00" "00" "00" "01" "0f0000ff" +
           kDefaultFont + "00000000" "00000000" + kTextEffect + kFadeBlock;
}
template <> QByteArray Golden<TZxFadeButtonBlock>() {
    // no caption or picture, margin 5, picture left, space 5, two blues; rest
    // alpha 10, mouse alphas on: over 50, down 30
    return QByteArray("00000000") + "00000000" + kDefaultFont + "00000000" "05000000" "00" "05000000" "80c0ff00" +
           "ddeeff00" + "00000000" "0a000000" "01" "32000000" "01" "0a000000" "0a000000" "1e000000" "0a000000";
}
template <> QByteArray Golden<TZxShapeBlock>() {
    // yellow, solid, gradient black, round 30, rectangle, border 4 in orange,
    // no caption, centred both ways, margin 10, then the fade block and no picture
    return QByteArray("00000000") + "ffff0000" "00000000" "00000000" "1e000000" "00000000" "04000000" "fdc50200" +
           "00000000" + kDefaultFont + "02" "01" "0a000000" + kFadeBlock + "00000000";
}
template <> QByteArray Golden<TZxBalloonBlock>() {
    // centred both ways, margin 12, tail bottom right, black border, orange
    return QByteArray("00000000") + kDefaultFont + "0b000000" + utf16Hex("New Balloon") + "02" "01" "0c000000" +
           "07000000" "00000000" "fdc50200" + kFadeBlock;
}
template <> QByteArray Golden<TZxNoteBlock>() {
    // no caption, left, margin 20, binder, round 3, blue, not flat, shadow
    return QByteArray("00000000") + kDefaultFont + "00000000" "00" "14000000" "0d000000" "03000000" "003eff00" +
           "00" "01" + kFadeBlock;
}
template <> QByteArray Golden<TZxSlideShowBlock>() {
    // no folder, every 2 s, playing, looping
    return QByteArray("00000000") + "00000000" "d0070000" "01" "01" + kFadeBlock + eventGroup("OnChange");
}
// The media kinds: white, single border; the media player active, with its
// control bar and border, repeating.
template <> QByteArray Golden<TZxPDFReaderBlock>() { return QByteArray("00000000") + "ffffff00" "01" "00000000"; }
template <> QByteArray Golden<TZxFlashPlayerBlock>() {
    return QByteArray("00000000") + "ffffff00" "01" "01" "01" "00000000";
}
template <> QByteArray Golden<TZxMediaPlayerBlock>() { return QByteArray("00000000") + "01" "01" "01" "01" "00000000"; }
template <> QByteArray Golden<TZxWebBrowserBlock>() { return QByteArray("00000000") + "00000000"; }

// The chart's parts, from the block tables and the defaults of the ordinals
// header: pens copy solid, brushes solid.
QByteArray pen(const QByteArray& color, const QByteArray& style = "00", const QByteArray& visible = "01",
               const QByteArray& width = "01000000") {
    return color + "04" + style + visible + width;
}
QByteArray font(const QByteArray& color, const QByteArray& style = "00") {
    return QByteArray("06000000" "540061006800" "6f006d006100") + color + "08000000" "01" + style;
}
QByteArray string(const QByteArray& latin1) {
    return QByteArray::number(latin1.size(), 16).rightJustified(2, '0') + "000000" + utf16Hex(latin1);
}
const QByteArray kBlack = "00000000", kGray = "80808000", kWhite = "ffffff00", kZero = "0000000000000000";
QByteArray chartTitle(const QByteArray& fontBytes) {
    // transparent, frame adjusted, centred, white brush, button face, no
    // frame, no text, visible, no shadow
    return QByteArray("00000000") + "01" "01" "02" + kWhite + "00" + "0f0000ff" + fontBytes +
           pen(kBlack, "00", "00") + "00000000" + "01" + "00000000" + kBlack;
}
QByteArray chartWall(const QByteArray& transparent) {
    return QByteArray("00000000") + transparent + kWhite + "00" + "c0c0c000" + "00000000" + "01" + pen(kBlack);
}
QByteArray chartAxis() {
    return QByteArray("00000000") + "01" "01" "01" + pen(kBlack, "00", "01", "02000000") + string("#,##0.###") +
           "00000000" + "01" + pen(kGray, "02") + kZero + "00" + "01" + "00000000" + "00" + kZero + font(kBlack) +
           "01" + "0a000000" + "00000000" + "00" + "00" + kZero + kZero + "03000000" + "02000000" + pen(kGray) +
           pen(kGray, "02", "00") + kZero + "01" + "00000000" + "04000000" + "01" + pen(kGray) + pen(kGray) +
           "00000000" + "00000000" + font(kBlack) + "00000000" + "01" + "00" + "0000000000005940";
}
template <> QByteArray Golden<TZxDBChartBlock>() {
    // 3D walls, axes, button face, yellow-to-white gradient from the top,
    // single border, orthogonal 3D at 15 %, zoom 100, rotation and elevation
    // 345, no offsets, perspective 15, no tilt
    const QByteArray chart = QByteArray("01" "01" "0f0000ff" "01" "00" "ffff0000" "ffffff00" "01" "01" "01" "01") +
                             "0f000000" "64000000" "59010000" "59010000" "00000000" "00000000" "0f000000" "00000000";
    // right, white, colour width 25, no dividing lines, visible frame,
    // shadow 3, text left of the value, top at 10
    const QByteArray legend = QByteArray("00000000") + "01" + kWhite + "19000000" + pen(kBlack, "00", "00") +
                              "00000000" + font(kBlack) + pen(kBlack) + "00000000" "00" "00" "01" + kBlack +
                              "03000000" "01" "0a000000" "01";
    const QByteArray axis = chartAxis();
    return QByteArray("00000000") + chart + legend + chartTitle(font("0000ff00")) +
           chartTitle(font("ff000000", "02")) + chartWall("00") + chartWall("00") + chartWall("01") + axis + axis +
           axis + axis + "00000000";
}

// The grid and the navigator. The grid: 10 rows a page, no web colours, no
// row click, rows from the start, no frame, fixed size, grid lines; single
// border, window colour, no data set, button-face titles, the font, the
// usual options, not read-only, tab stop, the title font, no designed columns.
template <> QByteArray Golden<TZxDBGridBlock>() {
    return QByteArray("01000000") + "0a000000" "ffffff1f" "ffffff1f" "ffffff1f" "00" "01" "00" "01" "01" +
           "01" "050000ff" "00000000" "0f0000ff" + kDefaultFont + "fd6c" "00" "01" + kDefaultFont + "00000000";
}
template <> QByteArray Golden<TZxDBNavigatorBlock>() {
    // asks before deleting, no data set, no hints, no tab stop, all ten buttons
    return QByteArray("00000000") + "01" "00000000" "00000000" "00" "ff03";
}
// The data-aware controls; "no field, no data set" is the two empty STRINGs.
const QByteArray kNoBinding = "00000000" "00000000";
template <> QByteArray Golden<TZxDBTextBlock>() {
    // left, no auto size, button face, font, opaque, no word wrap
    return QByteArray("00000000") + "00" "00" "0f0000ff" + kNoBinding + kDefaultFont + "00" "00";
}
template <> QByteArray Golden<TZxDBEditBlock>() {
    // auto size, single border, normal case, window colour, no limit, editable, tab stop
    return QByteArray("01000000") + kOnChangeGroup + "01" "01" "00" "050000ff" + kNoBinding + kDefaultFont +
           "00000000" "00" "01";
}
template <> QByteArray Golden<TZxDBMemoBlock>() {
    // left, auto display, single border, window colour, no limit, editable, vertical bar, tab stop, word wrap
    return QByteArray("01000000") + kOnChangeGroup + "00" "01" "01" "050000ff" + kNoBinding + kDefaultFont +
           "00000000" "00" "02" "01" "01";
}
template <> QByteArray Golden<TZxDBCheckBoxBlock>() {
    // "True" and "False", caption right of the box, no caption, button face
    return QByteArray("01000000") + "04000000" + utf16Hex("True") + "05000000" + utf16Hex("False") + "01" +
           "00000000" "0f0000ff" + kNoBinding + kDefaultFont + "00" "01" "00";
}
template <> QByteArray Golden<TZxDBListBoxBlock>() {
    return QByteArray("00000000") + "01" "050000ff" + kNoBinding + kDefaultFont + "00000000" "00" "01";
}
template <> QByteArray Golden<TZxDBComboBoxBlock>() {
    // 8 rows dropped down, no items, a drop-down list
    return QByteArray("01000000") + kOnChangeGroup + "050000ff" + kNoBinding + "08000000" + kDefaultFont +
           "00000000" "00" "02" "01";
}
template <> QByteArray Golden<TZxDBRadioGroupBlock>() {
    return QByteArray("00000000") + "00000000" "0f0000ff" + kNoBinding + kDefaultFont + "00000000" "00" "01" +
           "00000000";
}
// key field, list field, index 0, list data set, no clearing key
const QByteArray kLookupList = "00000000" "00000000" "00000000" "00000000" "0000";
template <> QByteArray Golden<TZxDBLookupListBoxBlock>() {
    return QByteArray("00000000") + "01" "050000ff" + kNoBinding + kDefaultFont + kLookupList + "00" "01";
}
template <> QByteArray Golden<TZxDBLookupComboBoxBlock>() {
    // dropped down to the left, 7 rows, as wide as the box
    return QByteArray("00000000") + "050000ff" + kNoBinding + "00" "07000000" "00000000" + kDefaultFont +
           kLookupList + "00" "01";
}
template <> QByteArray Golden<TZxDBRichTextBlock>() {
    // left, auto display, single border, window colour, scroll bars hidden
    // when not needed, selection hidden, editable, no bars, tab stop, word wrap
    return QByteArray("00000000") + "00" "01" "01" "050000ff" + kNoBinding + "01" "01" "00" "00" "01" "01";
}
template <> QByteArray Golden<TZxDBImageBlock>() {
    // auto display, single border, centred, window colour, quick draw, editable, not stretched, tab stop
    return QByteArray("00000000") + "01" "01" "01" "050000ff" + kNoBinding + kDefaultFont + "01" "00" "00" "01";
}

// The report kinds. A frame: black, no side drawn, solid, width 1. The page
// measures are extended values: 10, 0, 297 and 210 mm.
const QByteArray kReportFrame = "00000000" "00" "00" "00" "00" "00" "01000000";
const QByteArray kExt10 = "00000000000000a00240";
const QByteArray kExt0 = "00000000000000000000";
// left, not aligned to the band, no auto size or stretch
const QByteArray kRepTextStart = "00" "00" "00" "00";
// white, font, frame, opaque, word wrap
const QByteArray kRepTextEnd = QByteArray("ffffff00") + kDefaultFont + kReportFrame + "00" "01";
template <> QByteArray Golden<TZxReportBlock>() {
    // no data set, font, frame, first-page header and last-page footer, A4
    // portrait with 10 mm margins in one column, ruler, print if empty, no
    // title, progress shown, snap to grid, millimetres, zoom 100
    return QByteArray("00000000") + "00000000" + kDefaultFont + kReportFrame + "03" + kExt10 + "01000000" + kExt0 +
           kExt10 + "00000000000080940740" + "00" "09" + kExt10 + "01" + kExt10 + "00000000000000d20640" + "01" +
           "00000000" "01" "01" "00" "64000000";
}
template <> QByteArray Golden<TZxRepBandBlock>() {
    // not at the bottom, title, white, font, no forced column or page, frame, no child, no link
    return QByteArray("00000000") + "00" "00" "ffffff00" + kDefaultFont + "00" "00" + kReportFrame + "00" "00000000";
}
template <> QByteArray Golden<TZxRepSubDetailBandBlock>() {
    return QByteArray("00000000") + "00" "00" "00" "ffffff00" "00000000" + kDefaultFont + "00" "00" + kReportFrame +
           "00" "00000000" "00000000" "00";
}
template <> QByteArray Golden<TZxRepLabelBlock>() {
    return QByteArray("00000000") + kRepTextStart + "00000000" + kRepTextEnd;
}
template <> QByteArray Golden<TZxRepDBTextBlock>() {
    return QByteArray("00000000") + kRepTextStart + "00000000" "00000000" "00000000" "00000000" + kRepTextEnd;
}
template <> QByteArray Golden<TZxRepSysDataBlock>() {
    // the time, no text, opaque
    return QByteArray("00000000") + "00" "00" "00" "00" "ffffff00" + kDefaultFont + kReportFrame + "00000000" "00";
}
template <> QByteArray Golden<TZxRepShapeBlock>() {
    // white solid brush, frame, black pen copying, solid, width 1, rectangle
    return QByteArray("00000000") + "ffffff00" "00" + kReportFrame + "00000000" "04" "00" "01000000" "00";
}
template <> QByteArray Golden<TZxRepExprBlock>() {
    return QByteArray("00000000") + "00000000" "00000000" "00000000" + kRepTextStart + kRepTextEnd;
}
template <> QByteArray Golden<TZxRepMemoBlock>() {
    return QByteArray("00000000") + kRepTextStart + "00000000" + kRepTextEnd;
}
template <> QByteArray Golden<TZxRepDBRichTextBlock>() {
    return QByteArray("00000000") + "00000000" "00000000" "00" "00" "ffffff00" + kDefaultFont + kReportFrame;
}
template <> QByteArray Golden<TZxRepRichTextBlock>() {
    // the byte count and bytes of an empty rich-text document
    QTextDocument empty;
    const QByteArray rtf = DocumentToRtf(empty);
    TMemoryStream count;
    count.WriteInt32(static_cast<int32_t>(rtf.size()));
    return QByteArray("00000000") + count.Bytes().toHex() + rtf.toHex() + "00" "00" "ffffff00" + kDefaultFont +
           kReportFrame;
}
template <> QByteArray Golden<TZxRepDBImageBlock>() {
    // centred, not stretched
    return QByteArray("00000000") + "00000000" "00000000" "01" "00" + kReportFrame;
}
template <> QByteArray Golden<TZxRepImageBlock>() { return QByteArray("00000000") + "00000000" "00" "00" "00"; }
template <> QByteArray Golden<TZxRepContainerBlock>() { return QByteArray("00000000") + "00000000" "00" "00" "00"; }
} // namespace

template <typename Block> class KindBlocks : public ModelTest {};

using BuiltBlocks = TFieldBlocksAs<::testing::Types>;
// each case is named after its block, "KindBlocks/TZxEditBlock.DefaultBlockGoldenBytes"
struct BlockNames {
    template <class Block>
    static std::string GetName(int) { return ::testing::internal::GetTypeName<Block>(); }
};
TYPED_TEST_SUITE(KindBlocks, BuiltBlocks, BlockNames);

TYPED_TEST(KindBlocks, DefaultBlockGoldenBytes) {
    QByteArray golden = Golden<TypeParam>();
    // the ASCII texts above are written as UTF-16 code units: rebuild them
    for (const char* t : {"Invalid text, please retry.", "Invalid text, can not retry.", "Invalid"})
        golden.replace(QByteArray(t).toHex(), utf16Hex(t));
    EXPECT_EQ(BlockBytes(TypeParam()).toHex(), golden);
    EXPECT_EQ(TypeParam().ObjectType(), TypeParam::kKind);
}

TYPED_TEST(KindBlocks, EveryFieldRoundTrips) {
    TypeParam changed;
    TFieldMutator mutate;
    changed.Fields(mutate);
    const QByteArray bytes = BlockBytes(changed);
    // the variable list stores its version alone
    if constexpr (!std::is_same_v<TypeParam, TZxVariableListBlock>) {
        EXPECT_NE(bytes, BlockBytes(TypeParam()));
    }

    TMemoryStream in(bytes);
    TypeParam back;
    ASSERT_TRUE(back.LoadFromStream(in));
    EXPECT_EQ(in.Remaining(), 0);
    // a date-time picker that sets itself to now changes on load; compare the rest
    if constexpr (std::is_same_v<TypeParam, TZxDateTimePickerBlock>) back.DateTime = changed.DateTime;
    EXPECT_EQ(BlockBytes(back), bytes);
    auto copy = back.Clone();
    TMemoryStream again;
    ASSERT_TRUE(copy->SaveToStream(again));
    EXPECT_EQ(again.Bytes(), bytes);
}

TYPED_TEST(KindBlocks, OlderVersionsKeepTheDefaultsOfNewerFields) {
    for (int32_t version = 0; version < TypeParam::kVersion; ++version) {
        SCOPED_TRACE(version);
        TypeParam changed;
        TFieldMutator mutate;
        changed.Fields(mutate);
        const QByteArray older = WriteOlderBlock(changed, version);
        TMemoryStream in(older);
        TypeParam back;
        ASSERT_TRUE(back.LoadFromStream(in));
        EXPECT_EQ(in.Remaining(), 0);
        // what the old version holds came through; what it lacks kept its default
        EXPECT_EQ(WriteOlderBlock(back, version), older);
        TypeParam defaults;
        EXPECT_EQ(FieldBytes(back, version + 1, 1000), FieldBytes(defaults, version + 1, 1000));
    }
}

TYPED_TEST(KindBlocks, TooNewVersionShowsTheDataErrorAndReadsNothingMore) {
    TMemoryStream s;
    s.WriteInt32(TypeParam::kVersion + 1);
    s.WriteBytes(QByteArray(64, '\0'));
    s.SetPosition(0);
    TestDialogs().Expect(QStringLiteral("Data Error"));
    TypeParam b;
    EXPECT_FALSE(b.LoadFromStream(s));
    EXPECT_EQ(s.Position(), 4);
}

TYPED_TEST(KindBlocks, CutShortAtEveryByteFailsWithOneBox) {
    TypeParam changed;
    TFieldMutator mutate;
    changed.Fields(mutate);
    const QByteArray bytes = BlockBytes(changed);
    // nested readers, the panel's painter block (4088) among them
    std::set<int> nested = {0, 4088, TDBGridColumn::kReadSite, 5202, 5204, 5206, 5208, 5210, 5444, 5446, 5450, 5510, 5512};
    for (int chartPart = 4091; chartPart <= 4112; chartPart += 2) nested.insert(chartPart + 1);  // the chart's sub-blocks
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TMemoryStream s(bytes.left(cut));
        TypeParam b;
        ASSERT_FALSE(b.LoadFromStream(s));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        const int site = SiteOf(TestDialogs().Shown()[0]);
        EXPECT_TRUE(site == TypeParam::kReadSite || nested.count(site)) << site;
        if (cut < 4) {
            EXPECT_EQ(site, TypeParam::kReadSite);
        }
    }
}

// A stored block with one byte changed (a length, a count, an enumeration, a
// flag or a picture's header): the reader either takes it or refuses it with
// one box, never reads past the bytes it was given, and what it took writes
// out again.
TYPED_TEST(KindBlocks, ACorruptByteAnywhereIsReadOrRefusedWithOneBox) {
    TypeParam changed;
    TFieldMutator mutate;
    changed.Fields(mutate);
    const QByteArray bytes = BlockBytes(changed);
    ForEachCorruptByte(bytes, [](const QByteArray& corrupt) {
        TMemoryStream s(corrupt);
        TypeParam b;
        if (b.LoadFromStream(s)) {
            EXPECT_LE(s.Position(), corrupt.size());
            TMemoryStream out;
            EXPECT_TRUE(b.SaveToStream(out));
        } else {
            EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        }
    });
}

// Behaviour particular to some kinds.
class TextEntryBlocks : public ModelTest {};

TEST_F(TextEntryBlocks, GroupsByVersion) {
    // version 0: no group stored, the single "OnChange" list of creation stays
    TZxEditBlock edit;
    const QByteArray v0 = WriteOlderBlock(edit, 0);
    TZxEditBlock back;
    TMemoryStream in0(v0);
    ASSERT_TRUE(back.LoadFromStream(in0));
    ASSERT_EQ(back.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(back.CustomEvents.ActionsGroup[0].StringParam, QStringLiteral("OnChange"));

    // version 1 with an empty group: no list at all
    edit.CustomEvents.ActionsGroup.clear();
    TMemoryStream in1(BlockBytes(edit));
    TZxEditBlock fresh;
    ASSERT_TRUE(fresh.LoadFromStream(in1));
    EXPECT_TRUE(fresh.CustomEvents.ActionsGroup.empty());
}

TEST_F(TextEntryBlocks, SpinValueIsKeptOutsideItsBoundsAndPasswordCharSurvives) {
    TZxSpinEditBlock spin;
    spin.Value = 50;
    spin.MaxValue = 10;
    spin.MinValue = 0;
    spin.PasswordChar = 0x2022;  // a bullet
    TMemoryStream s(BlockBytes(spin));
    TZxSpinEditBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.Value, 50);
    EXPECT_EQ(back.PasswordChar, 0x2022);
}

TEST_F(TextEntryBlocks, DateTimePickerSetNowOnlyAfterACompleteLoad) {
    TZxDateTimePickerBlock picker;
    picker.DateTime = 1000.5;
    picker.SetNow = false;
    TMemoryStream fixed(BlockBytes(picker));
    TZxDateTimePickerBlock back;
    ASSERT_TRUE(back.LoadFromStream(fixed));
    EXPECT_EQ(back.DateTime, 1000.5);

    picker.SetNow = true;
    const QByteArray bytes = BlockBytes(picker);
    TMemoryStream now(bytes);
    ASSERT_TRUE(back.LoadFromStream(now));
    EXPECT_GT(back.DateTime, 40000.0);  // today, not 1902

    // cut inside the last field: the stored date-time stays as read
    TestDialogs().AllowAny();
    TMemoryStream cut(bytes.left(bytes.size() - 2));
    TZxDateTimePickerBlock partial;
    EXPECT_FALSE(partial.LoadFromStream(cut));
    EXPECT_EQ(partial.DateTime, 1000.5);
}

// The panel's painter block nests inside the panel's block with a version of
// its own and reports its own failures, once.
class PanelBlocks : public ModelTest {};

TEST_F(PanelBlocks, AFailingPainterBlockEndsThePanelWithOneBox) {
    const QByteArray bytes = BlockBytes(TZxPanelBlock());
    {
        QByteArray newer = bytes;
        newer[4] = 1;  // the painter's version
        TMemoryStream s(newer);
        TestDialogs().Expect(QStringLiteral("Data Error"));
        TZxPanelBlock b;
        EXPECT_FALSE(b.LoadFromStream(s));
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(s.Position(), 8);
    }
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    {
        // cut inside the painter's caption: the caption's own site, no panel box
        TMemoryStream s(bytes.left(20));
        TZxPanelBlock b;
        EXPECT_FALSE(b.LoadFromStream(s));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), 5210);
    }
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    {
        // cut inside the painter's last colour: the painter's site
        TMemoryStream s(bytes.left(4 + 4 + 4 + 4 + 10 + 4 + 4 + 2 + 4 + 2));
        TZxPanelBlock b;
        EXPECT_FALSE(b.LoadFromStream(s));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), TPanelBackFields::kReadSite);
    }
}

TEST_F(PanelBlocks, PainterFieldsComeBeforeThePanelsOwn) {
    TZxPanelBlock b;
    b.Back.Caption = QString();
    b.Back.GradientStyle = gsLeftRightMiddle;
    b.Color = clRed;
    b.BorderStyle = bsSingle;
    const QByteArray bytes = BlockBytes(b);
    // version, painter version, empty picture, empty caption, alignment, layout, picture style, gradient
    EXPECT_EQ(bytes.left(20).toHex(), QByteArray("00000000" "00000000" "00000000" "00000000" "02" "01" "02" "08"));
    TMemoryStream s(bytes);
    TZxPanelBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.Back.Caption, QString());
    EXPECT_EQ(back.Back.GradientStyle, gsLeftRightMiddle);
    EXPECT_EQ(back.Color, clRed);
    EXPECT_EQ(back.BorderStyle, bsSingle);
    EXPECT_EQ(CreateKindBlock(otPanel)->ObjectType(), otPanel);
    EXPECT_EQ(DefaultKindSize(otPanel).Width, 193);
    EXPECT_EQ(DefaultKindSize(otPanel).Height, 193);
}
