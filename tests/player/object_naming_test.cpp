/*
 * Tests how objects on a page get their names, how new objects are built, and how a parent's
 * children are ordered. The fixture builds a small tree under a page's root record and clears grid
 * snapping, then restores the global settings it changed. RecordingPage stands in for the page
 * window: it records each control it is asked to create, with the record's name and whether the
 * record was already appended, and counts reorders while still running the real one. Script syntax
 * names objects uniquely across the page without regard to case, while list syntax compares names
 * exactly among a parent's children.
 */
#include "player/object_naming.h"

#include "controls/report_controls.h"
#include "model/kind_block.h"

#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/panel.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "platform/datetime.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>

namespace {
// Appends a new record of the given kind and name to the parent, which owns it, and returns a raw
// pointer that stays valid while the parent keeps it.
TZxObject* Add(TZxObject& parent, TObjectType kind, const QString& name) {
    auto o = NewZxObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    parent.Objects.push_back(std::move(o));
    return parent.Objects.back().get();
}

// Lists only the direct children's names, in their stored order.
QStringList ChildNames(const TZxObject& parent) {
    QStringList names;
    for (const auto& child : parent.Objects) names << child->ObjectName;
    return names;
}

// Casts the record's properties to the expected block type. On a mismatch it records a failure and
// returns one shared default instance per block type, so the test goes on without dereferencing
// null.
template <typename Block> Block& BlockOf(TZxObject& o) {
    auto* block = dynamic_cast<Block*>(o.Properties.get());
    EXPECT_NE(block, nullptr) << o.ObjectName.toStdString();
    static Block none;
    return block ? *block : none;
}

// A page that records what the page window would do with controls.
class RecordingPage : public TPageFormBase {
public:
    struct Created {
        TZxObject* Object;
        TZxObject* Parent;
        // True when the object is already the parent's last child at the time the control is
        // requested.
        bool AlreadyAppended;
        QString Name;
    };
    std::vector<Created> CreatedControls;
    int Reorders = 0;

    // Records the request instead of building a widget. The name is copied now, so later renames
    // do not change what was recorded.
    void CreateNewObjectControl(TZxObject& object, TZxObject& parent) override {
        const bool appended = !parent.Objects.empty() && parent.Objects.back().get() == &object;
        CreatedControls.push_back({&object, &parent, appended, object.ObjectName});
    }
    // Counts each reorder, then runs the base reorder so that child order still changes.
    void ReSetObjectsOrder(TZxObject* obj) override {
        ++Reorders;
        TPageFormBase::ReSetObjectsOrder(obj);
    }
};
} // namespace

// A page: root - Panel1 (button1, Edit1), Button3, Label2 (a simple text).
class ObjectNaming : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Project.AppScriptType = apstNone;
        // The grid settings are global, so they are saved here and restored in TearDown. Snapping
        // is turned off so new objects keep the coordinates given.
        savedSnap_ = SnapToGrid;
        savedGridX_ = GridSizeX;
        savedGridY_ = GridSizeY;
        SnapToGrid = false;
        page.PanelObject = NewZxObject();
        page.PanelObject->ObjectName = QStringLiteral("PagePanel");
        // The root belongs to the page through PanelObject. The raw pointers below stay valid for
        // the whole test.
        root = page.PanelObject.get();
        panel = Add(*root, otPanel, "Panel1");
        Add(*panel, otStandardButton, "button1");
        Add(*panel, otEdit, "Edit1");
        Add(*root, otStandardButton, "Button3");
        Add(*root, otSimpleText, "Label2");
    }
    void TearDown() override {
        Project.AppScriptType = apstNone;
        SnapToGrid = savedSnap_;
        GridSizeX = savedGridX_;
        GridSizeY = savedGridY_;
        ModelTest::TearDown();
    }
    RecordingPage page;
    TZxObject* root = nullptr;
    TZxObject* panel = nullptr;

private:
    bool savedSnap_ = false;
    int32_t savedGridX_ = 0, savedGridY_ = 0;
};

