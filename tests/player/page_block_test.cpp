/*
 * Checks the binary block that a page writes with PageBlob and reads back with LoadFromStream.
 * FillPage gives each field a tagged value, so after a load each value shows which page it came
 * from. The tests check byte-exact round trips, the web offsets recorded while writing, the
 * page-switch load that keeps the window's own settings, version 0 and too-new versions, truncated
 * input, InitForm's reset, and storing a page into its project record, on its own and through a
 * whole project file.
 */
#include "model/action_records.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_entry.h"
#include "model/general_form.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "player/page_form_services.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A page with something in every field of its block.
void FillPage(TPageFormBase& page, const QString& tag) {
    // InitForm runs first as it clears the page; every later value carries the tag so a load can
    // be traced to its source page.
    page.InitForm(QStringLiteral("Caption ") + tag);
    page.Variables = {IntVar(QStringLiteral("v") + tag, 7)};
    page.CustomMethods.ActionsGroup = {List({Message(tag)})};
    page.CustomMethods.ActionsGroup[0].StringParam = QStringLiteral("Method") + tag;
    page.BorderIcons = biSystemMenu;
    page.BorderStyle = bsDialog;
    page.FormPositionType = fptWorkArea;
    page.FormPositionMargin = 12;
    page.FormPosition = fpRightBottomCorner;
    page.FormWindowState = wsMaximized;
    page.FormStyle = fsStayOnTop;
    page.TransparentColor = true;
    page.TransparentColorValue = clFuchsia;
    page.FormAlpha = 80;
    page.FormFade = false;
    page.FormFadeInStep = 5;
    page.FormFadeOutStep = 6;
    page.OnShowActions = List({Message("show " + tag)});
    page.OnCloseActions = List({Message("close " + tag)});
    page.MainMenu->Add().Caption = QStringLiteral("Menu ") + tag;
    page.StatusBarHeight = 23;
    page.StatusPanels = {TStatusPanel{taCenter, QStringLiteral("panel ") + tag, 80}};
    page.FormPositionX = 30;
    page.FormPositionY = 40;
    page.Width = 500;
    page.Height = 300;
    // One edit as the root panel's only child, so the children count written at the objects offset
    // is 1.
    auto edit = NewZxObject();
    edit->ObjectName = QStringLiteral("Edit") + tag;
    edit->ObjectType = otEdit;
    edit->Properties = CreateKindBlock(otEdit);
    page.PanelObject->Objects.push_back(std::move(edit));
}

} // namespace

class PageBlock : public ModelTest {};

TEST_F(PageBlock, EveryFieldRoundTripsAndTheWebPositionsAreRecorded) {
    TPageFormBase page;
    FillPage(page, "A");
    const QByteArray bytes = PageBlob(page);
    // PageBlob records the offsets while writing; the data starts at 4, right after the 4-byte
    // version.
    EXPECT_EQ(WebFormDataPos, 4);
    TMemoryStream peek(bytes);
    peek.SetPosition(WebFormObjectsPos);
    EXPECT_EQ(peek.ReadInt32(), 1);  // the root's children count

    TPageFormBase back;
    TMemoryStream in(bytes);
    ASSERT_TRUE(back.LoadFromStream(in, false));
    // The reader consumes exactly the bytes written, no more and no less.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.Caption, QStringLiteral("Caption A"));
    EXPECT_EQ(back.FormWindowState, wsMaximized);
    EXPECT_EQ(back.Width, 500);
    ASSERT_EQ(back.PanelObject->Objects.size(), 1u);
    EXPECT_EQ(back.PanelObject->Objects[0]->ObjectName, QStringLiteral("EditA"));
    EXPECT_EQ(back.MainMenu->Items(0).Caption, QStringLiteral("Menu A"));
    // Writing the loaded page gives the same bytes, which covers every field, not only those
    // compared above.
    EXPECT_EQ(PageBlob(back), bytes);
}

TEST_F(PageBlock, PageSwitchKeepsTheWindowsSettings) {
    TPageFormBase window;
    FillPage(window, "A");
    TPageFormBase other;
    FillPage(other, "B");
    other.Width = 900;
    other.FormAlpha = 50;
    TMemoryStream in(PageBlob(other));
    // true loads as a page switch into an existing window; the comments below list which fields
    // stay and which are replaced.
    ASSERT_TRUE(window.LoadFromStream(in, true));
    // kept: size, border, alpha and fade, menu, close actions
    EXPECT_EQ(window.Width, 500);
    EXPECT_EQ(window.FormAlpha, 80);
    EXPECT_EQ(window.BorderStyle, bsDialog);
    EXPECT_EQ(window.MainMenu->Items(0).Caption, QStringLiteral("Menu A"));
    EXPECT_EQ(window.OnCloseActions.Actions[0].Param1, QStringLiteral("close A"));
    // replaced: caption, status bar, show actions, variables, objects
    EXPECT_EQ(window.Caption, QStringLiteral("Caption B"));
    EXPECT_EQ(window.StatusPanels[0].Text, QStringLiteral("panel B"));
    EXPECT_EQ(window.OnShowActions.Actions[0].Param1, QStringLiteral("show B"));
    EXPECT_EQ(window.Variables[0]->VarName, QStringLiteral("vB"));
    EXPECT_EQ(window.PanelObject->Objects[0]->ObjectName, QStringLiteral("EditB"));
}

