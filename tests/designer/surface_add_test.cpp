// Adding objects of every kind with the palette: the container each kind goes
// into, the refusals of the report kinds, and the usual bands a new report
// may take.

#include "tests/support/test_paths.h"
#include "designer/object_palette.h"
#include "model/kinds/report_elements.h"
#include "player/name_lookup.h"
#include "tests/designer/surface_fixture.h"

// Tests adding objects by arming a palette kind and clicking on the design surface: which
// container each kind lands in, the refusals for report bands, sub-detail bands and report
// containers placed outside a report, and the six bands a new report takes when the user answers
// yes. AddAt counts every object under the root before and after the click; when one was added it
// returns it as the selected object, so a refused add returns nullptr. Count and FindSelected walk
// the object tree depth-first, and Inside turns an offset within an object's bounds into a surface
// point for the click. Any dialog an add may raise is queued on TestDialogs beforehand with the
// answer to give.
class SurfaceAdd : public SurfaceTest {
protected:
    // Arms the kind and clicks at p: the object added, if any.
    TZxObject* AddAt(TObjectType kind, const QPoint& p) {
        const int before = Count(Root());
        Arm(kind);
        Click(p);
        // The palette is disarmed after every click, whether or not an object was added.
        EXPECT_FALSE(Palette().ArmedKind());
        // An unchanged count means the add was refused.
        if (Count(Root()) == before) return nullptr;
        // The added object is looked up only when the tree has a current node.
        auto* node = main->TreeView1->currentItem();
        return node ? FindSelected(Root()) : nullptr;
    }
    // Counts every descendant but not o itself. A root holding a report with one band gives 2.
    static int Count(const TZxObject& o) {
        int n = 0;
        for (const auto& c : o.Objects) n += 1 + Count(*c);
        return n;
    }
    // Depth-first in pre-order: returns the first selected object met, checking each child before
    // its own children.
    static TZxObject* FindSelected(TZxObject& o) {
        for (const auto& c : o.Objects) {
            if (c->Selected) return c.get();
            if (TZxObject* found = FindSelected(*c)) return found;
        }
        return nullptr;
    }
    // The default 20 by 20 offset keeps the click inside the object, away from its edges.
    QPoint Inside(const TZxObject& o, int dx = 20, int dy = 20) { return Surface().ObjectBounds(o).topLeft() + QPoint(dx, dy); }
    static const QString kBandsQuestion;
};

const QString SurfaceAdd::kBandsQuestion =
    QStringLiteral("Add RepBand objects (Header, Title, Column Header, Detail, Summary and Footer) to the report object?");

TEST_F(SurfaceAdd, EveryKindOfThePaletteIsAddedIntoTheContainerItsRulesAllow) {
    TZxObject* scrollBox = Add(otScrollBox, QRect(16, 16, 200, 120));
    TZxObject* report = Add(otReport, QRect(240, 16, 320, 200));
    TZxObject* band = Add(otRepBand, QRect(0, 0, 320, 80), report);
    // The three fixed objects: the scroll box, the report and its band.
    const int fixed = Count(Root());
    for (const TPaletteEntry& entry : PaletteEntries()) {
        const TObjectType kind = entry.Kind;
        // Report elements are taken as the enum range otRepLabel to otRepImage plus
        // otRepContainer, so the test depends on that enum order.
        const bool element = (kind >= otRepLabel && kind <= otRepImage) || kind == otRepContainer;
        // the container each kind is clicked into, and the one it must land in
        TZxObject* clicked = &Root();
        QPoint at = At(40, 300);
        // Splitters and non-visual kinds are clicked inside the scroll box. Non-visual kinds must
        // still end up under the root, as expected below.
        if (kind == otSplitter || IsNonVisualObjectType(kind)) {
            clicked = scrollBox;  // non-visual kinds still go to the page itself
            at = Inside(*scrollBox);
        } else if (kind == otRepBand || kind == otRepSubDetailBand) {
            clicked = report;
            // The band fills y 0 to 80 of the report, so an offset of 120 clicks the report
            // itself, below the band.
            at = Inside(*report, 20, 120);
        } else if (element) {
            clicked = band;
            at = Inside(*band);
        }
        TZxObject* expected = IsNonVisualObjectType(kind) ? &Root() : clicked;
        // A report raises the bands question. Answering No adds no bands, so deleting it brings
        // the count back to three.
        if (kind == otReport) TestDialogs().Expect(QStringLiteral("Report"), kBandsQuestion, mrNo);
        TZxObject* added = AddAt(kind, at);
        ASSERT_NE(added, nullptr) << entry.HintName;
        EXPECT_EQ(added->ObjectType, kind);
        EXPECT_NE(added->ObjectControl, nullptr) << entry.HintName;
        EXPECT_EQ(Surface().ParentOf(*added), expected) << entry.HintName;
        EXPECT_EQ(NodeOf(*added)->parent(), NodeOf(*expected)) << entry.HintName;
        // the next kind finds the page as it was
        main->Delete1Click();
        ASSERT_EQ(Count(Root()), fixed) << entry.HintName;
    }
    // Over the whole loop, only the report's question was shown.
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);  // only the report's question
}

