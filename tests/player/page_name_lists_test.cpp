// The page form's name lists for the action editors.

#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"

namespace {
// Appends a new object of the given kind under parent and returns it. The reference points at the
// heap object inside the parent's list, so it stays valid when later additions grow that list.
TZxObject& Add(TZxObject& parent, const QString& name, TObjectType type) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = type;
    parent.Objects.push_back(std::move(o));
    return *parent.Objects.back();
}

TMenuItem& AddItem(TMenuItem& parent, const QString& name, const QString& caption) {
    TMenuItem& item = parent.Add();
    item.Caption = caption;
    // Only the name and QChar(1) go into Hint, with no actions after them. Items captioned "-"
    // become separators and appear in no list.
    item.Hint = name + QChar(1);
    return item;
}

class PageNameLists : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Project is shared by every test, so its syntax is saved here and restored in TearDown.
        saved_ = Project.AppScriptType;
        // The tree built below is Panel1 holding GroupBox1 (with Edit1) and ListView1. Splitter1,
        // Bevel1, SlideShow1, Query1 and ListBox1 sit at the top level.
        TZxObject& panel = Add(*page.PanelObject, "Panel1", otPanel);
        TZxObject& group = Add(panel, "GroupBox1", otGroupBox);
        Add(group, "Edit1", otEdit);
        Add(panel, "ListView1", otListView);
        Add(*page.PanelObject, "Splitter1", otSplitter);
        Add(*page.PanelObject, "Bevel1", otBevel);
        Add(*page.PanelObject, "SlideShow1", otSlideShow);
        Add(*page.PanelObject, "Query1", otDBQuery);
        TZxObject& list = Add(*page.PanelObject, "ListBox1", otListBox);
        // GetObjectItemNames reads the list box's entries from this block.
        auto block = std::make_unique<TZxListBoxBlock>();
        block->Items = QStringList{"red", "green"};
        list.Properties = std::move(block);
        TMenuItem& file = AddItem(*page.MainMenu, "File", "File");
        AddItem(file, "Open", "Open");
        AddItem(file, "Sep", "-");
        AddItem(file, "Save", "Save");
        // A single status panel gives "StatusBar - Panel[0]" in list syntax and "StatusBar.Panel0"
        // in script syntax.
        page.StatusPanels.resize(1);
    }
    void TearDown() override {
        Project.AppScriptType = saved_;
        ModelTest::TearDown();
    }
    // Calls the given const list method of the page on an empty list and returns what it wrote.
    QStringList Names(void (TPageFormBase::*list)(QStringList&) const) const {
        QStringList names;
        (page.*list)(names);
        return names;
    }
    TPageFormBase page;
    TAppScriptType saved_ = apstNone;
};
} // namespace

TEST_F(PageNameLists, PathsBareNamesAndMenuItemsInBothSyntaxes) {
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        Project.AppScriptType = syntax;
        const bool script = syntax == apstScript;
        // Font names are full paths in both syntaxes, while list views and SQL parameters use bare
        // names under script syntax.
        EXPECT_EQ(Names(&TPageFormBase::GetFontObjectNames),
                  (QStringList{"Panel1", "Panel1 - GroupBox1", "Panel1 - GroupBox1 - Edit1", "ListBox1"}));
        EXPECT_EQ(Names(&TPageFormBase::GetListViewNames),
                  QStringList{script ? "ListView1" : "Panel1 - ListView1"});
        // The separator "Sep" is left out in both forms of the menu names.
        const QStringList menu = script ? QStringList{"MenuBar.File", "MenuBar.Open", "MenuBar.Save"}
                                        : QStringList{"File", "File - Open", "File - Save"};
        EXPECT_EQ(Names(&TPageFormBase::GetMenuBarItemNames), menu);
        EXPECT_EQ(Names(&TPageFormBase::GetTextNames),
                  QStringList({"Panel1", "Panel1 - GroupBox1", "Panel1 - GroupBox1 - Edit1", "StatusBar - Panel[0]"}) +
                      menu);
        EXPECT_EQ(Names(&TPageFormBase::GetSelectObjectNames), QStringList{"ListBox1"} + menu);
        EXPECT_EQ(Names(&TPageFormBase::GetDataSetObjectNames), QStringList{"Query1"});
        EXPECT_EQ(Names(&TPageFormBase::GetSQLParamObjectNames),
                  (QStringList{script ? "Edit1" : "Panel1 - GroupBox1 - Edit1", "Query1", "ListBox1"}));
        EXPECT_EQ(Names(&TPageFormBase::GetRepContainerObjectNames), QStringList{"Panel1"});
    }
}