TEST_F(ObjectNaming, NameInUseAnywhereOnThePageWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool isNew;
    } cases[] = {
        {"BUTTON1", false}, {"edit1", false},  // nested objects count
        {"Panel1", false},  {"Button2", true},  // a gap in the numbering
        {"PagePanel", true},                   // the root is not one of the page's objects
        {"Edit", true},     {"", true},
    };
    for (const auto& c : cases) {
        // Both syntaxes must agree, since the in-use check always spans the whole page without
        // regard to case.
        for (const TAppScriptType syntax : {apstNone, apstScript}) {  // the test is the same in both
            Project.AppScriptType = syntax;
            EXPECT_EQ(page.IsNewObjectName(c.name), c.isNew) << c.name << " syntax " << int(syntax);
        }
    }
    // A page with no root record treats every name as free and numbers from 1.
    TPageFormBase empty;  // a page without a root record has no objects
    EXPECT_TRUE(empty.IsNewObjectName("Button1"));
    EXPECT_EQ(empty.GetNewObjectName(otStandardButton), "Button1");
}

TEST_F(ObjectNaming, NewNamesPageWideInScriptSyntaxAndAmongSiblingsInListSyntax) {
    struct Case {
        TAppScriptType syntax;
        bool underPanel;  // else directly under the root
        TObjectType kind;
        const char* expected;
    } cases[] = {
        // script syntax: unique on the whole page, without regard to case
        {apstScript, false, otStandardButton, "Button2"},  // button1 inside the panel is taken
        {apstScript, true, otStandardButton, "Button2"},
        {apstScript, false, otEdit, "Edit2"},
        {apstScript, false, otSimpleText, "Label1"},  // the first free number, before Label2
        {apstScript, false, otLabel, "FadeLabel1"},   // kinds by their display names
        {apstScript, false, otPanel, "Panel2"},
        {apstScript, false, TObjectType(72), "Unknow1"},
        // list syntax: unique among the parent's children, compared exactly
        {apstNone, false, otStandardButton, "Button1"},
        {apstNone, true, otStandardButton, "Button1"},  // its sibling is button1, not Button1
        {apstNone, false, otEdit, "Edit1"},             // Edit1 is one level down
        {apstNone, true, otEdit, "Edit2"},
        {apstNone, false, otSimpleText, "Label1"},
        {apstNone, false, otPanel, "Panel2"},
        {apstNone, true, otPanel, "Panel1"},  // the parent itself is not its child
    };
    // The parent is the panel or the root, depending on the case.
    for (const auto& c : cases) {
        Project.AppScriptType = c.syntax;
        EXPECT_EQ(GetUniqueChildName(page, c.underPanel ? panel : root, c.kind), c.expected)
            << "kind " << int(c.kind) << (c.underPanel ? " under the panel" : " under the root") << " syntax "
            << int(c.syntax);
    }

    // the page-wide name ignores the syntax; without a parent only script syntax names
    Project.AppScriptType = apstNone;
    EXPECT_EQ(page.GetNewObjectName(otStandardButton), "Button2");
    // In list syntax, a null parent gives the fixed name UnKnowObject instead of a numbered one.
    EXPECT_EQ(GetUniqueChildName(page, nullptr, otStandardButton), "UnKnowObject");
    Project.AppScriptType = apstScript;
    EXPECT_EQ(GetUniqueChildName(page, nullptr, otStandardButton), "Button2");
}

TEST_F(ObjectNaming, PastedTreeLosesOnlyClashingNamesPageWide) {
    // the pasted tree: Panel1 (a clash) with Edit1 (clashes with the nested
    // one), Memo7 (free) and an unnamed memo
    auto pasted = NewZxObject();
    pasted->ObjectType = otPanel;
    pasted->ObjectName = "PANEL1";
    Add(*pasted, otEdit, "Edit1");
    Add(*pasted, otMemo, "Memo7");
    Add(*pasted, otMemo, "");

    // With clear set, names that clash anywhere on the page without regard to case are emptied.
    // PANEL1 and Edit1 clash, Memo7 stays, and the unnamed memo stays empty.
    page.SetPasteObjectName(*pasted, true);  // before it joins the page
    EXPECT_EQ(pasted->ObjectName, "");
    EXPECT_EQ(ChildNames(*pasted), (QStringList{"", "Memo7", ""}));

    TZxObject* joined = pasted.get();
    // The tree moves into the root, so only the raw pointer is used from here on.
    root->Objects.push_back(std::move(pasted));
    // Without clear, only empty names are filled, walking the tree parent first. Panel1 is taken,
    // giving Panel2; Edit1 is taken, giving Edit2; Memo1 is free even though Memo7 exists.
    page.SetPasteObjectName(*joined, false);  // after: the empty names, in order
    EXPECT_EQ(joined->ObjectName, "Panel2");
    EXPECT_EQ(ChildNames(*joined), (QStringList{"Edit2", "Memo7", "Memo1"}));

    // without clear, names that clash stay: only empty names change
    auto again = NewZxObject();
    again->ObjectType = otEdit;
    again->ObjectName = "Edit2";
    // Edit2 is now in use on the page, but without clear a clashing name is kept.
    page.SetPasteObjectName(*again, false);
    EXPECT_EQ(again->ObjectName, "Edit2");
}

