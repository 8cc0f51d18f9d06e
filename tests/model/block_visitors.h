#pragma once
// Visitors over a kind block's field list, for tests that must cover every
// field of every kind without listing the fields again.

#include "model/block_io.h"
#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/panel.h"
#include "model/kinds/range.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/view_items.h"
#include "model/kinds/views.h"
#include "tests/model/fixtures.h"

#include <cstdint>
#include <tuple>

// The blocks of every kind that lists its fields (all kinds but the table
// and the query), as the type list L of them.
template <template <typename...> class L>
using TFieldBlocksAs = L<
    TZxEditBlock, TZxMaskEditBlock, TZxSpinEditBlock, TZxDateTimePickerBlock, TZxCheckBoxBlock,
    TZxRadioButtonBlock, TZxListBoxBlock, TZxComboBoxBlock, TZxColorBoxBlock, TZxMemoBlock, TZxRichTextBlock,
    TZxSimpleTextBlock, TZxStandardButtonBlock, TZxBevelBlock, TZxPanelBlock, TZxTrackBarBlock,
    TZxProgressBarBlock, TZxScrollBarBlock, TZxMonthCalendarBlock, TZxTimerBlock, TZxImageListBlock,
    TZxImageButtonBlock, TZxImageBlock, TZxTabNotebookBlock, TZxTabSheetBlock, TZxGroupBoxBlock,
    TZxScrollBoxBlock, TZxSplitterBlock, TZxVariableListBlock, TZxListViewBlock, TZxTreeViewBlock,
    TZxLabelBlock, TZxTextBlock, TZxFadeButtonBlock, TZxShapeBlock, TZxBalloonBlock, TZxNoteBlock,
    TZxSlideShowBlock, TZxDBChartBlock, TZxPDFReaderBlock, TZxFlashPlayerBlock, TZxMediaPlayerBlock,
    TZxWebBrowserBlock, TZxDBGridBlock, TZxDBNavigatorBlock, TZxDBTextBlock, TZxDBEditBlock, TZxDBMemoBlock,
    TZxDBCheckBoxBlock, TZxDBListBoxBlock, TZxDBComboBoxBlock, TZxDBRadioGroupBlock, TZxDBLookupListBoxBlock,
    TZxDBLookupComboBoxBlock, TZxDBRichTextBlock, TZxDBImageBlock, TZxReportBlock, TZxRepBandBlock,
    TZxRepSubDetailBandBlock, TZxRepLabelBlock, TZxRepDBTextBlock, TZxRepSysDataBlock, TZxRepShapeBlock,
    TZxRepExprBlock, TZxRepMemoBlock, TZxRepDBRichTextBlock, TZxRepRichTextBlock, TZxRepDBImageBlock,
    TZxRepImageBlock, TZxRepContainerBlock>;

// Calls visit with block as its own class, when its kind lists its fields;
// false for the table and the query.
template <typename Visit> bool VisitKindBlock(TKindBlock& block, Visit&& visit) {
    return [&]<typename... B>(std::tuple<B...>*) {
        return ([&] {
            if (block.ObjectType() != B::kKind) return false;
            visit(static_cast<B&>(block));
            return true;
        }() || ...);
    }(static_cast<TFieldBlocksAs<std::tuple>*>(nullptr));
}

// Gives every field a value different from its default (and from the other
// fields' values), so a round trip shows each field is stored and read.
class TFieldMutator {
public:
    static constexpr bool Reading = false;
    int32_t Next() { return ++n_; }

