#pragma once
// The designer's main window with the property inspector installed, a
// recording editor service in place of the editors and pickers, and helpers
// that select the project, the edited page or an object in the tree.

#include "designer/edit_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "controls/object_control.h"
#include "model/kinds/panel.h"
#include "model/kinds/view_items.h"
#include "platform/graphics.h"
#include "player/object_naming.h"
#include "player/page_window.h"
#include "tests/designer/designer_fixture.h"

#include <QtWidgets/QStatusBar>
#include <functional>
#include <optional>

// Records which editor was opened on what and answers from its settings.
class TRecordingEditors final : public TDefaultEditorService {
public:
    bool EditActions(TZxActions& list, TVariable*, bool projectAction, int, int, const QString& caption,
                     bool) override {
        opened << QStringLiteral("%1 %2").arg(caption, projectAction ? QStringLiteral("project") : QStringLiteral("page"));
        if (!addAction) return false;
        list.Actions.emplace_back();
        return true;
    }
    bool SelectColor(TColor& c) override {
        opened << QStringLiteral("colour");
        if (!color) return false;
        c = *color;
        return true;
    }
    bool GetFont(TFont& f) override {
        opened << QStringLiteral("font");
        if (!font) return false;
        f = *font;
        return true;
    }
    // The menu editor: adds menuItems items to the menu, or empties it when
    // clearMenu is set; reports a change when it did either.
    bool EditMenu(TMenuItem& menu) override {
        opened << QStringLiteral("menu");
        if (clearMenu) {
            menu.Clear();
            return true;
        }
        for (int i = 0; i < menuItems; ++i) menu.Add().Caption = QStringLiteral("Item%1").arg(i + 1);
        return menuItems > 0;
    }
    // The status-bar editor: replaces the panels by statusPanels when given.
    bool EditStatusBar(std::vector<TStatusPanel>& panels) override {
        opened << QStringLiteral("status bar");
        if (!statusPanels) return false;
        panels = *statusPanels;
        return true;
    }
    // The mask editor: replaces the mask by mask when given.
    bool EditMask(QString& m) override {
        opened << QStringLiteral("mask");
        if (!mask) return false;
        m = *mask;
        return true;
    }
    // The rich text editor: always cancelled.
    bool EditRichText(QTextEdit*) override {
        opened << QStringLiteral("rich text");
        return false;
    }
    // The items editor: viewItems works on the object and says whether it changed it.
    bool EditViewItems(TZxObject* object, int, int) override {
        opened << QStringLiteral("view items");
        return viewItems && viewItems(*object);
    }
    // The column editor: replaces the columns by columns when given.
    bool EditListViewColumn(std::vector<TListColumn>& c) override {
        opened << QStringLiteral("columns");
        if (!columns) return false;
        c = *columns;
        return true;
    }
    std::function<bool(TZxObject&)> viewItems;
    std::optional<std::vector<TListColumn>> columns;
    std::optional<QString> mask;
    QStringList opened;
    int menuItems = 0;
    bool clearMenu = false;
    std::optional<std::vector<TStatusPanel>> statusPanels;
    // The text editor: keeps the text it was given in textGiven and replaces
    // it by text when given.
    bool EditText(QString& t) override {
        opened << QStringLiteral("text");
        textGiven = t;
        if (!text) return false;
        t = *text;
        return true;
    }
    bool EditImage(TPicture& p, bool) override {
        opened << QStringLiteral("image");
        if (!picture) return false;
        p = *picture;
        return true;
    }
    bool SelectDateTime(bool dateMode, double& value) override {
        opened << (dateMode ? QStringLiteral("date-time date") : QStringLiteral("date-time time"));
        if (!dateTime) return false;
        value = *dateTime;
        return true;
    }
    bool SelectDate(double& value) override {
        opened << QStringLiteral("date");
        if (!dateTime) return false;
        value = *dateTime;
        return true;
    }
    std::optional<double> dateTime;
    bool addAction = false;
    std::optional<QString> text;
    QString textGiven;
    std::optional<TPicture> picture;
    std::optional<TColor> color;
    std::optional<TFont> font;
};

class InspectorTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        auto editors = std::make_unique<TRecordingEditors>();
        recorder = editors.get();
        SetEditorService(std::move(editors));
        inspector = InstallPropertyInspector(*main);
    }
    void TearDown() override {
        SetEditorService(nullptr);
        DesignerTest::TearDown();
    }
    // A new project of that kind, its tree shown.
    void NewKind(bool web, TAppScriptType syntax) {
        NewProject(true, web, syntax, 0);
        main->ShowTree();
    }
    void SelectProject() { main->TreeView1->setCurrentItem(Root()); }
    void SelectPage() { main->TreeView1->setCurrentItem(main->PageNode(0)); }
    TZxObject& AddObject(TObjectType kind, int x = 16, int y = 16) {
        TZentrixForm& form = main->ZentrixForm();
        TZxObject* object = AddNewZxObject(form.PanelObject.get(), kind, x, y, form);
        main->ShowZxObjectSubTreeNode(main->PageNode(0), *form.PanelObject);
        return *object;
    }
    void Select(TZxObject& object) {
        main->TreeView1->setCurrentItem(static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode)));
    }
    TPropertyModel& Rows() { return inspector->Model(); }
    QStringList Keys() {
        QStringList keys;
        for (int n = 1; n <= Rows().RowCount(); ++n) keys << Rows().Row(n).Key;
        return keys;
    }
    // The numbers of the greyed rows.
    QList<int> Greyed() {
        QList<int> rows;
        for (int n = 1; n <= Rows().RowCount(); ++n)
            if (!Rows().Row(n).Enabled) rows << n;
        return rows;
    }
    int RowOf(const QString& key) {
        const int n = Rows().FindRow(key);
        EXPECT_GT(n, 0) << key.toStdString();
        return n;
    }
    // Types text into the row's cell and leaves it; false when it was refused.
    bool Enter(const QString& key, const QString& text) {
        const int n = RowOf(key);
        Rows().Type(n, text);
        return Rows().Leave(n);
    }
    QString Cell(const QString& key) { return Rows().Row(RowOf(key)).Value; }

    TRecordingEditors* recorder = nullptr;
    TPropertyInspector* inspector = nullptr;
};