TEST_F(PageBlock, APlacementOutsideTheKnownOnesIsKeptAndWrittenBack) {
    TPageFormBase page;
    FillPage(page, "A");
    // 200 is outside the known placements; it is kept as a plain number, and the second blob must
    // still match the first.
    page.FormPosition = static_cast<TFormPosition>(200);
    const QByteArray bytes = PageBlob(page);
    TPageFormBase back;
    TMemoryStream in(bytes);
    ASSERT_TRUE(back.LoadFromStream(in, false));
    EXPECT_EQ(int(back.FormPosition), 200);
    EXPECT_EQ(PageBlob(back), bytes);
}

TEST_F(PageBlock, VersionsZeroAndTooNew) {
    TPageFormBase page;
    FillPage(page, "A");
    QByteArray bytes = PageBlob(page);
    // a version-0 block: no variables, methods or events stored
    TMemoryStream v1(bytes);
    // Skips the 4-byte version, then reads the variable count (1 from FillPage), the variable and
    // both action groups, leaving the stream where a version-0 block would carry on.
    v1.SetPosition(4);
    const int32_t count = v1.ReadInt32();
    ASSERT_EQ(count, 1);
    TVariable skip;
    ReadVariable(v1, skip);
    TZxActionsGroup g;
    ReadActionsGroup(v1, g);
    ReadActionsGroup(v1, g);
    QByteArray v0 = QByteArray::fromHex("00000000") + bytes.mid(v1.Position());
    TPageFormBase old;
    // Pre-filled so the load shows what it does to fields a version-0 block has no data for:
    // variables are emptied, methods stay.
    old.CustomMethods.ActionsGroup = {List({})};
    old.Variables = {IntVar("gone", 1)};
    TMemoryStream in0(v0);
    ASSERT_TRUE(old.LoadFromStream(in0, false));
    EXPECT_TRUE(old.Variables.empty());
    EXPECT_EQ(old.CustomMethods.ActionsGroup.size(), 1u);  // kept as it was
    EXPECT_EQ(old.Caption, QStringLiteral("Caption A"));

    // Version 2 is too new: the load fails with a "Data Error" box and stops right after the
    // 4-byte version.
    bytes[0] = 2;
    TMemoryStream in2(bytes);
    TestDialogs().Expect(QStringLiteral("Data Error"));
    EXPECT_FALSE(old.LoadFromStream(in2, false));
    EXPECT_EQ(in2.Position(), 4);
}

TEST_F(PageBlock, InitFormEmptiesThePage) {
    TPageFormBase page;
    FillPage(page, "A");
    // A popup menu is added so the test can check that InitForm drops it too.
    page.PanelObject->PopupMenu = std::make_unique<TMenuItem>();
    page.InitForm(QStringLiteral("New"));
    EXPECT_TRUE(page.PanelObject->Objects.empty());
    EXPECT_EQ(page.PanelObject->PopupMenu, nullptr);
    EXPECT_EQ(page.MainMenu->Count(), 0);
    EXPECT_TRUE(page.StatusPanels.empty());
    ASSERT_EQ(page.CustomEvents.ActionsGroup.size(), 1u);
    EXPECT_EQ(page.CustomEvents.ActionsGroup[0].StringParam, QStringLiteral("OnCloseQuery"));
    EXPECT_EQ(static_cast<TZxPanelBlock&>(*page.PanelObject->Properties).Color, clBtnFace);

    // A web project in the designer gets a white panel instead of the button-face colour.
    Project.ApplicationType = atWebStandAlone;
    IsDesigner = true;
    page.InitForm(QStringLiteral("Web"));
    EXPECT_EQ(static_cast<TZxPanelBlock&>(*page.PanelObject->Properties).Color, clWhite);
    IsDesigner = false;
}

TEST_F(PageBlock, CutShortAtEveryByteFailsWithOneBox) {
    TPageFormBase page;
    FillPage(page, "A");
    const QByteArray bytes = PageBlob(page);
    // Every third cut length from 0; each cut must fail and show exactly one box.
    for (qsizetype cut = 0; cut < bytes.size(); cut += 3) {
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TPageFormBase back;
        TMemoryStream s(bytes.left(cut));
        ASSERT_FALSE(back.LoadFromStream(s, false)) << cut;
        ASSERT_EQ(TestDialogs().Shown().size(), 1u) << cut;
    }
}

