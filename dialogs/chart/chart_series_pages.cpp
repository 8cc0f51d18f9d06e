// The series editor's pages of settings: general, marks and the pages of
// each series type.

#include "dialogs/chart/chart_series_form.h"

#include "dialogs/chart/chart_dialog_parts.h"
#include "model/cursors.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTreeWidget>

#include <climits>

namespace {
// Builds the stored values 0, 1, …, count-1 for a list whose entries are already in stored order,
// so entry k stores k; for example, upTo(9) gives 0 to 8.
std::vector<uint8_t> upTo(uint8_t count) {
    std::vector<uint8_t> ordinals(count);
    for (uint8_t i = 0; i < count; ++i) ordinals[i] = i;
    return ordinals;
}

// Visits whichever part alternative the series holds and returns the address of its Pointer
// member; series types whose part has no Pointer give nullptr.
TChartPointer* pointerOf(TChartSeries& series) {
    return std::visit(
        [](auto& part) -> TChartPointer* {
            // The requires-expression is checked separately for each alternative of the variant,
            // so the branch taking &part.Pointer is compiled only for part types that have such a
            // member.
            if constexpr (requires { part.Pointer; }) return &part.Pointer;
            else return nullptr;
        },
        series.Part);
}

// A field of the part of type P; none for a series of another type.
template <typename P, typename T> std::function<T*(TChartSeries&)> partField(T P::*member) {
    // The accessor captures the member pointer and resolves it on each call; get_if yields null
    // when the series currently holds another part type, so the accessor returns nullptr for that
    // series.
    return [member](TChartSeries& s) -> T* {
        P* part = std::get_if<P>(&s.Part);
        return part ? &(part->*member) : nullptr;
    };
}

// A field of the bar or the horizontal bar part.
template <typename T, typename F> std::function<T*(TChartSeries&)> barField(F field) {
    // The same generic lambda is applied to both bar part types, so one member name serves
    // vertical and horizontal bars. The lambda must return a reference into the part, because its
    // address is what the accessor returns.
    return [field](TChartSeries& s) -> T* {
        if (auto* bar = std::get_if<TBarSeriesPart>(&s.Part)) return &field(*bar);
        if (auto* bar = std::get_if<THorizBarSeriesPart>(&s.Part)) return &field(*bar);
        return nullptr;
    };
}

// Every series has Common(), so accessors built here never return nullptr.
template <typename T> std::function<T*(TChartSeries&)> commonField(T TChartSeriesCommon::*member) {
    return [member](TChartSeries& s) -> T* { return &(s.Common().*member); };
}

// Combines pointerOf with a member of TChartPointer; yields nullptr for series whose part has no
// pointer.
template <typename T> std::function<T*(TChartSeries&)> pointerField(T TChartPointer::*member) {
    return [member](TChartSeries& s) -> T* {
        TChartPointer* pointer = pointerOf(s);
        return pointer ? &(pointer->*member) : nullptr;
    };
}

} // namespace

// ---------------------------------------------------------------- pages

