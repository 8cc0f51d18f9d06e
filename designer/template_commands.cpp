/*
 * Implements the template menu commands on the main form. Each handler gets the selected file from
 * the templates list found through TemplatesList(main_), asks a yes/no question, then writes,
 * removes, reads or previews a template, and lists the templates again or refreshes the edited
 * page. Writing renders the edited page into a thumbnail through templateIcon. The project's
 * application type, script type and detail are passed to every template read and write.
 * InstallTemplateCommands creates the object and connects the five actions to it.
 */
#include "designer/template_commands.h"

#include "designer/build_run.h"
#include "designer/designer_images.h"
#include "designer/edit_form.h"
#include "designer/form_templates.h"
#include "designer/main_form.h"
#include "controls/object_control.h"
#include "controls/panel_control.h"
#include "designer/right_sidebar.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "platform/dialogs.h"
#include "player/page_window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QTreeWidget>

namespace {
bool ask(const QString& caption, const QString& text, TMsgDlgType icon) {
    // True only when the user answers Yes.
    return MessageDlg(caption, text, icon, mbYesNo, mrYes) == mrYes;
}
} // namespace

// The main form is the Qt parent, so the commands object is deleted together with it.
TTemplateCommands::TTemplateCommands(TMainForm& main) : QObject(&main), main_(main) {}

QString TTemplateCommands::selected() const {
    TTemplatesList* list = TemplatesList(main_);
    // Empty when there is no templates list, which makes the commands that use it do nothing.
    return list ? list->SelectedTemplate() : QString();
}

QString TTemplateCommands::selectedUserTemplate() const {
    TTemplatesList* list = TemplatesList(main_);
    const QString file = selected();
    // Empty for a template that comes with the program or when the user folder is not an existing
    // directory, so Replace and Delete then do nothing.
    return list && list->IsUserTemplate(file) && QFileInfo(list->UserFolder()).isDir() ? file : QString();
}

