// The template commands of the main window over the templates list.

#include "controls/object_control.h"
#include "controls/panel_control.h"
#include "designer/edit_form.h"
#include "designer/form_templates.h"
#include "designer/right_sidebar.h"
#include "designer/template_commands.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/designer/designer_fixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {
// The fixture starts each test on the sidebar's Templates tab with the first page selected in the
// tree. The list shows both the shipped folder and the user's folder, and the user's folder exists
// but is empty; tests change this state where they need to.
class TemplateCommands : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        InstallRightSidebar(*main);
        // The returned commands object is kept so tests can swap its RunPreview hook and call its
        // click handlers directly, past the menu's enabled states.
        commands = InstallTemplateCommands(*main);
        // Made here so Files() can list it; the shipped-templates test removes it again to see
        // that Add makes it.
        QDir().mkpath(folder);
        list = TemplatesList(*main);
        // Root()->child(0) is the first page. With a page selected and no template, only Add is
        // enabled.
        main->TreeView1->setCurrentItem(Root()->child(0));
        // the commands work on the sidebar's "Templates" tab
        main->ShowRightSideBar();
        // Index 1 is the Templates tab. Index 0, the folder browser's tab, disables every template
        // command.
        main->PageControl1->setCurrentIndex(1);
        // Later calls to ShowPages() without arguments reload the list after a test writes
        // template files itself. The shipped-templates test, which expects one row from the
        // shipped folder, shows that they reread these same two folders.
        list->ShowPages(shipped, folder);
    }
    // Runs a Tools menu command as the menu does: its items are enabled as it opens.
    void Run(QAction* command) {
        // An action's enabled state is only brought up to date here, so this call must come before
        // the check. Because an ASSERT inside a helper returns from the helper only, a disabled
        // command ends Run but not the test.
        main->EnableTemplateMenuItems();
        ASSERT_TRUE(command->isEnabled()) << command->text().toStdString();
        command->trigger();
    }
    // Only files are listed, sorted by name. Templates are named with three digits ("001", "002"),
    // so name order is number order.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // Both the current row and the item's selection are set, so the row counts as chosen whichever
    // one the commands read.
    void Select(int row) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }
    TTemplateCommands* commands = nullptr;
    TTemplatesList* list = nullptr;
    // the user's templates, and those that come with the program
    const QString folder = Path(QStringLiteral("Templates"));
    const QString shipped = Path(QStringLiteral("Shipped"));
};
} // namespace

// Each character of the string is one action's state, in this order: Load, Replace, Preview,
// Delete, Add.
TEST_F(TemplateCommands, TheCommandsAreEnabledByTheTabTheTemplateAndTheTreeSelection) {
    list->ShowPages();
    TPageFormBase source;
    source.InitForm(QStringLiteral("T"));
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    // The fourth argument is false here. The preview test passes true, and then the preview
    // reports the template as one for a Web application.
    ASSERT_TRUE(WriteFormTemplate(folder + QStringLiteral("/001"), &source, thumbnail, false, 1, 0));
    list->ShowPages();
    const auto enabled = [&] {
        main->EnableTemplateMenuItems();
        QString s;
        for (QAction* a : {main->LoadTemplate1, main->ReplaceTemplate1, main->PreviewTemplate1, main->DeleteTemplate1,
                           main->AddTemplate1})
            s += a->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(enabled(), QStringLiteral("00001"));  // a page, no template
    Select(0);
    EXPECT_EQ(enabled(), QStringLiteral("11111"));
    main->TreeView1->setCurrentItem(Root());  // the project node
    // On the project node, Preview and Delete stay enabled for the selected template, while Load,
    // Replace and Add, which need a page, do not.
    EXPECT_EQ(enabled(), QStringLiteral("00110"));
    main->TreeView1->setCurrentItem(Root()->child(0));
    main->PageControl1->setCurrentIndex(0);  // the folder browser's tab
    EXPECT_EQ(enabled(), QStringLiteral("00000"));
}

TEST_F(TemplateCommands, AddReplaceAndDeleteKeepTheListInStep) {
    for (int i = 0; i < 2; ++i) {
        // One confirmation is queued for each Add, each time before the command that asks for it
        // runs.
        TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Add current form as a template, continue?"), mrYes);
        Run(main->AddTemplate1);
    }
    // Numbering starts at 001 and counts up: two Adds give 001 and 002.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    ASSERT_EQ(list->count(), 2);
    QImage thumbnail;
    ASSERT_TRUE(ReadTemplateThumbnail(folder + QStringLiteral("/001"), thumbnail));
    EXPECT_EQ(thumbnail.size(), QSize(128, 96));

    Select(0);
    TestDialogs().Expect(QStringLiteral("Warning"), QStringLiteral("Delete selected template, continue?"), mrNo);
    // Answering No leaves both files in place.
    Run(main->DeleteTemplate1);
    EXPECT_EQ(Files().size(), 2);
    TestDialogs().Expect(QStringLiteral("Warning"), QStringLiteral("Delete selected template, continue?"), mrYes);
    Run(main->DeleteTemplate1);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("002")});
    EXPECT_EQ(list->count(), 1);

    // the freed number is taken again
    TestDialogs().Expect(QStringLiteral("Confirm"), {}, mrYes);
    Run(main->AddTemplate1);
    // The lowest free number is used again. After 001 is deleted, the next Add writes 001 rather
    // than 003.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
}