TEST_F(ObjectNaming, PastedObjectUnderAParentBySyntax) {
    struct Case {
        TAppScriptType syntax;
        bool underPanel;
        bool withParent;
        bool clear;
        TObjectType kind;
        const char* name;
        const char* expected;
    } cases[] = {
        // list syntax: renamed only with clear when a sibling has exactly its name
        {apstNone, true, true, true, otEdit, "Edit1", "Edit2"},
        {apstNone, true, true, true, otStandardButton, "button1", "Button1"},
        {apstNone, true, true, true, otStandardButton, "BUTTON1", "BUTTON1"},
        {apstNone, false, true, true, otEdit, "Edit1", "Edit1"},  // no such child of the root
        {apstNone, true, true, false, otEdit, "Edit1", "Edit1"},
        {apstNone, true, false, true, otEdit, "Edit1", "Edit1"},
        // script syntax: the page-wide naming, with or without a parent
        {apstScript, false, true, true, otEdit, "EDIT1", ""},
        {apstScript, false, false, true, otEdit, "EDIT1", ""},
        {apstScript, false, true, false, otEdit, "", "Edit2"},
        {apstScript, false, true, true, otEdit, "Edit9", "Edit9"},
    };
    // A fresh record is used for each case. It is not added to the page, so earlier cases cannot
    // take names from later ones.
    for (const auto& c : cases) {
        Project.AppScriptType = c.syntax;
        auto obj = NewZxObject();
        obj->ObjectType = c.kind;
        obj->ObjectName = c.name;
        // A null parent stands for pasting without a known parent.
        const TZxObject* parent = c.withParent ? (c.underPanel ? panel : root) : nullptr;
        SetPastedObjectName(page, parent, obj.get(), c.clear);
        EXPECT_EQ(obj->ObjectName, c.expected) << c.name << " syntax " << int(c.syntax) << " clear " << c.clear;
    }

    // list syntax renames the pasted object only; its descendants keep their names
    Project.AppScriptType = apstNone;
    auto box = NewZxObject();
    box->ObjectType = otPanel;
    box->ObjectName = "Panel1";
    Add(*box, otEdit, "Edit1");
    // Panel1 clashes exactly with a child of the root, so it becomes Panel2. The Edit1 inside the
    // box is not looked at.
    SetPastedObjectName(page, root, box.get(), true);
    EXPECT_EQ(box->ObjectName, "Panel2");
    EXPECT_EQ(ChildNames(*box), QStringList{"Edit1"});
    // A null object returns without doing anything.
    SetPastedObjectName(page, root, nullptr, true);  // nothing to name: nothing happens
}

TEST_F(ObjectNaming, NewObjectsAreNamedSizedPlacedAndAppendedBeforeTheirControl) {
    // A null parent gives no record and asks for no control.
    EXPECT_EQ(AddNewZxObject(nullptr, otEdit, 0, 0, page), nullptr);
    EXPECT_TRUE(page.CreatedControls.empty());

    TZxObject* first = AddNewZxObject(root, otStandardButton, 5, 6, page);
    TZxObject* second = AddNewZxObject(root, otStandardButton, 0, 0, page);
    TZxObject* nested = AddNewZxObject(panel, otEdit, 0, 0, page);
    ASSERT_TRUE(first && second && nested);
    // In list syntax the buttons are numbered among the root's children, where Button3 exists but
    // Button1 and Button2 are free.
    EXPECT_EQ(ChildNames(*root), (QStringList{"Panel1", "Button3", "Label2", "Button1", "Button2"}));
    EXPECT_EQ(ChildNames(*panel), (QStringList{"button1", "Edit1", "Edit2"}));
    EXPECT_EQ(first->ObjectType, otStandardButton);
    EXPECT_EQ(first->Left, 5);
    EXPECT_EQ(first->Top, 6);
    // A new record gets its kind's default size rather than zero.
    EXPECT_EQ(first->Width, 97);  // the kind's size for new objects
    EXPECT_EQ(first->Height, 25);
    EXPECT_TRUE(first->Visible);

    // the control comes last, for the finished record already among the parent's children
    ASSERT_EQ(page.CreatedControls.size(), 3u);
    EXPECT_EQ(page.CreatedControls[0].Object, first);
    EXPECT_EQ(page.CreatedControls[0].Parent, root);
    EXPECT_TRUE(page.CreatedControls[0].AlreadyAppended);
    EXPECT_EQ(page.CreatedControls[0].Name, "Button1");
    EXPECT_EQ(page.CreatedControls[2].Parent, panel);

    // a report gets its block and its kind's size, an A4 page
    TZxObject* report = AddNewZxObject(root, otReport, 0, 0, page);
    EXPECT_EQ(report->ObjectName, "Report1");
    ASSERT_NE(report->Properties, nullptr);
    EXPECT_EQ(report->Properties->ObjectType(), otReport);
    EXPECT_EQ(report->Width, 794);
    EXPECT_EQ(report->Height, 1123);

    // script syntax names new objects page-wide
    Project.AppScriptType = apstScript;
    // Script syntax counts the whole page without regard to case. button1, Button1, Button2 and
    // Button3 are all taken, so the next free name is Button4.
    EXPECT_EQ(AddNewZxObject(panel, otStandardButton, 0, 0, page)->ObjectName, "Button4");
}