    void Int32(int32_t& v, int = 0) { v = v + 1000 + Next(); }
    void UInt16(uint16_t& v, int = 0) { v = static_cast<uint16_t>(v + 0x2000 + Next()); }
    // a negative value, so a field read back unsigned shows
    void Int16(int16_t& v, int = 0) { v = static_cast<int16_t>(-(100 + Next())); }
    void Byte(uint8_t& v, int = 0) { v = static_cast<uint8_t>(v + 1 + Next()); }
    void Bool(bool& v, int = 0) { v = !v; }
    void Color(TColor& v, int = 0) { v = RGB(Next(), 2, 3); }
    void Double(double& v, int = 0) { v = v + 0.5 + Next(); }
    template <typename E> void Enum(E& v, int count, int = 0) { v = static_cast<E>((static_cast<int>(v) + 1) % count); }
    void String(QString& v, int = 0) { v = QStringLiteral("value %1 \u00e9").arg(Next()); }
    void Font(TFont& v, int = 0) { v = TFont{QStringLiteral("Font%1").arg(Next()), clRed, 9 + Next(), 0, fsItalic}; }
    void Picture(TPicture& v, int = 0) {
        auto g = CreateGraphic(TGraphicClass::PngImage);
        g->LoadFromBytes(PngBytes(1, 1 + Next() % 3));
        v.SetGraphic(std::move(g));
    }
    void Group(TZxActionsGroup& v, int = 0) {
        v.ActionsGroup.clear();
        v.ActionsGroup.push_back(RichActions());
        v.ActionsGroup.back().StringParam = QStringLiteral("OnSomething%1").arg(Next());
    }
    void Lines(QStringList& v, int = 0) { v = {QStringLiteral("line %1").arg(Next()), QString(), QStringLiteral("last")}; }
    void Bytes(QByteArray& v, int = 0) { v = QByteArray("bytes ") + QByteArray::number(Next()); }
    // Two 5 x 3 pictures, one with a transparent pixel.
    void Pictures(TImageList& v, TColor transparent, int = 0) {
        v.Width = 5;
        v.Height = 3;
        v.Images.clear();
        for (int i = 0; i < 2; ++i) {
            QImage image(5, 3, QImage::Format_ARGB32);
            image.fill(QColor(10 * Next(), 200, 30 + i));
            if (i == 1) image.setPixel(0, 0, 0);
            v.Images.push_back(image);
        }
    }
    // One changed record, with a nested one where the record nests.
    template <typename R> void Records(std::vector<R>& v, int = 0) {
        v.clear();
        v.emplace_back();
        Sample(v.back());
    }

private:
    void Sample(TListViewItem& item) {
        String(item.Name);
        String(item.Caption);
        Picture(item.Icon);
        item.Selected = true;
        String(item.SubItems);
        item.OnSelectActions = RichActions();
        item.ImageIndex = Next();
        item.ListViewItems.emplace_back();
        String(item.ListViewItems.back().Caption);
    }
    void Sample(TListColumn& c) {
        c.Alignment = caCenter;
        c.AutoSize = true;
        String(c.Caption);
        c.ImageIndex = c.MaxWidth = c.MinWidth = c.Tag = c.Width = Next();
    }
    // A bar series, whose part stores every bar field.
    void Sample(TChartSeries& series) {
        series.Part = TBarSeriesPart{};
        String(series.DataSetName);
        String(series.DataString);
        String(series.DataFileName);
        Byte(series.DataSourceType);
        std::visit([&](auto& part) { part.Fields(*this); }, series.Part);
    }
    void Sample(TDBGridColumn& c) {
        c.Alignment = taCenter;
        c.Color = RGB(Next(), 4, 5);
        c.DropDownRows = Next();
        String(c.FieldName);
        Font(c.Font);
        Lines(c.PickList);
        c.ReadOnly = true;
        c.Width = Next();
        c.TitleAlignment = taRightJustify;
        String(c.TitleCaption);
        c.TitleColor = RGB(Next(), 6, 7);
        Font(c.TitleFont);
    }
    void Sample(TTreeViewNode& node) {
        Sample(node.Item);
        node.Nodes.emplace_back();
        String(node.Nodes.back().Item.Caption);
    }

    int32_t n_ = 0;
};