// A template's thumbnail is the page as the design surface shows it: its
// objects and its background, not a white picture.
TEST_F(TemplateCommands, AThumbnailShowsThePageAsTheSurfaceDoes) {
    TZentrixForm& form = main->ZentrixForm();
    TZxObject* panel = AddNewZxObject(form.PanelObject.get(), otPanel, 16, 16, form);
    ASSERT_NE(panel, nullptr);
    auto* control = dynamic_cast<TZxPanel*>(ObjectControlOf(*panel));
    ASSERT_NE(control, nullptr);
    // The value is in blue-green-red order: 0x0000FF is the pure qRgb(255, 0, 0) that the loop
    // below counts.
    control->SetColor(0x0000FF);  // red
    // The surface is redrawn with the red panel before Add takes its picture.
    main->EditForm().UpdateForm();
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Add current form as a template, continue?"), mrYes);
    Run(main->AddTemplate1);
    QImage thumbnail;
    ASSERT_TRUE(ReadTemplateThumbnail(folder + QStringLiteral("/001"), thumbnail));
    // The thumbnail is converted so pixel() returns values that compare directly with qRgb.
    thumbnail = thumbnail.convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x) red += thumbnail.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 4);
    // the page's ground where no object lies, as on the surface
    QWidget* client = form.centralWidget() ? form.centralWidget() : &form;
    // The client area is scaled to fit the 128x96 thumbnail and centred in it.
    const QSize drawn = TemplatePictureSize(client->size());
    // This is the point three quarters across and down the drawn picture, away from the panel at
    // 16,16. For example, if drawn were 128x72, the point is (0 + 96, 12 + 54) = (96, 66).
    const QPoint centre((128 - drawn.width()) / 2 + drawn.width() * 3 / 4, (96 - drawn.height()) / 2 + drawn.height() * 3 / 4);
    // The same fraction of the client is mapped into form coordinates, the ones the surface's
    // image uses.
    const QPoint onSurface = client->mapTo(&form, QPoint(client->width() * 3 / 4, client->height() * 3 / 4));
    EXPECT_EQ(QColor(thumbnail.pixel(centre)), QColor(main->EditForm().Image().pixel(onSurface)));
    // A white thumbnail would match a white surface, so white is ruled out separately.
    EXPECT_NE(QColor(thumbnail.pixel(centre)), QColor(Qt::white));
}