TEST_F(ObjectNaming, NewObjectsSnapToTheNearestGridPoint) {
    struct Case {
        bool snap;
        int32_t gridX, gridY;
        int x, y;
        int left, top;
    } cases[] = {
        {true, 8, 8, 13, 21, 16, 24}, {true, 8, 8, 11, 19, 8, 16},  {true, 8, 8, 4, 3, 8, 0},
        {true, 10, 5, 14, 7, 10, 5},  {true, 8, 8, 16, 24, 16, 24}, {false, 8, 8, 13, 21, 13, 21},
        {true, 0, 8, 13, 21, 13, 24},  // a grid without size leaves that coordinate
    };
    // Each coordinate is rounded to the nearest multiple of its grid size, with halves going up.
    // For example, 13 on an 8 grid is 1.625 steps and becomes 16; 11 is 1.375 and becomes 8; 4 is
    // exactly half and becomes 8; 3 becomes 0. A size of 0 leaves that coordinate unchanged.
    for (const auto& c : cases) {
        SnapToGrid = c.snap;
        GridSizeX = c.gridX;
        GridSizeY = c.gridY;
        TZxObject* o = AddNewZxObject(root, otEdit, c.x, c.y, page);
        EXPECT_EQ(o->Left, c.left) << c.x << "," << c.y << " grid " << c.gridX << "x" << c.gridY << " snap " << c.snap;
        EXPECT_EQ(o->Top, c.top) << c.x << "," << c.y << " grid " << c.gridX << "x" << c.gridY << " snap " << c.snap;
    }
}

