// Every field of a kind's block takes effect somewhere, or docs/platform.md
// says it is stored only. The table below knows how many fields each block
// has: a block that gains one fails here until the new field is applied (and
// the count raised) or listed as stored only, here and in docs/platform.md.

#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/panel.h"
#include "model/kinds/range.h"
#include "model/kinds/report.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <map>

namespace {
// Walks a block's fields as the reader and writer do, counting them.
struct TFieldCounter {
    // The counter presents itself as a writing visitor, so any Fields code that tests Reading
    // takes the branch it uses when writing a block.
    static constexpr bool Reading = false;
    int Count = 0;
    // Version checks made against the stored version pass for every version, so fields that only
    // later block versions hold are counted as well.
    int32_t StoredVersion() const { return INT32_MAX; }
    // Each visit counts one, whatever the field holds and whatever arguments follow it. A Font, a
    // Group or a Lines list therefore adds one to the count, not one per part.
    template <typename... A> void Int32(A&&...) { ++Count; }
    template <typename... A> void UInt16(A&&...) { ++Count; }
    template <typename... A> void Int16(A&&...) { ++Count; }
    template <typename... A> void Byte(A&&...) { ++Count; }
    template <typename... A> void Bool(A&&...) { ++Count; }
    template <typename... A> void Color(A&&...) { ++Count; }
    template <typename... A> void Double(A&&...) { ++Count; }
    template <typename... A> void Enum(A&&...) { ++Count; }
    template <typename... A> void String(A&&...) { ++Count; }
    template <typename... A> void Font(A&&...) { ++Count; }
    template <typename... A> void Picture(A&&...) { ++Count; }
    template <typename... A> void Group(A&&...) { ++Count; }
    template <typename... A> void Lines(A&&...) { ++Count; }
    template <typename... A> void Bytes(A&&...) { ++Count; }
    template <typename... A> void Pictures(A&&...) { ++Count; }
    // The element type R is deduced from the vector. The whole list counts as a single field, and
    // its records are never visited.
    template <typename R, typename... A> void Records(std::vector<R>&, A&&...) { ++Count; }
};

// Runs Fields over a default-built block and returns the number of visits. The count is the number
// of calls Fields makes, so a member it visits twice counts twice.
template <typename Block> int FieldCount() {
    Block block;
    TFieldCounter counter;
    block.Fields(counter);
    return counter.Count;
}

// One expected entry per kind, checked against what FieldCount reports for that kind's block.
struct TKnownBlock {
    TObjectType Kind;
    // Must equal FieldCount for the kind's block type. For example, otMemo expects 10 visits from
    // TZxMemoBlock::Fields.
    int Fields;              // as the block holds them today
    // Names are split on spaces with empty parts skipped, so "" means no stored-only fields. Each
    // listed name must appear in docs/platform.md as described in the test.
    const char* StoredOnly;  // the fields nothing applies, separated by spaces
};

// Every kind whose block lists its fields once (the chart, the data sets,
// the variable list and the web browser read and write theirs by hand).
std::map<TObjectType, int> CountedBlocks() {
    // A std::map built from an initializer list keeps the first of any duplicate keys. A kind
    // listed twice would therefore leave the map one entry short, and the size check in the test
    // would fail.
    return {
        {otTabNotebook, FieldCount<TZxTabNotebookBlock>()}, {otTabSheet, FieldCount<TZxTabSheetBlock>()},
        {otGroupBox, FieldCount<TZxGroupBoxBlock>()}, {otScrollBox, FieldCount<TZxScrollBoxBlock>()},
        {otSplitter, FieldCount<TZxSplitterBlock>()}, {otStandardButton, FieldCount<TZxStandardButtonBlock>()},
        {otImageButton, FieldCount<TZxImageButtonBlock>()}, {otImage, FieldCount<TZxImageBlock>()},
        {otSimpleText, FieldCount<TZxSimpleTextBlock>()}, {otMemo, FieldCount<TZxMemoBlock>()},
        {otRichText, FieldCount<TZxRichTextBlock>()}, {otBevel, FieldCount<TZxBevelBlock>()},
        {otDBNavigator, FieldCount<TZxDBNavigatorBlock>()}, {otDBGrid, FieldCount<TZxDBGridBlock>()},
        {otDBText, FieldCount<TZxDBTextBlock>()}, {otDBEdit, FieldCount<TZxDBEditBlock>()},
        {otDBMemo, FieldCount<TZxDBMemoBlock>()}, {otDBCheckBox, FieldCount<TZxDBCheckBoxBlock>()},
        {otDBListBox, FieldCount<TZxDBListBoxBlock>()}, {otDBComboBox, FieldCount<TZxDBComboBoxBlock>()},
        {otDBRadioGroup, FieldCount<TZxDBRadioGroupBlock>()},
        {otDBLookupListBox, FieldCount<TZxDBLookupListBoxBlock>()},
        {otDBLookupComboBox, FieldCount<TZxDBLookupComboBoxBlock>()},
        {otDBRichText, FieldCount<TZxDBRichTextBlock>()}, {otDBImage, FieldCount<TZxDBImageBlock>()},
        {otEdit, FieldCount<TZxEditBlock>()}, {otCheckBox, FieldCount<TZxCheckBoxBlock>()},
        {otRadioButton, FieldCount<TZxRadioButtonBlock>()}, {otListBox, FieldCount<TZxListBoxBlock>()},
        {otComboBox, FieldCount<TZxComboBoxBlock>()}, {otMaskEdit, FieldCount<TZxMaskEditBlock>()},
        {otSpinEdit, FieldCount<TZxSpinEditBlock>()}, {otDateTimePicker, FieldCount<TZxDateTimePickerBlock>()},
        {otColorBox, FieldCount<TZxColorBoxBlock>()}, {otTrackBar, FieldCount<TZxTrackBarBlock>()},
        {otProgressBar, FieldCount<TZxProgressBarBlock>()}, {otTreeView, FieldCount<TZxTreeViewBlock>()},
        {otListView, FieldCount<TZxListViewBlock>()}, {otMediaPlayer, FieldCount<TZxMediaPlayerBlock>()},
        {otImageList, FieldCount<TZxImageListBlock>()}, {otTimer, FieldCount<TZxTimerBlock>()},
        {otScrollBar, FieldCount<TZxScrollBarBlock>()}, {otMonthCalendar, FieldCount<TZxMonthCalendarBlock>()},
        {otFlashPlayer, FieldCount<TZxFlashPlayerBlock>()}, {otPDFReader, FieldCount<TZxPDFReaderBlock>()},
        {otPanel, FieldCount<TZxPanelBlock>()}, {otLabel, FieldCount<TZxLabelBlock>()},
        {otText, FieldCount<TZxTextBlock>()}, {otFadeButton, FieldCount<TZxFadeButtonBlock>()},
        {otShape, FieldCount<TZxShapeBlock>()}, {otBalloon, FieldCount<TZxBalloonBlock>()},
        {otNote, FieldCount<TZxNoteBlock>()}, {otSlideShow, FieldCount<TZxSlideShowBlock>()},
        {otReport, FieldCount<TZxReportBlock>()}, {otRepBand, FieldCount<TZxRepBandBlock>()},
        {otRepSubDetailBand, FieldCount<TZxRepSubDetailBandBlock>()}, {otRepLabel, FieldCount<TZxRepLabelBlock>()},
        {otRepDBText, FieldCount<TZxRepDBTextBlock>()}, {otRepSysData, FieldCount<TZxRepSysDataBlock>()},
        {otRepShape, FieldCount<TZxRepShapeBlock>()}, {otRepExpr, FieldCount<TZxRepExprBlock>()},
        {otRepMemo, FieldCount<TZxRepMemoBlock>()}, {otRepDBRichText, FieldCount<TZxRepDBRichTextBlock>()},
        {otRepRichText, FieldCount<TZxRepRichTextBlock>()}, {otRepDBImage, FieldCount<TZxRepDBImageBlock>()},
        {otRepImage, FieldCount<TZxRepImageBlock>()}, {otRepContainer, FieldCount<TZxRepContainerBlock>()},
    };
}

// Hand-kept expectations, one per counted kind. A wrong count or a missing kind fails the test,
// and each fails in a different assertion.
const TKnownBlock kKnown[] = {
    {otTabNotebook, 6, ""},
    {otTabSheet, 2, ""},
    {otGroupBox, 3, ""},
    {otScrollBox, 3, ""},
    {otSplitter, 5, ""},
    {otStandardButton, 6, ""},
    {otImageButton, 12, ""},
    {otImage, 6, ""},
    {otSimpleText, 6, ""},
    {otMemo, 10, ""},
    {otRichText, 9, ""},
    {otBevel, 4, ""},
    {otDBNavigator, 5, ""},
    {otDBGrid, 19, ""},
    {otDBText, 8, ""},
    {otDBEdit, 11, ""},
    {otDBMemo, 13, ""},
    {otDBCheckBox, 11, ""},
    {otDBListBox, 8, ""},
    {otDBComboBox, 10, ""},
    {otDBRadioGroup, 9, ""},
    {otDBLookupListBox, 12, ""},
    {otDBLookupComboBox, 14, ""},
    {otDBRichText, 12, ""},
    {otDBImage, 11, "QuickDraw"},
    {otEdit, 16, "AllowRetry ErrorMessage ErrorCaption CanNotRetryMessage CanNotRetryCaption AccurateText"},
    {otCheckBox, 15, "GrayedValue NeedCheck ErrorMessage ErrorCaption"},
    {otRadioButton, 12, "NeedCheck ErrorMessage ErrorCaption"},
    {otListBox, 12, ""},
    {otComboBox, 11, ""},
    {otMaskEdit, 11, ""},
    {otSpinEdit, 13, ""},
    {otDateTimePicker, 10, ""},
    {otColorBox, 8, ""},
    {otTrackBar, 16, ""},
    {otProgressBar, 8, "Step BorderWidth"},
    {otTreeView, 16, ""},
    {otListView, 20, ""},
    {otMediaPlayer, 5, ""},
    {otImageList, 9, ""},
    {otTimer, 3, ""},
    {otScrollBar, 9, ""},
    {otMonthCalendar, 2, ""},
    {otFlashPlayer, 5, "ContextMenu Loop"},
    {otPDFReader, 3, ""},
    {otPanel, 14, ""},
    {otLabel, 36, ""},
    {otText, 38, ""},
    {otFadeButton, 16, ""},
    {otShape, 21, ""},
    {otBalloon, 16, ""},
    {otNote, 17, ""},
    {otSlideShow, 13, ""},
    {otReport, 90, ""},
    {otRepBand, 15, "LinkBandName"},
    {otRepSubDetailBand, 19, "LinkBandName"},
    {otRepLabel, 16, ""},
    {otRepDBText, 19, ""},
    {otRepSysData, 15, ""},
    {otRepShape, 14, ""},
    {otRepExpr, 18, ""},
    {otRepMemo, 16, ""},
    {otRepDBRichText, 13, ""},
    {otRepRichText, 12, ""},
    {otRepDBImage, 11, ""},
    {otRepImage, 4, ""},
    {otRepContainer, 4, ""},
};

// Reads the docs from the Qt resource path ":/docs/platform.md" and splits them on '\n' only, so
// any '\r' stays at the end of a line. That does not affect the contains checks below. A file that
// fails to open yields an empty list, which the first assertion of the test turns into a failure.
QStringList DocLines() {
    QFile file(QStringLiteral(":/docs/platform.md"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}
} // namespace

// Checks that the fields each block kind walks still match the counts and stored-only lists in
// kKnown. It first makes sure the docs load and that both tables have the same size. Then, for
// each kind, it compares the walked count with the recorded one, and looks for a docs line that
// names each stored-only field.
TEST(UnreadFields, EveryFieldIsAppliedOrDocumentedAsStoredOnly) {
    const auto counted = CountedBlocks();
    // Loaded once and searched for every stored-only field of every kind.
    const QStringList doc = DocLines();
    ASSERT_FALSE(doc.isEmpty()) << "docs/platform.md is built into the test";
    // A kind added to CountedBlocks but not to kKnown, or the other way round, fails here before
    // any count is compared.
    ASSERT_EQ(counted.size(), std::size(kKnown));
    for (const TKnownBlock& known : kKnown) {
        // Every failure below carries the kind's name in its trace.
        SCOPED_TRACE(ObjectTypeName(known.Kind).toStdString());
        // ASSERT stops this test at the first kind that has no map entry, so at() on the next line
        // never throws.
        ASSERT_EQ(counted.count(known.Kind), 1u);
        EXPECT_EQ(counted.at(known.Kind), known.Fields)
            << "the block's fields changed: apply a new field, or list it as stored only here and in "
               "docs/platform.md, then set the count";
        // Splitting "Step BorderWidth" gives two names. Splitting "" gives none, so the loop is
        // skipped.
        const QStringList storedOnly = QString::fromLatin1(known.StoredOnly).split(u' ', Qt::SkipEmptyParts);
        for (const QString& field : storedOnly) {
            // The backticks make a shorter name match only its own docs entry: `Step` does not
            // match inside `StepSize`. A bare mention of the name without backticks does not
            // count.
            const QString name = QLatin1Char('`') + field + QLatin1Char('`');
            // The name and one of the three phrases must sit on the same line of the docs. The
            // phrase match is case-sensitive, so "Stored only" would not count.
            const bool documented = std::any_of(doc.begin(), doc.end(), [&](const QString& line) {
                return line.contains(name) && (line.contains(QLatin1String("stored only")) ||
                                               line.contains(QLatin1String("kept in the block")) ||
                                               line.contains(QLatin1String("applied nowhere")));
            });
            // Uses EXPECT, so every undocumented field of a kind is reported, not just the first.
            EXPECT_TRUE(documented) << field.toStdString() << " is not listed as stored only in docs/platform.md";
        }
    }
}