// The list's popup menu offers the template commands with the states of
// their Tools menu twins as it opens, and runs the same commands.
TEST_F(TemplateCommands, TheListsPopupMenuRunsTheToolsMenusCommands) {
    auto* menu = list->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text();
    // The popup lists its items in a different order from the Tools menu: Load, Preview, Add,
    // Replace, Delete.
    EXPECT_EQ(captions, (QStringList{"Load...", "Preview...", "Add...", "Replace...", "Delete..."}));
    const auto open = [&] {
        // The menu is hidden first, so the visibility check sees this request open it rather than
        // an earlier one.
        menu->hide();
        // Emitting the signal opens the menu as a right click would; the states are set as it
        // opens.
        emit list->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(menu->isVisible());
        QString s;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) s += a->isEnabled() ? u'1' : u'0';
        return s;
    };
    const auto item = [&](const char* caption) {
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(caption)) return a;
        return static_cast<QAction*>(nullptr);
    };
    // In the popup's order, "00100" means only Add is enabled.
    EXPECT_EQ(open(), QStringLiteral("00100"));  // a page, no template
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Add current form as a template, continue?"), mrYes);
    item("Add...")->trigger();
    EXPECT_EQ(Files(), QStringList{QStringLiteral("001")});
    Select(0);
    EXPECT_EQ(open(), QStringLiteral("11111"));
    TestDialogs().Expect(QStringLiteral("Warning"), QStringLiteral("Delete selected template, continue?"), mrYes);
    item("Delete...")->trigger();
    EXPECT_TRUE(Files().isEmpty());
    // The tab is switched to the folder browser and back, leaving the Templates tab current for
    // the check below.
    main->PageControl1->setCurrentIndex(0);  // the folder browser's tab
    main->PageControl1->setCurrentIndex(1);
    main->TreeView1->setCurrentItem(Root());  // the project node
    // The project node is selected and no template is left after the delete, so even Preview and
    // Delete have nothing to act on.
    EXPECT_EQ(open(), QStringLiteral("00000"));
    menu->hide();
}

TEST_F(TemplateCommands, LoadingATemplateBringsItsObjectsAndKeepsThePage) {
    TPageFormBase source;
    source.InitForm(QStringLiteral("Template caption"));
    AddButton(source, QStringLiteral("From the template"));
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    ASSERT_TRUE(WriteFormTemplate(folder + QStringLiteral("/001"), &source, thumbnail, false, 1, 0));
    list->ShowPages();
    Select(0);
    // The page's own caption is remembered: loading a template must keep it, not take the
    // template's caption.
    const QString caption = main->ZentrixForm().Caption;
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Load from template, continue?"), mrYes);
    Run(main->LoadTemplate1);

    TFormData& page = *Project.Forms[0];
    EXPECT_EQ(page.FormName, QStringLiteral("Form1"));
    EXPECT_EQ(main->ZentrixForm().Caption, caption);
    ASSERT_EQ(main->ZentrixForm().PanelObject->Objects.size(), 1u);
    EXPECT_EQ(main->ZentrixForm().PanelObject->Objects[0]->ObjectName, QStringLiteral("Button1"));
    EXPECT_TRUE(page.FormInfoData.has_value());
    // Loading also adds the new object's node under the page in the tree.
    EXPECT_EQ(Root()->child(0)->childCount(), 1);  // the object's node

    // a web project refuses the desktop template and keeps its page
    Project.ApplicationType = atWebStandAlone;
    // The confirmation is asked first; the refusal comes after it, and the page keeps its one
    // object.
    TestDialogs().Expect(QStringLiteral("Confirm"), {}, mrYes);
    TestDialogs().Expect(QStringLiteral("Load Template"),
                         QStringLiteral("Can not load the desktop template for Web application project."));
    Run(main->LoadTemplate1);
    EXPECT_EQ(main->ZentrixForm().PanelObject->Objects.size(), 1u);
}

TEST_F(TemplateCommands, APreviewRunsTheTemplateAsALivePage) {
    TPageFormBase source;
    source.InitForm(QStringLiteral("Template caption"));
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    ASSERT_TRUE(WriteFormTemplate(folder + QStringLiteral("/001"), &source, thumbnail, true, 1, 0));
    list->ShowPages();
    Select(0);
    QString shownCaption;
    bool testRun = false;
    // The preview form is captured instead of shown, and IsTestRun is read while the preview runs.
    commands->RunPreview = [&](TZentrixForm& form) {
        shownCaption = form.windowTitle();
        testRun = IsTestRun;
    };
    TestDialogs().Expect(QStringLiteral("Web Page"),
                         QStringLiteral("The template is for Web application, preview it as a Windows form."));
    Run(main->PreviewTemplate1);
    EXPECT_EQ(shownCaption, QStringLiteral("Form Template"));
    EXPECT_TRUE(testRun);
    // IsTestRun is true only during the preview and is reset afterwards.
    EXPECT_FALSE(IsTestRun);
}