TEST_F(ObjectNaming, NewObjectsShowTheirNameOrTheirKindsFirstContent) {
    // Every object is added under the root, so numbering continues from what the root already
    // holds. Panel1 is taken, so the new panel is Panel2.
    auto add = [&](TObjectType kind) { return AddNewZxObject(root, kind, 0, 0, page); };
    EXPECT_EQ(BlockOf<TZxPanelBlock>(*add(otPanel)).Back.Caption, "Panel2");
    EXPECT_EQ(BlockOf<TZxStandardButtonBlock>(*add(otStandardButton)).Caption, "Button1");
    EXPECT_EQ(BlockOf<TZxSimpleTextBlock>(*add(otSimpleText)).Caption, "Label1");
    EXPECT_EQ(BlockOf<TZxCheckBoxBlock>(*add(otCheckBox)).Caption, "CheckBox1");
    EXPECT_EQ(BlockOf<TZxRadioButtonBlock>(*add(otRadioButton)).Caption, "RadioButton1");
    EXPECT_EQ(BlockOf<TZxEditBlock>(*add(otEdit)).Text, "Edit1");
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(*add(otMaskEdit)).Text, "MaskEdit1");
    EXPECT_EQ(BlockOf<TZxMemoBlock>(*add(otMemo)).Lines, "Memo1");
    EXPECT_EQ(BlockOf<TZxTabSheetBlock>(*add(otTabSheet)).Caption, "TabSheet1");
    EXPECT_EQ(BlockOf<TZxGroupBoxBlock>(*add(otGroupBox)).Caption, "GroupBox1");
    // This kind is named by its display name, FadeLabel, not Label.
    EXPECT_EQ(BlockOf<TZxLabelBlock>(*add(otLabel)).Caption, "FadeLabel1");
    EXPECT_EQ(BlockOf<TZxTextBlock>(*add(otText)).Lines, QStringList{"Text1"});
    EXPECT_EQ(BlockOf<TZxFadeButtonBlock>(*add(otFadeButton)).Caption, "FadeButton1");
    EXPECT_EQ(BlockOf<TZxShapeBlock>(*add(otShape)).Look.Caption, "Shape1");
    EXPECT_EQ(BlockOf<TZxBalloonBlock>(*add(otBalloon)).Caption, "Balloon1");
    EXPECT_EQ(BlockOf<TZxNoteBlock>(*add(otNote)).Caption, "Note1");
    EXPECT_EQ(BlockOf<TZxDBCheckBoxBlock>(*add(otDBCheckBox)).Caption, "DBCheckBox1");
    EXPECT_EQ(BlockOf<TZxDBRadioGroupBlock>(*add(otDBRadioGroup)).Caption, "DBRadioGroup1");
    EXPECT_EQ(BlockOf<TZxDBChartBlock>(*add(otDBChart)).Title.Text, QStringList{"DBChart1"});
    EXPECT_EQ(BlockOf<TZxRepLabelBlock>(*add(otRepLabel)).Caption, "RepLabel1");
    EXPECT_EQ(BlockOf<TZxRepDBTextBlock>(*add(otRepDBText)).Caption, "RepDBText1");
    EXPECT_EQ(BlockOf<TZxRepMemoBlock>(*add(otRepMemo)).Lines, QStringList{"RepMemo1"});
    // kinds outside the table keep their block's defaults
    EXPECT_EQ(BlockOf<TZxSpinEditBlock>(*add(otSpinEdit)).Text, "");
    EXPECT_TRUE(BlockOf<TZxListBoxBlock>(*add(otListBox)).Items.isEmpty());

    // A new picker holds the time of its creation, so it must fall between the two clock reads.
    const TDateTime before = DateTimeNow();
    const double pickerTime = BlockOf<TZxDateTimePickerBlock>(*add(otDateTimePicker)).DateTime;
    EXPECT_GE(pickerTime, before);
    EXPECT_LE(pickerTime, DateTimeNow());

    // a new report record is invisible
    TZxObject* report = add(otReport);
    EXPECT_EQ(report->ObjectName, "Report1");
    // Unlike the other kinds, a new report record starts hidden.
    EXPECT_FALSE(report->Visible);
}

// A new report sum shows the empty sum until a data set and field are named;
// one read from a page shows nothing without them.
TEST_F(ObjectNaming, ANewReportSumShowsAnEmptySum) {
    TZxObject* sum = AddNewZxObject(root, otRepExpr, 0, 0, page);
    // This kind's name starts with RepSUM, not with the kind name.
    EXPECT_EQ(sum->ObjectName, "RepSUM1");
    EXPECT_EQ(ReportElementDesignText(*sum), "SUM()");
    auto& block = BlockOf<TZxRepExprBlock>(*sum);
    block.DataSetName = QStringLiteral("Query1");
    block.DataFieldName = QStringLiteral("Amount");
    // Once both names are set, the design text shows the data set and field joined by a dot.
    EXPECT_EQ(ReportElementDesignText(*sum), "SUM(Query1.Amount)");
    // Built directly from its kind's block, not through AddNewZxObject, like a record read from a
    // page; its text stays empty.
    TZxObject stored;
    stored.ObjectType = otRepExpr;
    stored.Properties = CreateKindBlock(otRepExpr);
    EXPECT_EQ(ReportElementDesignText(stored), "");
}

TEST_F(ObjectNaming, NewImageButtonsTakeTheSharedPicturesExceptTheNormalOneOnAPlayedWebPage) {
    // A shared form is created only when none exists, and only then is it reset at the end, so an
    // existing one is left alone.
    const bool hadForm = GeneralForm != nullptr;
    if (!hadForm) GeneralForm = std::make_unique<TGeneralForm>();
    const struct {
        bool designer;
        TApplicationType type;
        bool normal;
    } cases[] = {{true, atWebStandAlone, true}, {false, atNormal, true}, {false, atWebStandAlone, false}};
    for (const auto& c : cases) {
        IsDesigner = c.designer;
        Project.ApplicationType = c.type;
        auto& b = BlockOf<TZxImageButtonBlock>(*AddNewZxObject(root, otImageButton, 0, 0, page));
        EXPECT_TRUE(b.Caption.startsWith("ImageButton")) << b.Caption.toStdString();
        // Pictures are compared by graphic pointer, so a match means the button uses the shared
        // form's picture.
        EXPECT_EQ(b.Image.Graphic(), c.normal ? GeneralForm->Image2().Graphic() : nullptr) << c.designer << c.type;
        EXPECT_EQ(b.ImageOver.Graphic(), GeneralForm->Image3().Graphic());
    }
    // The globals changed by the cases are set back to player mode and a normal application.
    IsDesigner = false;
    Project.ApplicationType = atNormal;
    if (!hadForm) GeneralForm.reset();
}