void TChartSeriesForm::buildGeneralPage() {
    // Title, cursor, legend flag, value and percent formats, and the two axis groups all edit
    // TChartSeriesCommon, so this page applies to every series type.
    TPlace page = newPage(QStringLiteral("General"));
    // The extra callback puts the new title into column 0 of the current series-list item, so the
    // list shows the edited name.
    addText(page, QStringLiteral("Title:"), commonField(&TChartSeriesCommon::Title), [this](const QString& text) {
        if (QTreeWidgetItem* item = SeriesList->currentItem()) item->setText(0, text);
    });
    // The cursor list is wired by hand rather than through addList because the stored value comes
    // from the entry's text, not from its position.
    CursorBox = new QComboBox(page.widget);
    placeLabelled(page, QStringLiteral("Cursor:"), CursorBox);
    connect(CursorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports index -1 when the combo has no current entry; returning avoids reading
        // itemText(-1).
        if (index < 0) return;
        const QString name = CursorBox->itemText(index);
        // The entry's name is turned into a cursor number by GetCursorFromName and narrowed to
        // int16_t before apply stores it in Cursor.
        apply([&](TChartSeries& s) { s.Common().Cursor = static_cast<int16_t>(GetCursorFromName(name)); }, false);
    });
    addCheck(page, QStringLiteral("Show In Legend"), commonField(&TChartSeriesCommon::ShowInLegend));
    TPlace formats = newGroup(page, QStringLiteral("Formats"));
    addText(formats, QStringLiteral("Values:"), commonField(&TChartSeriesCommon::ValueFormat));
    addText(formats, QStringLiteral("Percents:"), commonField(&TChartSeriesCommon::PercentFormat));
    // Both axis groups share one shape: a caption-less list whose entries store 0, 1 and 2 in
    // order, followed by a DataTime check bound to the matching date flag.
    const auto axisGroup = [&](const QString& caption, const QStringList& entries, uint8_t TChartSeriesCommon::*axis,
                               bool TChartSeriesCommon::*dateTime) {
        TPlace group = newGroup(page, caption);
        // Entries map by position, so "Both" stores 2 in HorizAxis or VertAxis.
        QComboBox* list = addList(group, QString(), entries, {0, 1, 2}, commonField(axis));
        // The list has an empty caption, so it is given an object name made from the page prefix
        // and the group caption, such as prefix + "Vertical Axis".
        list->setObjectName(page.prefix + caption);
        addCheck(group, QStringLiteral("DataTime"), commonField(dateTime));
    };
    axisGroup(QStringLiteral("Horizontal Axis"), {QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Both")},
              &TChartSeriesCommon::HorizAxis, &TChartSeriesCommon::XDateTime);
    axisGroup(QStringLiteral("Vertical Axis"), {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Both")},
              &TChartSeriesCommon::VertAxis, &TChartSeriesCommon::YDateTime);
    // rowCount() is the first unused row; stretching it pushes all the controls above it to the
    // top of the page.
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

void TChartSeriesForm::buildMarksPage() {
    TPlace page = newPage(QStringLiteral("Marks"));
    addCheck(page, QStringLiteral("Visible"), commonField(&TChartSeriesCommon::MarksVisible));
    // Nine entries with upTo(9): "Value" stores 0 and "X Value" stores 8.
    addList(page, QStringLiteral("Style:"),
            {QStringLiteral("Value"), QStringLiteral("Percent"), QStringLiteral("Label"),
             QStringLiteral("Label and Percent"), QStringLiteral("Label and Value"), QStringLiteral("Legend"),
             QStringLiteral("Percent Total"), QStringLiteral("Label and Percent Total"), QStringLiteral("X Value")},
            upTo(9), commonField(&TChartSeriesCommon::MarksStyle));
    addColorBox(page, QStringLiteral("Back Color:"), commonField(&TChartSeriesCommon::MarksBackColor));
    addCheck(page, QStringLiteral("Transparent"), commonField(&TChartSeriesCommon::MarksTransparent));
    addCheck(page, QStringLiteral("Clipped"), commonField(&TChartSeriesCommon::MarksClip));
    // Negative lengths are accepted; the range is symmetric at ±9999.
    addSpin(page, QStringLiteral("Arrow Length:"), commonField(&TChartSeriesCommon::MarksArrowLength), -9999, 9999);
    addFontButton(page, QStringLiteral("Font..."), commonField(&TChartSeriesCommon::MarksFont));
    addPenButton(page, QStringLiteral("Border..."), commonField(&TChartSeriesCommon::MarksFrame),
                 QStringLiteral("Marks Border"));
    addPenButton(page, QStringLiteral("Arrow..."), commonField(&TChartSeriesCommon::MarksArrow),
                 QStringLiteral("Marks Arrow"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

// Every control here reaches its field through pointerOf, so for a series whose part has no
// Pointer the accessors return nullptr.
void TChartSeriesForm::buildPointPage() {
    TPlace page = newPage(QStringLiteral("Point"));
    addCheck(page, QStringLiteral("Visible"), pointerField(&TChartPointer::Visible));
    addCheck(page, QStringLiteral("3D"), pointerField(&TChartPointer::Draw3D));
    addCheck(page, QStringLiteral("Inflate Margins"), pointerField(&TChartPointer::InflateMargins));
    addCheck(page, QStringLiteral("Dark 3D"), pointerField(&TChartPointer::Dark3D));
    // Width and height both start at 1; a zero size cannot be entered.
    addSpin(page, QStringLiteral("Width:"), pointerField(&TChartPointer::HorizSize), 1, 9999);
    addSpin(page, QStringLiteral("Height:"), pointerField(&TChartPointer::VertSize), 1, 9999);
    addList(page, QStringLiteral("Style:"),
            {QStringLiteral("Square"), QStringLiteral("Circle"), QStringLiteral("Triangle"),
             QStringLiteral("Down Triangle"), QStringLiteral("Cross"), QStringLiteral("Diagonal Cross"),
             QStringLiteral("Star"), QStringLiteral("Diamond"), QStringLiteral("Small Dot")},
            upTo(9), pointerField(&TChartPointer::Style));
    // Written by hand because Brush.Color is a member of a member, which a single TChartPointer
    // member pointer cannot reach.
    addColorBox(page, QStringLiteral("Color:"), [](TChartSeries& s) -> TColor* {
        TChartPointer* pointer = pointerOf(s);
        return pointer ? &pointer->Brush.Color : nullptr;
    });
    addPenButton(page, QStringLiteral("Border..."), pointerField(&TChartPointer::Pen), QStringLiteral("Area series lines"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

// Line-specific flags come from TLineSeriesPart, while Color Each Point and the pattern's colour
// come from the common settings.
void TChartSeriesForm::buildLinePage() {
    using P = TLineSeriesPart;
    TPlace page = newPage(QStringLiteral("LineSeries"));
    addCheck(page, QStringLiteral("Dark 3D"), partField(&P::Dark3D));
    addCheck(page, QStringLiteral("Color Each Point"), commonField(&TChartSeriesCommon::ColorEachPoint));
    addCheck(page, QStringLiteral("Stairs"), partField(&P::Stairs));
    addCheck(page, QStringLiteral("Inverted Stairs"), partField(&P::InvertedStairs));
    addPenButton(page, QStringLiteral("Border..."), partField(&P::LinePen), QStringLiteral("Line series"));
    // The brush button takes the brush from the line part and its colour from the common
    // SeriesColor as two separate accessors.
    addBrushButton(page, QStringLiteral("Pattern..."), partField(&P::LineBrush),
                   commonField(&TChartSeriesCommon::SeriesColor), QStringLiteral("Line series"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

void TChartSeriesForm::buildBarPage() {
    // Each part accessor on this page goes through barField, so the page serves both bar types. In
    // the style list below, entry k stores element k of {0, 6, 1, 2, 3, 4, 5}: "Pyramid", the
    // third entry, stores 1, and "Arrow" stores 5.
    TPlace page = newPage(QStringLiteral("BarSeries"));
    // the gradient rectangle, last of the styles, is offered second
    addList(page, QStringLiteral("Style:"),
            {QStringLiteral("Rectangle"), QStringLiteral("Rect Gradient"), QStringLiteral("Pyramid"),
             QStringLiteral("Invert Pyramid"), QStringLiteral("Cilinder"), QStringLiteral("Ellipse"),
             QStringLiteral("Arrow")},
            {0, 6, 1, 2, 3, 4, 5}, barField<uint8_t>([](auto& b) -> uint8_t& { return b.BarStyle; }));
    addColorBox(page, QStringLiteral("Color:"), commonField(&TChartSeriesCommon::SeriesColor));
    // upTo(4): "Stacked 100%" stores 3.
    addList(page, QStringLiteral("Multiple Bar:"),
            {QStringLiteral("None"), QStringLiteral("Side"), QStringLiteral("Stacked"), QStringLiteral("Stacked 100%")},
            upTo(4), barField<uint8_t>([](auto& b) -> uint8_t& { return b.MultiBar; }));
    // The field is a double, but its limits are given as the int range.
    addSpin(page, QStringLiteral("Origin:"), barField<double>([](auto& b) -> double& { return b.YOrigin; }), INT_MIN,
            INT_MAX);
    // The bar width is kept between 1 and 100 percent.
    addSpin(page, QStringLiteral("Bar Width (%):"),
            barField<int32_t>([](auto& b) -> int32_t& { return b.BarWidthPercent; }), 1, 100);
    addSpin(page, QStringLiteral("Bar Offset (%):"),
            barField<int32_t>([](auto& b) -> int32_t& { return b.OffsetPercent; }), INT_MIN, INT_MAX);
    addCheck(page, QStringLiteral("Color Each Point"), commonField(&TChartSeriesCommon::ColorEachPoint));
    addCheck(page, QStringLiteral("Use Origin"), barField<bool>([](auto& b) -> bool& { return b.UseYOrigin; }));
    addCheck(page, QStringLiteral("Dark 3D"), barField<bool>([](auto& b) -> bool& { return b.Dark3D; }));
    addCheck(page, QStringLiteral("Bar Side Margins"), barField<bool>([](auto& b) -> bool& { return b.SideMargins; }));
    // addCheck returns the control it creates; this one is bound like the others and then hidden
    // at once.
    addCheck(page, QStringLiteral("Auto Mark Position"),
             barField<bool>([](auto& b) -> bool& { return b.AutoMarkPosition; }))
        ->hide();
    addPenButton(page, QStringLiteral("Border..."), barField<TChartPen>([](auto& b) -> TChartPen& { return b.BarPen; }),
                 QStringLiteral("Area series lines"));
    // Unlike the line and area pages, both the pattern's style and its colour come from the bar's
    // own BarBrush, not from the common SeriesColor.
    addBrushButton(page, QStringLiteral("Pattern..."),
                   barField<uint8_t>([](auto& b) -> uint8_t& { return b.BarBrush.Style; }),
                   barField<TColor>([](auto& b) -> TColor& { return b.BarBrush.Color; }), QStringLiteral("Area series"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

void TChartSeriesForm::buildAreaPage() {
    using P = TAreaSeriesPart;
    TPlace page = newPage(QStringLiteral("AreaSeries"));
    // upTo(3): "None" stores 0, "Stacked" stores 1 and "Stacked 100%" stores 2.
    addList(page, QStringLiteral("Multiple Area:"),
            {QStringLiteral("None"), QStringLiteral("Stacked"), QStringLiteral("Stacked 100%")}, upTo(3),
            partField(&P::MultiArea));
    addCheck(page, QStringLiteral("Color Each Point"), commonField(&TChartSeriesCommon::ColorEachPoint));
    addCheck(page, QStringLiteral("Stairs"), partField(&P::Stairs));
    addCheck(page, QStringLiteral("Inverted Stairs"), partField(&P::InvertedStairs));
    addPenButton(page, QStringLiteral("Border..."), partField(&P::LinePen), QStringLiteral("Area series border"));
    // The pattern takes its brush from the area part and its colour from the common SeriesColor.
    addBrushButton(page, QStringLiteral("Pattern..."), partField(&P::AreaBrush),
                   commonField(&TChartSeriesCommon::SeriesColor), QStringLiteral("Area series"));
    // The area has two pens: LinePen for the border and AreaLinesPen for the lines, each with its
    // own button.
    addPenButton(page, QStringLiteral("Line..."), partField(&P::AreaLinesPen), QStringLiteral("Area series lines"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

void TChartSeriesForm::buildPiePage() {
    using P = TPieSeriesPart;
    TPlace page = newPage(QStringLiteral("PieSeries"));
    addSpin(page, QStringLiteral("Explode Biggest:"), partField(&P::ExplodeBiggest), INT_MIN, INT_MAX);
    // Rotation is kept between 0 and 359.
    addSpin(page, QStringLiteral("Rotation:"), partField(&P::RotationAngle), 0, 359);
    addSpin(page, QStringLiteral("X Radius (0-auto):"), partField(&P::CustomXRadius), INT_MIN, INT_MAX);
    addSpin(page, QStringLiteral("Y Radius (0-auto):"), partField(&P::CustomYRadius), INT_MIN, INT_MAX);
    addCheck(page, QStringLiteral("Circled Pie"), partField(&P::Circled));
    addCheck(page, QStringLiteral("Dark 3D"), partField(&P::Dark3D));
    // upTo(3): "Below Percent" stores 1 and "Below Value" stores 2.
    addList(page, QStringLiteral("Group Slices:"),
            {QStringLiteral("None"), QStringLiteral("Below Percent"), QStringLiteral("Below Value")}, upTo(3),
            partField(&P::OtherSliceStyle));
    addSpin(page, QStringLiteral("Group Slices Value:"), partField(&P::OtherSliceValue), INT_MIN, INT_MAX);
    addText(page, QStringLiteral("Group Slices Label:"), partField(&P::OtherSliceText));
    addPenButton(page, QStringLiteral("Border..."), partField(&P::PiePen), QStringLiteral("Pie series"));
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}