TEST_F(TemplateCommands, ATemplateDraggedOntoThePageLoadsWhenLoadingIsEnabled) {
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    TPageFormBase empty, withButton;
    empty.InitForm(QStringLiteral("Empty"));
    withButton.InitForm(QStringLiteral("With a button"));
    AddButton(withButton, QStringLiteral("From the template"));
    ASSERT_TRUE(WriteFormTemplate(folder + QStringLiteral("/001"), &empty, thumbnail, false, 1, 0));
    ASSERT_TRUE(WriteFormTemplate(folder + QStringLiteral("/002"), &withButton, thumbnail, false, 1, 0));
    list->ShowPages();
    Select(0);
    // The drag carries row 1 while row 0 is selected, so the drop must load the dragged template,
    // not the selected one.
    const std::unique_ptr<QMimeData> data(list->mimeData({list->item(1)}));
    ASSERT_NE(data, nullptr);
    TEditForm& surface = main->EditForm();
    // dragged anywhere over the page, dropped: the dragged template is loaded
    const auto drop = [&] {
        const QPoint p(surface.width() / 2, surface.height() / 2);
        QDragEnterEvent enter(p, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(p, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent dropped(QPointF(p), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &dropped);
    };

    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Load from template, continue?"), mrYes);
    drop();
    // The drop also makes the dropped template the current row.
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_EQ(main->ZentrixForm().PanelObject->Objects.size(), 1u);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());

    // with the project node selected loading is not enabled: nothing is asked
    main->TreeView1->setCurrentItem(Root());
    // No dialog is queued this time, so the drop must ask nothing.
    drop();
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
}

TEST_F(TemplateCommands, ShippedTemplatesAreListedFirstAndNeverWritten) {
    // the user's folder does not exist before the first template
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QDir().mkpath(shipped);
    TPageFormBase source;
    source.InitForm(QStringLiteral("Shipped"));
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    const QString shippedFile = shipped + QStringLiteral("/001");
    ASSERT_TRUE(WriteFormTemplate(shippedFile, &source, thumbnail, false, 1, 0));
    // The timestamp and size are kept to show later that the shipped file was never rewritten.
    const QDateTime written = QFileInfo(shippedFile).lastModified();
    const qint64 size = QFileInfo(shippedFile).size();
    list->ShowPages();
    ASSERT_EQ(list->count(), 1);

    // Add makes the user's folder and numbers within it alone
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Add current form as a template, continue?"), mrYes);
    Run(main->AddTemplate1);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("001")});
    ASSERT_EQ(list->count(), 2);
    // Each item's UserRole holds its file path, and shipped templates come before the user's own.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), shippedFile);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), folder + QStringLiteral("/001"));

    // a shipped template loads and previews, but is neither replaced nor deleted
    Select(0);
    main->EnableTemplateMenuItems();
    EXPECT_TRUE(main->LoadTemplate1->isEnabled());
    EXPECT_TRUE(main->PreviewTemplate1->isEnabled());
    EXPECT_FALSE(main->ReplaceTemplate1->isEnabled());
    EXPECT_FALSE(main->DeleteTemplate1->isEnabled());
    const size_t shown = TestDialogs().Shown().size();
    // Calling the handlers directly gets past the disabled menu items, so the handlers themselves
    // must refuse a shipped template.
    commands->ReplaceTemplate1Click();
    commands->DeleteTemplate1Click();
    EXPECT_EQ(TestDialogs().Shown().size(), shown);  // nothing asked
    EXPECT_EQ(QFileInfo(shippedFile).lastModified(), written);
    EXPECT_EQ(QFileInfo(shippedFile).size(), size);

    // the user's own is
    Select(1);
    TestDialogs().Expect(QStringLiteral("Warning"), QStringLiteral("Delete selected template, continue?"), mrYes);
    Run(main->DeleteTemplate1);
    EXPECT_TRUE(Files().isEmpty());
    ASSERT_EQ(list->count(), 1);
    // Deleting the user's template leaves the shipped file and its list row in place.
    EXPECT_TRUE(QFile::exists(shippedFile));
}