QImage TTemplateCommands::templateIcon() {
    TZentrixForm& page = main_.ZentrixForm();
    QWidget* client = page.centralWidget() ? page.centralWidget() : &page;
    // With no central widget the whole page is pictured; expandedTo keeps the image at least 1 x 1
    // for a zero-sized widget.
    QImage picture(client->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    // the page is pictured without the design grid
    auto* root = dynamic_cast<TZxPanel*>(ObjectControlOf(*page.PanelObject));
    // The grid setting is saved before rendering and restored afterwards, so the page keeps its
    // own setting.
    const bool grid = root && root->PanelBack().PaintGrid();
    if (root) root->PanelBack().SetPaintGrid(false);
    {
        // The TPageFormPainting object lives only for the render.
        TPageFormPainting painting(page);
        client->render(&picture);
    }
    if (root) root->PanelBack().SetPaintGrid(grid);
    // A 16 x 16 badge is taken from the main form's image list and passed to CreateTemplateIcon
    // together with the page picture.
    const QImage badge = main_.ImageList2.Icon(ProjectImageIndex(false)).pixmap(16, 16).toImage();
    return CreateTemplateIcon(picture, badge);
}

void TTemplateCommands::writeTemplate(const QString& fileName) {
    WriteFormTemplate(fileName, &main_.ZentrixForm(), templateIcon(), Project.ApplicationType == atWebStandAlone,
                      Project.AppScriptType, Project.ApplicationTypeDetail);
    // The list is shown again so that the new or replaced template appears in it.
    if (TTemplatesList* list = TemplatesList(main_)) list->ShowPages();
}

void TTemplateCommands::AddTemplate1Click() {
    TTemplatesList* list = TemplatesList(main_);
    const QString folder = list ? list->UserFolder() : QString();
    // the user's folder is made on the first template
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    if (!ask(QStringLiteral("Confirm"), QStringLiteral("Add current form as a template, continue?"), mtConfirmation)) return;
    writeTemplate(NextTemplateFileName(folder));
}

void TTemplateCommands::ReplaceTemplate1Click() {
    const QString file = selectedUserTemplate();
    if (file.isEmpty()) return;
    if (!ask(QStringLiteral("Warning"), QStringLiteral("Replace selected template with current form, continue?"), mtWarning))
        return;
    writeTemplate(file);
}

void TTemplateCommands::DeleteTemplate1Click() {
    const QString file = selectedUserTemplate();
    if (file.isEmpty()) return;
    if (!ask(QStringLiteral("Warning"), QStringLiteral("Delete selected template, continue?"), mtWarning)) return;
    // A failed removal is reported, but the list is shown again anyway.
    if (!QFile::remove(file))
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Can not delete the selected template!"), mtError, mbOK);
    if (TTemplatesList* list = TemplatesList(main_)) list->ShowPages();
}

void TTemplateCommands::LoadTemplate1Click() {
    const QString file = selected();
    QTreeWidgetItem* node = main_.TreeView1->currentItem();
    // The tree selection must be at least at level 1 for a page to be found above it.
    if (file.isEmpty() || TMainForm::NodeLevel(node) < 1) return;
    if (!ask(QStringLiteral("Confirm"), QStringLiteral("Load from template, continue?"), mtConfirmation)) return;
    while (TMainForm::NodeLevel(node) > 1) node = node->parent();
    main_.TreeView1->setCurrentItem(node);  // the page of the selection is loaded
    TFormData* page = main_.EditedPage();
    // When selecting the node did not make its page the edited page, nothing is read, so the page
    // stays untouched.
    if (!page || TMainForm::NodePage(node) != page) return;
    TZentrixForm& form = main_.ZentrixForm();
    if (!ReadFormTemplate(file, &form, Project.ApplicationType == atWebStandAlone, false, Project.ApplicationTypeDetail,
                          Project.AppScriptType)) {
        // the page is as it was, in new records: the nodes and the surface follow them
        form.PanelObject->TreeNode = node;
        main_.ShowZxObjectSubTreeNode(node, *form.PanelObject);
        main_.EditForm().UpdateForm();
        main_.ShowProperties();
        return;
    }
    // When the form cannot be stored into the page, the load ends here, without refreshing and
    // without marking the project changed.
    if (!form.StoreFormData(page)) return;
    // the page's object nodes, the surface and the property grid follow
    form.PanelObject->TreeNode = node;
    main_.ShowZxObjectSubTreeNode(node, *form.PanelObject);
    main_.ApplyGridToPage();
    main_.EditForm().UpdateForm();
    main_.RangeForm();
    main_.ShowProperties();
    // The project is marked changed only after both the read and the store have succeeded.
    main_.SetProjectChanged(true);
    main_.UpdateTreeNodeImages();
}

void TTemplateCommands::PreviewTemplate1Click() {
    const QString file = selected();
    if (file.isEmpty()) return;
    // The preview form is separate from the edited page and is released by unique_ptr when the
    // method returns.
    auto form = std::make_unique<TZentrixForm>();
    IsTestRun = true;
    if (ReadFormTemplate(file, form.get(), Project.ApplicationType == atWebStandAlone, true,
                         Project.ApplicationTypeDetail, Project.AppScriptType)) {
        form->SetPageCaption(QStringLiteral("Form Template"));
        form->CloseFree = false;
        form->DoPosition();
        if (RunPreview) RunPreview(*form);
        else RunPageModally(*form);
    }
    // Both flags are reset even when the template could not be read.
    TerminateFlag = false;
    IsTestRun = false;
}

TTemplateCommands* InstallTemplateCommands(TMainForm& main) {
    // Parented to the main form, which owns the object; the returned pointer is not needed to keep
    // it alive.
    auto* commands = new TTemplateCommands(main);
    QObject::connect(main.AddTemplate1, &QAction::triggered, commands, &TTemplateCommands::AddTemplate1Click);
    QObject::connect(main.ReplaceTemplate1, &QAction::triggered, commands, &TTemplateCommands::ReplaceTemplate1Click);
    QObject::connect(main.DeleteTemplate1, &QAction::triggered, commands, &TTemplateCommands::DeleteTemplate1Click);
    QObject::connect(main.LoadTemplate1, &QAction::triggered, commands, &TTemplateCommands::LoadTemplate1Click);
    QObject::connect(main.PreviewTemplate1, &QAction::triggered, commands, &TTemplateCommands::PreviewTemplate1Click);
    return commands;
}