TEST_F(PageNameLists, CallReceiversDifferBySyntax) {
    // Script syntax lists every object by its bare name, including the group box, splitter, bevel
    // and slide show.
    Project.AppScriptType = apstScript;
    EXPECT_EQ(Names(&TPageFormBase::GetCallMethodObjectNames),
              (QStringList{"Form", "MenuBar.File", "MenuBar.Open", "MenuBar.Save", "Panel1", "GroupBox1", "Edit1",
                           "ListView1", "Splitter1", "Bevel1", "SlideShow1", "Query1", "ListBox1",
                           "StatusBar.Panel0"}));
    Project.AppScriptType = apstNone;
    // list syntax leaves out the kinds its call panel cannot run (group box, splitter, bevel, slide show)
    EXPECT_EQ(Names(&TPageFormBase::GetCallMethodObjectNames),
              (QStringList{"~Form", "File", "File - Open", "File - Save", "Panel1", "Panel1 - GroupBox1 - Edit1",
                           "Panel1 - ListView1", "Query1", "ListBox1", "StatusBar - Panel[0]"}));
}

TEST_F(PageNameLists, ItemNamesOfListsOnlyAndEmptyPages) {
    // The "stale" entry shows that GetObjectItemNames replaces the list's contents, and that a
    // non-list object or a null pointer leaves it empty.
    QStringList names = {"stale"};
    TPageFormBase::GetObjectItemNames(page.GetZxObjectFromName("ListBox1"), names);
    EXPECT_EQ(names, (QStringList{"0 - red", "1 - green"}));
    TPageFormBase::GetObjectItemNames(page.GetZxObjectFromName("Query1"), names);
    EXPECT_TRUE(names.isEmpty());
    TPageFormBase::GetObjectItemNames(nullptr, names);
    EXPECT_TRUE(names.isEmpty());

    // An empty page still offers the form itself as a call receiver, but nothing to enable, show
    // or write text into.
    TPageFormBase empty;
    QStringList receivers;
    empty.GetCallMethodObjectNames(receivers);
    EXPECT_EQ(receivers, QStringList{"~Form"});
    QStringList none;
    empty.GetEnableVisibleNames(none);
    empty.GetTextNames(none);
    EXPECT_TRUE(none.isEmpty());
}

// Objects deep inside containers are listed by their paths in both syntaxes.
TEST(PageNameListsByKind, EachOperationListsItsKindsAtAnyDepth) {
    TPageFormBase page;
    TZxObject& box = Add(*page.PanelObject, "ScrollBox1", otScrollBox);
    // Nests the sheet three levels deep, so every expected name carries the prefix p.
    TZxObject& sheet = Add(Add(box, "TabNotebook1", otTabNotebook), "TabSheet1", otTabSheet);
    const std::pair<const char*, TObjectType> inner[] = {
        {"Image1", otImage},   {"DBGrid1", otDBGrid}, {"ImageList1", otImageList}, {"Report1", otReport},
        {"DBChart1", otDBChart}, {"Memo1", otMemo},  {"Splitter1", otSplitter},   {"Query1", otDBQuery}};
    for (const auto& [name, kind] : inner) Add(sheet, name, kind);
    const QString p = QStringLiteral("ScrollBox1 - TabNotebook1 - TabSheet1 - ");
    const auto paths = [&](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names) out << p + QString::fromLatin1(n);
        return out;
    };
    const struct {
        void (TPageFormBase::*list)(QStringList&) const;
        QStringList expected;
    } cases[] = {
        {&TPageFormBase::GetBackColorObjectNames, QStringList{"ScrollBox1"} + paths({"DBChart1", "Memo1", "Splitter1"})},
        {&TPageFormBase::GetEnableVisibleNames,
         QStringList{"ScrollBox1", "ScrollBox1 - TabNotebook1"} +
             paths({"Image1", "DBGrid1", "ImageList1", "Report1", "DBChart1", "Memo1", "Splitter1", "Query1"})},
        {&TPageFormBase::GetImageNames, paths({"Image1"})},
        {&TPageFormBase::GetDBGridObjectNames, paths({"DBGrid1"})},
        {&TPageFormBase::GetDBQueryObjectNames, paths({"Query1"})},
        {&TPageFormBase::GetSetDataSetFieldValueObjectNames, paths({"Memo1"})},
        {&TPageFormBase::GetDataSetLocateObjectNames, paths({"Memo1"})},
        {&TPageFormBase::GetImageListNames, paths({"ImageList1"})},
        {&TPageFormBase::GetReportNames, paths({"Report1"})},
        {&TPageFormBase::GetChartNames, paths({"DBChart1"})},
    };
    // Project is global, so its syntax is restored after the loop.
    const TAppScriptType saved = Project.AppScriptType;
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        Project.AppScriptType = syntax;
        for (const auto& c : cases) {
            // The "kept" entry shows that these lists append to what the caller passes in, unlike
            // GetObjectItemNames, which replaces it.
            QStringList names{"kept"};
            (page.*c.list)(names);
            EXPECT_EQ(names, QStringList{"kept"} + c.expected);
        }
    }
    Project.AppScriptType = saved;
}