TEST_F(ObjectNaming, MovingAChildKeepsTheKindGroupsInOrder) {
    // a button moved before a label still stays behind it
    TZxObject box;
    Add(box, otSimpleText, "Label1");
    Add(box, otStandardButton, "Button1");
    Add(box, otTimer, "Timer1");
    Add(box, otEdit, "Edit1");
    // Moving Button1 to index 0 would put it before the label. The reorder that follows puts
    // windowless kinds first and non-visual kinds last, so Button1 stays behind Label1 and Timer1
    // goes after Edit1.
    page.MoveZxObject(&box, 1, 0);
    EXPECT_EQ(ChildNames(box), (QStringList{"Label1", "Button1", "Edit1", "Timer1"}));
    EXPECT_EQ(page.Reorders, 1);

    struct Case {
        int index, newIndex;
        QStringList expected;  // empty: nothing changes and nothing is reordered
    } cases[] = {
        {0, 2, {"B", "C", "A", "D"}}, {3, 1, {"A", "D", "B", "C"}}, {0, 3, {"B", "C", "D", "A"}},
        {2, 0, {"C", "A", "B", "D"}}, {1, 1, {}},  {-1, 0, {}}, {0, 4, {}}, {4, 0, {}}, {0, -1, {}},
    };
    // A move removes the child and inserts it at the new index: A to 2 gives B C A D, and D to 1
    // gives A D B C. Equal indexes, or any index below 0 or at or beyond the count, change nothing
    // and skip the reorder.
    for (const auto& c : cases) {
        TZxObject parent;
        for (const char* name : {"A", "B", "C", "D"}) Add(parent, otEdit, name);
        page.Reorders = 0;
        page.MoveZxObject(&parent, c.index, c.newIndex);
        const bool moves = !c.expected.isEmpty();
        EXPECT_EQ(ChildNames(parent), moves ? c.expected : (QStringList{"A", "B", "C", "D"}))
            << c.index << " -> " << c.newIndex;
        EXPECT_EQ(page.Reorders, moves ? 1 : 0) << c.index << " -> " << c.newIndex;
    }

    // an out-of-order parent stays as it is when the move is refused
    TZxObject unordered;
    Add(unordered, otTimer, "Timer1");
    Add(unordered, otEdit, "Edit1");
    // Equal indexes refuse the move before any reorder, so Timer1 stays ahead of Edit1 even though
    // reordering would swap them.
    page.MoveZxObject(&unordered, 0, 0);
    EXPECT_EQ(ChildNames(unordered), (QStringList{"Timer1", "Edit1"}));
    // A null parent returns without doing anything.
    page.MoveZxObject(nullptr, 0, 1);
}

TEST_F(ObjectNaming, ReorderPutsWindowlessThenWindowedThenNonVisualObjects) {
    TZxObject parent;
    const std::pair<TObjectType, const char*> children[] = {
        {otTimer, "Timer1"},      {otEdit, "Edit1"},          {otImage, "Image1"},
        {otDBQuery, "DBQuery1"},  {otShape, "Shape1"},        {otPanel, "Panel1"},
        {otSlideShow, "Show1"},   {otVariableList, "Vars1"},  {otReport, "Report1"},
        {otSplitter, "Split1"},   {otDBText, "DBText1"},      {otScrollBox, "Scroll1"},
    };
    for (const auto& [kind, name] : children) Add(parent, kind, name);
    // Children are grouped as windowless, then windowed, then non-visual. Within each group they
    // keep their previous relative order, so Image1, Shape1, Show1, Split1 and DBText1 come out in
    // the order they were added.
    page.ReSetObjectsOrder(&parent);
    EXPECT_EQ(ChildNames(parent), (QStringList{"Image1", "Shape1", "Show1", "Split1", "DBText1", "Edit1", "Panel1",
                                               "Scroll1", "Timer1", "DBQuery1", "Vars1", "Report1"}));
    // A null parent returns without doing anything.
    page.ReSetObjectsOrder(nullptr);
}