TEST_F(SurfaceAdd, ReportPartsAreRefusedOutsideAReportAndItsBands) {
    TZxObject* report = Add(otReport, QRect(240, 16, 320, 200));
    TZxObject* band = Add(otRepBand, QRect(0, 0, 320, 80), report);
    TZxObject* groupBox = Add(otGroupBox, QRect(16, 16, 193, 193));
    // The changed state is cleared before the refused adds. DataChanged is then checked false
    // after them and true once elements are added.
    main->SetEditChanged(false);
    // The three messages are queued in the order of the three refused adds below.
    TestDialogs().Expect(QStringLiteral("Add RepBand object"),
                         QStringLiteral("Only the Report object can be container (parent) for RepBand object."));
    TestDialogs().Expect(QStringLiteral("Add RepSubDetail object"),
                         QStringLiteral("Only the Report object can be container (parent) for RepSubDetail object."));
    TestDialogs().Expect(QStringLiteral("Add RepContainer object"),
                         QStringLiteral("Only the Report or RepBand or RepSubDetail object can be container (parent) "
                                        "for RepContainer object."));
    EXPECT_EQ(AddAt(otRepBand, At(40, 300)), nullptr);
    EXPECT_EQ(AddAt(otRepSubDetailBand, Inside(*band)), nullptr);  // a band holds no bands
    // A group box may hold other objects but not a report container.
    EXPECT_EQ(AddAt(otRepContainer, Inside(*groupBox)), nullptr);
    EXPECT_FALSE(Page().DataChanged);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());

    // an element goes straight onto the report too, and a band into it
    TZxObject* shape = AddAt(otRepShape, Inside(*report, 20, 120));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Surface().ParentOf(*shape), report);
    // The label is clicked inside the band. Its caption starts as its own object name.
    TZxObject* label = AddAt(otRepLabel, Inside(*band, 30, 20));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Surface().ParentOf(*label), band);
    EXPECT_EQ(static_cast<TZxRepLabelBlock&>(*label->Properties).Caption, label->ObjectName);
    EXPECT_TRUE(Page().DataChanged);
}

