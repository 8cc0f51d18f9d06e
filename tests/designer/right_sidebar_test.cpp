// The right sidebar: the CD folder browser over the project's folder and the
// templates list.

#include "tests/support/test_paths.h"
#include "designer/edit_form.h"
#include "designer/file_drop.h"
#include "designer/form_templates.h"
#include "designer/right_sidebar.h"
#include "tests/designer/designer_fixture.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {
// Writes bytes to a new file, failing the current test if the file cannot be opened.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets the main window with the sidebar installed, plus a project folder holding a
// project file, a program file and a Media subfolder with one file.
class RightSidebar : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        InstallRightSidebar(*main);
        tree = ShellTree(*main);
        ASSERT_NE(tree, nullptr);
        folder = Path(QStringLiteral("Menu"));
        QDir().mkpath(folder + QStringLiteral("/Media"));
        WriteFile(folder + QStringLiteral("/Menu.zqm"), "project");
        WriteFile(folder + QStringLiteral("/Menu.exe"), "program");
        WriteFile(folder + QStringLiteral("/Media/clip.txt"), "clip");
    }
    // Returns the column 0 texts of a node's direct children in tree order.
    QStringList Children(QTreeWidgetItem* node) const {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
        return texts;
    }
    TCDFolderBrowser* tree = nullptr;
    QString folder;
};
} // namespace

TEST_F(RightSidebar, TheBrowserListsAFolderWhenItIsFirstOpened) {
    // an unsaved project: nothing to browse
    tree->LoadShellTree();
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    ProjectFileName = folder + QStringLiteral("/Menu.zqm");
    tree->LoadShellTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root node is named after the project's folder, followed by the [CDROM] marker.
    EXPECT_EQ(root->text(0), QStringLiteral("Menu [CDROM]"));
    const QStringList children = Children(root);
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0], QStringLiteral("Media"));  // folders first
    EXPECT_EQ(QSet<QString>(children.begin() + 1, children.end()),
              (QSet<QString>{QStringLiteral("Menu.zqm"), QStringLiteral("Menu.exe")}));
    QTreeWidgetItem* media = root->child(0);
    // A folder not yet opened shows one placeholder child named tmp and is marked not loaded;
    // expanding it replaces the placeholder with the real contents.
    EXPECT_EQ(Children(media), QStringList{QStringLiteral("tmp")});
    EXPECT_FALSE(TCDFolderBrowser::Info(media).Loaded);
    media->setExpanded(true);
    EXPECT_EQ(Children(media), QStringList{QStringLiteral("clip.txt")});
    EXPECT_TRUE(TCDFolderBrowser::Info(media).Loaded);

    // the paths, absolute and relative to the project's folder
    const struct {
        QTreeWidgetItem* node;
        QString relative;
    } cases[] = {{root, QStringLiteral("\\")}, {media->child(0), QStringLiteral("\\Media\\clip.txt")}};
    for (const auto& c : cases) {
        tree->setCurrentItem(c.node);
        tree->CopyRelativePath();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.relative);
    }
    // The current item is still clip.txt from the last case, so its absolute path is the one
    // copied, written with forward slashes.
    tree->CopyAbsolutePath();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder + QStringLiteral("/Media/clip.txt"));

    // Refresh lists the root again with everything else closed
    WriteFile(folder + QStringLiteral("/autorun.inf"), "[autorun]");
    // After a refresh the root lists four entries, because autorun.inf now exists; Media is closed
    // again and shows only its placeholder.
    tree->Refresh1->trigger();
    EXPECT_EQ(Children(tree->topLevelItem(0)).size(), 4);
    EXPECT_EQ(Children(tree->topLevelItem(0)->child(0)), QStringList{QStringLiteral("tmp")});
}