// Gives every number a far end of its type instead, away from its default:
// whole numbers take in turn the largest, the smallest, minus one, zero and
// one, an enumeration its last value (or its first, where the last is the
// default), a Boolean the other value. Texts, fonts, pictures and records
// change as TFieldMutator changes them.
class TEdgeFieldMutator : public TFieldMutator {
public:
    void Int32(int32_t& v, int = 0) {
        static constexpr int32_t edges[] = {INT32_MAX, INT32_MIN, -1, 0, 1};
        v = pick(edges, v);
    }
    void UInt16(uint16_t& v, int = 0) { v = v == UINT16_MAX ? 0 : UINT16_MAX; }
    void Int16(int16_t& v, int = 0) {
        static constexpr int16_t edges[] = {INT16_MAX, INT16_MIN, -1, 0};
        v = pick(edges, v);
    }
    void Byte(uint8_t& v, int = 0) { v = v == UINT8_MAX ? 0 : UINT8_MAX; }
    void Color(TColor& v, int = 0) {
        static constexpr TColor edges[] = {0x00FFFFFF, 0, clWindowText, clNone};
        v = pick(edges, v);
    }
    // most stored numbers with a fraction are dates: 31 December 9999 and
    // 1 January 1, in days since 30 December 1899
    void Double(double& v, int = 0) {
        static constexpr double edges[] = {2958465.0, -693593.0, 0.0};
        v = pick(edges, v);
    }
    template <typename E> void Enum(E& v, int count, int = 0) {
        v = static_cast<E>(static_cast<int>(v) == count - 1 ? 0 : count - 1);
    }
private:
    // The next edge in turn that is not the value now.
    template <typename T, size_t N> T pick(const T (&edges)[N], T now) {
        for (size_t tries = 0; tries < N; ++tries) {
            const T e = edges[turn_++ % N];
            if (e != now) return e;
        }
        return now;
    }
    size_t turn_ = 0;
};

// Writes only the fields added by versions lo to hi (a block of version v
// holds the fields of versions 0 to v).
class TFieldFilterWriter : public TBlockWriter {
public:
    TFieldFilterWriter(TStream& s, int lo, int hi) : TBlockWriter(s), lo_(lo), hi_(hi) {}
    void Int32(int32_t& v, int since = 0) { if (in(since)) TBlockWriter::Int32(v); }
    void UInt16(uint16_t& v, int since = 0) { if (in(since)) TBlockWriter::UInt16(v); }
    void Int16(int16_t& v, int since = 0) { if (in(since)) TBlockWriter::Int16(v); }
    void Byte(uint8_t& v, int since = 0) { if (in(since)) TBlockWriter::Byte(v); }
    void Bool(bool& v, int since = 0) { if (in(since)) TBlockWriter::Bool(v); }
    void Color(TColor& v, int since = 0) { if (in(since)) TBlockWriter::Color(v); }
    void Double(double& v, int since = 0) { if (in(since)) TBlockWriter::Double(v); }
    template <typename E> void Enum(E& v, int count, int since = 0) { if (in(since)) TBlockWriter::Enum(v, count); }
    void String(QString& v, int since = 0) { if (in(since)) TBlockWriter::String(v); }
    void Font(TFont& v, int since = 0) { if (in(since)) TBlockWriter::Font(v); }
    void Picture(TPicture& v, int since = 0) { if (in(since)) TBlockWriter::Picture(v); }
    void Group(TZxActionsGroup& v, int since = 0) { if (in(since)) TBlockWriter::Group(v); }
    void Lines(QStringList& v, int since = 0) { if (in(since)) TBlockWriter::Lines(v); }
    void Bytes(QByteArray& v, int since = 0) { if (in(since)) TBlockWriter::Bytes(v); }
    void Pictures(TImageList& v, TColor t, int since = 0) { if (in(since)) TBlockWriter::Pictures(v, t); }
    template <typename R> void Records(std::vector<R>& v, int since = 0) { if (in(since)) TBlockWriter::Records(v); }

private:
    bool in(int since) const { return since >= lo_ && since <= hi_; }
    int lo_, hi_;
};

// The fields of versions lo to hi of a block, as bytes.
template <typename Block> QByteArray FieldBytes(Block& block, int lo, int hi) {
    TMemoryStream s;
    TFieldFilterWriter w(s, lo, hi);
    block.Fields(w);
    return s.Bytes();
}

// A block as an older version stores it: that version, then its fields.
template <typename Block> QByteArray WriteOlderBlock(Block& block, int32_t version) {
    TMemoryStream s;
    s.WriteInt32(version);
    s.WriteBytes(FieldBytes(block, 0, version));
    return s.Bytes();
}