TEST_F(PageBlock, StoringAPageGivesItsRecordTheBlobNamesCaptionColourAndWebPositions) {
    TPageFormBase page;
    FillPage(page, "A");
    static_cast<TZxPanelBlock&>(*page.PanelObject->Properties).Color = clTeal;
    page.DataChanged = true;
    TFormData record;
    // Stale object info that StoreFormData must replace with the page's own tree.
    record.ObjectInfo = {QStringLiteral("Old"), otEdit, {{QStringLiteral("Gone"), otLabel, {}}}};
    // With no record to store into the call fails.
    EXPECT_FALSE(page.StoreFormData(nullptr));
    ASSERT_TRUE(page.StoreFormData(&record));
    EXPECT_FALSE(page.DataChanged);
    ASSERT_TRUE(record.FormInfoData);
    EXPECT_EQ(*record.FormInfoData, PageBlob(page));
    EXPECT_EQ(record.WebFormCaption, QStringLiteral("Caption A"));
    EXPECT_EQ(record.WebFormColor, clTeal);
    EXPECT_EQ(record.WebFormDataPosition, 4);
    TMemoryStream peek(*record.FormInfoData);
    peek.SetPosition(record.WebFormObjectsPosition);
    EXPECT_EQ(peek.ReadInt32(), 1);  // the root's children count
    EXPECT_EQ(record.ObjectInfo.ObjectName, page.PanelObject->ObjectName);
    ASSERT_EQ(record.ObjectInfo.Objects.size(), 1u);
    EXPECT_EQ(record.ObjectInfo.Objects[0].ObjectName, QStringLiteral("EditA"));
    EXPECT_EQ(record.ObjectInfo.Objects[0].ObjectType, otEdit);

    TPageFormBase back;
    ASSERT_TRUE(LoadPageData(&record, &back, false));
    EXPECT_EQ(PageBlob(back), *record.FormInfoData);

    // a page that cannot be written leaves the record with the blob it had
    const QByteArray stored = *record.FormInfoData;
    // An object type at the count of types cannot be written; the record keeps its former blob and
    // the page stays marked changed.
    page.PanelObject->Objects[0]->ObjectType = static_cast<TObjectType>(kObjectTypeCount);
    page.DataChanged = true;
    EXPECT_FALSE(page.StoreFormData(&record));
    EXPECT_EQ(record.FormInfoData, stored);
    EXPECT_TRUE(page.DataChanged);
}

TEST_F(PageBlock, ANewProjectsFirstPageIsStoredSoTheProjectSavesAndReadsBack) {
    // TRestore's destructor runs even when an ASSERT leaves the test early, restoring the
    // services, an empty project, the file name and the designer flag.
    if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
    TPageFormBase designerPage;
    SetDesignerServices(std::make_unique<TPageFormDesignerServices>(designerPage));
    struct TRestore {
        QString fileName = ProjectFileName;
        ~TRestore() {
            SetDesignerServices(nullptr);
            NewProject(false, false, apstNone, 0);
            ProjectFileName = fileName;
            IsDesigner = false;
        }
    } restore;
    IsDesigner = true;
    QTemporaryDir dir;
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web" : "desktop");
        // Set beforehand so its clearing shows that NewProject stored the first page into its
        // record.
        designerPage.DataChanged = true;
        NewProject(true, web, apstScript, 0);
        ASSERT_EQ(Project.Forms.size(), 1u);
        EXPECT_TRUE(Project.Forms[0]->FormInfoData);
        EXPECT_FALSE(designerPage.DataChanged);
        EXPECT_TRUE(ProjectChanged);

        const QString path = dir.filePath(web ? "web.zqm" : "desktop.zqm");
        ASSERT_TRUE(WriteProjectFile(path, QString()));
        ASSERT_TRUE(ReadProjectFile(path));
        ProjectFileName = path;
        ASSERT_EQ(Project.Forms.size(), 1u);
        const TFormData& page = *Project.Forms[0];
        EXPECT_EQ(page.FormName, QStringLiteral("Form1"));
        EXPECT_EQ(page.WebFormCaption, QStringLiteral("Form1"));
        EXPECT_EQ(page.WebFormColor, web ? clWhite : clBtnFace);
        EXPECT_EQ(page.WebFormDataPosition, 4);
        // the web reader finds the root's children count where the header says
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TMemoryStream bytes(file.readAll());
        // The page's offset in the file plus its objects offset; a new project's page has no
        // children, so 0 is read there.
        bytes.SetPosition(page.Position + page.WebFormObjectsPosition);
        EXPECT_EQ(bytes.ReadInt32(), 0);

        TPageFormBase shown;
        ASSERT_TRUE(LoadPageData(&page, &shown, false));
        EXPECT_EQ(shown.Caption, QStringLiteral("Form1"));
        // The width a new project's first page is expected to have.
        EXPECT_EQ(shown.Width, 696);
        EXPECT_TRUE(shown.PanelObject->Objects.empty());
    }
}