TEST_F(SurfaceAdd, ANewReportIsHiddenOnThePageAndTakesTheUsualBandsOnYes) {
    TZxObject* groupBox = Add(otGroupBox, QRect(16, 16, 193, 193));
    TestDialogs().Expect(QStringLiteral("Report"), kBandsQuestion, mrYes);
    // The click lands inside the group box, yet the report is placed on the root, as checked
    // below.
    TZxObject* report = AddAt(otReport, Inside(*groupBox, 40, 40));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Icon, mtConfirmation);
    EXPECT_EQ(TestDialogs().Shown()[0].Buttons, mbYesNo);
    EXPECT_EQ(Surface().ParentOf(*report), &Root());
    // The report's Visible property is false, while its widget on the surface still shows.
    EXPECT_FALSE(report->Visible);
    EXPECT_FALSE(qobject_cast<QWidget*>(report->ObjectControl.data())->isHidden());  // the designer shows it all the same
    EXPECT_EQ(main->TreeView1->currentItem(), NodeOf(*report));  // the report stays the selection
    EXPECT_EQ(SelectedNames(), QStringList{report->ObjectName});

    // The six bands are expected in this order, matched one by one against the report's objects
    // and tree nodes.
    const std::vector<uint8_t> types = {rbPageHeader, rbTitle, rbColumnHeader, rbDetail, rbSummary, rbPageFooter};
    ASSERT_EQ(report->Objects.size(), types.size());
    ASSERT_EQ(NodeOf(*report)->childCount(), int(types.size()));
    int bottom = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        TZxObject& band = *report->Objects[i];
        EXPECT_EQ(band.ObjectType, otRepBand);
        EXPECT_EQ(static_cast<TZxRepBandBlock&>(*band.Properties).BandType, types[i]) << i;
        EXPECT_EQ(NodeOf(*report)->child(int(i)), NodeOf(band));
        EXPECT_FALSE(band.Selected);
        // from the left edge, each below the one before
        const QRect r = TEditForm::ObjectRect(band);
        // Bands stack from the left edge: the first starts at y 0, and each later one starts one
        // pixel below the previous bottom.
        EXPECT_EQ(r.left(), 0);
        EXPECT_EQ(r.top(), bottom) << i;
        bottom = r.bottom() + 1;
        EXPECT_EQ(band.Height, r.height());
        // Only the title band gets a child; every other band starts empty.
        if (types[i] != rbTitle) { EXPECT_TRUE(band.Objects.empty()); }
    }
    TZxObject& title = *report->Objects[1];
    // The title band is 60 high and holds one centred, band-aligned label, 400 wide with a
    // 24-point font.
    EXPECT_EQ(title.Height, 60);
    ASSERT_EQ(title.Objects.size(), 1u);
    TZxObject& label = *title.Objects[0];
    EXPECT_EQ(label.ObjectType, otRepLabel);
    EXPECT_EQ(NodeOf(label)->parent(), NodeOf(title));
    EXPECT_EQ(TEditForm::ObjectRect(label).topLeft(), QPoint(0, 16));  // 15 on the 8-pixel grid
    EXPECT_EQ(label.Width, 400);
    // The label's bottom stays within the band's height, so the title is never clipped.
    EXPECT_LE(label.Top + label.Height, title.Height);  // the title shows whole in its band
    const auto& text = static_cast<TZxRepLabelBlock&>(*label.Properties);
    EXPECT_EQ(text.Caption, QStringLiteral("Here is the Title"));
    EXPECT_EQ(text.Alignment, raCenter);
    EXPECT_TRUE(text.AlignToBand);
    EXPECT_EQ(text.Font.Size, 24);

    // the title is painted on the surface, inside the title band
    const QImage shown = Surface().grab().toImage();
    const QRect labelOnSurface = Surface().ObjectBounds(label);
    // Scans the label's area on the grab for any pixel with lightness below 100, as proof that the
    // title text was painted.
    bool inked = false;
    for (int x = labelOnSurface.left(); x <= labelOnSurface.right() && !inked; ++x)
        for (int y = labelOnSurface.top(); y <= labelOnSurface.bottom() && !inked; ++y)
            inked = shown.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(inked);
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(shown.save(QuellScreenshotDir() + QStringLiteral("/report_bands.png")));

    // No: a bare report
    TestDialogs().Expect(QStringLiteral("Report"), kBandsQuestion, mrNo);
    // Answering No to the question gives a report with no bands.
    TZxObject* bare = AddAt(otReport, At(500, 40));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->Objects.empty());
}