TEST_F(RightSidebar, ShownForACDMenuProjectWithItsTemplates) {
    ProjectFileName = folder + QStringLiteral("/Menu.zqm");
    // ExeDir decides where the shipped templates folder lies, so it is set before either folder is
    // asked for and cleared at the end.
    ExeDir = Path(QStringLiteral("exe"));
    // the shipped templates beside the program, then the user's in the user's data folder
    EXPECT_EQ(ShippedTemplatesFolder(), Path(QStringLiteral("exe/Templates")));
    EXPECT_EQ(UserTemplatesFolder(), Path(QStringLiteral("data/Brevanto/Quellarium/Templates")));
    QDir().mkpath(ShippedTemplatesFolder());
    QDir().mkpath(UserTemplatesFolder());
    TPageFormBase page;
    page.InitForm(QStringLiteral("T"));
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::yellow);
    ASSERT_TRUE(WriteFormTemplate(ShippedTemplatesFolder() + QStringLiteral("/001"), &page, thumbnail, false, 1, 2));
    ASSERT_TRUE(WriteFormTemplate(UserTemplatesFolder() + QStringLiteral("/001"), &page, thumbnail, false, 1, 2));
    // A plain file among the shipped templates is not listed, which leaves exactly two entries.
    WriteFile(ShippedTemplatesFolder() + QStringLiteral("/readme"), "not a template");

    // Detail 2 marks a CD menu project, for which the sidebar and its CD and template actions are
    // shown.
    Project.ApplicationTypeDetail = 2;
    main->ShowRightSideBar();
    EXPECT_TRUE(main->PageControl1->isVisible());
    EXPECT_TRUE(main->RightSidebar1->isChecked());
    EXPECT_TRUE(main->BurnCD1->isVisible());
    EXPECT_TRUE(main->AddTemplate1->isVisible());
    EXPECT_EQ(main->PageControl1->currentIndex(), 0);
    TTemplatesList* list = TemplatesList(*main);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("001"));
    // Each entry stores its template's full folder path under Qt::UserRole, with the shipped
    // templates before the user's.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), ShippedTemplatesFolder() + QStringLiteral("/001"));
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), UserTemplatesFolder() + QStringLiteral("/001"));
    EXPECT_EQ(list->UserFolder(), UserTemplatesFolder());

    main->PageControl1->resize(330, 240);
    tree->resize(330, 220);
    QDir().mkpath(QuellScreenshotDir());
    const QImage shot = tree->grab().toImage();
    shot.save(QuellScreenshotDir() + QStringLiteral("/cd_folder_browser.png"));
    // the project file's row is drawn in blue, the program's is not
    const auto bluePixels = [&](const QString& name) {
        const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchRecursive);
        if (found.isEmpty()) return -1;
        // Item rectangles are relative to the viewport, but the grab covers the whole tree, so
        // they are shifted by the viewport's position.
        const QRect row = tree->visualItemRect(found[0]).translated(tree->viewport()->pos());
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right() && x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 180 && c.red() < 80 && c.green() < 80) ++count;
            }
        return count;
    };
    EXPECT_GT(bluePixels(QStringLiteral("Menu.zqm")), 20);
    EXPECT_EQ(bluePixels(QStringLiteral("Menu.exe")), 0);
    main->PageControl1->setCurrentIndex(1);
    list->grab().save(QuellScreenshotDir() + QStringLiteral("/templates_list.png"));

    main->HideRightSideBar();
    EXPECT_FALSE(main->PageControl1->isVisible());
    EXPECT_FALSE(main->BurnCD1->isVisible());
    EXPECT_FALSE(main->AddTemplate1->isVisible());
    ExeDir.clear();
}

TEST_F(RightSidebar, ADraggedNodeCarriesItsItemAndTheSurfaceDropsWithTheTickedOptions) {
    ProjectFileName = folder + QStringLiteral("/Menu.zqm");
    tree->LoadShellTree();
    QTreeWidgetItem* media = tree->findItems(QStringLiteral("Media"), Qt::MatchRecursive).value(0);
    ASSERT_NE(media, nullptr);
    // a folder not yet opened has only its placeholder, which carries nothing
    EXPECT_EQ(std::unique_ptr<QMimeData>(tree->mimeData({media->child(0)})), nullptr);
    const std::unique_ptr<QMimeData> data(tree->mimeData({media}));
    ASSERT_NE(data, nullptr);
    TShellItem item;
    ASSERT_TRUE(DecodeShellItem(data->data(QString::fromLatin1(kShellItemMimeType)), item));
    EXPECT_EQ(item.Path, folder + QStringLiteral("/Media"));
    EXPECT_TRUE(item.IsFolder);
    EXPECT_EQ(tree->supportedDropActions(), Qt::CopyAction);  // a drop never takes the node away

    // the menu's options at start, then as they are ticked
    const auto options = [&] {
        const TEditForm::TDropOptions& o = main->EditForm().DropOptions;
        // Writes the three drop options as digits in the order file name, large icon, small icon,
        // so 110 means file name and large icon are on.
        return QString::number(o.WithFileName) + QString::number(o.LargeIcon) + QString::number(o.SmallIcon);
    };
    EXPECT_EQ(options(), QStringLiteral("110"));
    // Choosing small icon turns large icon off, and triggering file name toggles it off, giving
    // 001; choosing no icon then clears both icon options.
    tree->DragDropWithSmallIcon1->trigger();
    tree->DragDropWithFileName1->trigger();
    EXPECT_EQ(options(), QStringLiteral("001"));
    tree->DragDropWithoutIcon1->trigger();
    EXPECT_EQ(options(), QStringLiteral("000"));
}
