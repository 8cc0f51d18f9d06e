// One page with an object of every kind, each with every stored field away
// from its default: the player loads and shows it, the designer opens it on
// its surface, every property dialog of every object opens and closes with
// OK, and the page saved again reads back the same. No box may appear.

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_editor_service.h"
#include "dialogs/chart/chart_pen_form.h"
#include "dialogs/db/db_property_dialogs.h"
#include "dialogs/db/select_fields_form.h"
#include "dialogs/dialog_editor_service.h"
#include "editors/chart_editors.h"
#include "model/action_records.h"
#include "model/kinds/database.h"
#include "model/object_records.h"
#include "model/project_file.h"
#include "model/services.h"
#include "property_grid/pages/report_dialogs.h"
#include "tests/model/block_visitors.h"
#include "tests/property_grid/kind_page_fixture.h"
#include "tests/support/page_objects.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
// Where each kind goes: its parent's name ("" for the page). Containers come
// before what they hold.
struct TKindPlace {
    TObjectType kind;
    const char* parent;
};
const TKindPlace kPlaces[] = {
    {otDBTable, ""},           {otDBQuery, ""},
    {otPanel, ""},             {otTabNotebook, ""},         {otTabSheet, "TabNotebook"},
    {otGroupBox, ""},          {otScrollBox, ""},           {otSplitter, "TabSheet"},
    {otReport, ""},            {otRepBand, "Report"},       {otRepSubDetailBand, "Report"},
    {otRepLabel, "RepBand"},   {otRepDBText, "RepBand"},    {otRepSysData, "RepBand"},
    {otRepShape, "RepBand"},   {otRepExpr, "RepBand"},      {otRepMemo, "RepBand"},
    {otRepDBRichText, "RepBand"}, {otRepRichText, "RepBand"}, {otRepDBImage, "RepSubDetailBand"},
    {otRepImage, "RepSubDetailBand"}, {otRepContainer, "RepSubDetailBand"},
    {otStandardButton, "Panel"}, {otImageButton, "GroupBox"}, {otImage, "ScrollBox"},
    {otSimpleText, ""},        {otMemo, ""},                {otRichText, ""},
    {otBevel, ""},             {otDBNavigator, ""},         {otDBGrid, ""},
    {otDBText, ""},            {otDBEdit, ""},              {otDBMemo, ""},
    {otDBCheckBox, ""},        {otDBListBox, ""},           {otDBComboBox, ""},
    {otDBRadioGroup, ""},      {otDBLookupListBox, ""},     {otDBLookupComboBox, ""},
    {otDBRichText, ""},        {otDBImage, ""},             {otDBChart, ""},
    {otEdit, ""},              {otCheckBox, ""},            {otRadioButton, ""},
    {otListBox, ""},           {otComboBox, ""},            {otMaskEdit, ""},
    {otSpinEdit, ""},          {otDateTimePicker, ""},      {otColorBox, ""},
    {otTrackBar, ""},          {otProgressBar, ""},         {otTreeView, ""},
    {otListView, ""},          {otWebBrowser, ""},          {otMediaPlayer, ""},
    {otImageList, ""},         {otTimer, ""},               {otScrollBar, ""},
    {otMonthCalendar, ""},     {otLabel, ""},               {otText, ""},
    {otFadeButton, ""},        {otShape, ""},               {otBalloon, ""},
    {otNote, ""},              {otFlashPlayer, ""},         {otPDFReader, ""},
    {otSlideShow, ""},         {otVariableList, ""},
};

// The table "Customers" of the test's database: the data-aware kinds show it.
const char* const kShopSql[] = {
    "CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name TEXT, City TEXT, Paid BOOLEAN, Photo BLOB)",
    "INSERT INTO Customers VALUES (1, 'Ann', 'Oslo', 1, NULL)",
    "INSERT INTO Customers VALUES (2, 'Bob', 'Rome', 0, NULL)",
};

// A mutator whose fonts stay in the sizes pages use (9 to 32 points): a
// font of hundreds of points makes a control that sizes itself to its text
// as large as a few screens.
template <typename Mutator> class TModestFonts : public Mutator {
public:
    void Font(TFont& v, int since = 0) {
        Mutator::Font(v, since);
        v.Size = 9 + v.Size % 24;
    }
};

// A changed block made fit for the page: each field stays away from its
// default, but as a control would keep it on load, and names what is there.
template <typename B> void fitForThePage(B& b) {
    // a text in the case its box forces, a mask that reads and a text it
    // takes, an item that is there, the spin edit's text that is its value
    if constexpr (requires { b.CharCase; b.Text; }) {
        if (b.CharCase == ecUpperCase) b.Text = b.Text.toUpper();
        if (b.CharCase == ecLowerCase) b.Text = b.Text.toLower();
    }
    if constexpr (requires { b.EditMask; }) {
        b.EditMask = QStringLiteral("000-000;1;_");
        b.Text = QStringLiteral("123-456");
    }
    if constexpr (requires { b.ItemIndex; b.Items; }) b.ItemIndex = 1;
    // the web browser names no page: its engine, tried by the media tests,
    // would start in the player here and keep objects of its own past the
    // program's end when the machine is busy
    if constexpr (requires { b.URL; }) b.URL.clear();
    if constexpr (requires { b.Value; b.MinValue; b.Text; }) b.Text = QString::number(b.Value);
    // list columns with a minimum width above the maximum, and a maximum
    // below the header's smallest section (last, where the header stretches
    // the column over the rest, in a font that leaves it room)
    if constexpr (requires { b.Columns; b.ViewStyle; }) {
        b.Font.Size = 10;
        TListColumn crossed, narrow;
        crossed.MinWidth = 80;
        crossed.MaxWidth = 20;
        narrow.MaxWidth = 5;
        b.Columns.insert(b.Columns.end(), {crossed, narrow});
    }
    // the items' image indexes index the page's image list
    if constexpr (requires { b.ImageListName; }) b.ImageListName = QStringLiteral("ImageList");
    // the data-aware kinds show the page's table and its fields
    if constexpr (requires { b.DataSetName; }) b.DataSetName = QStringLiteral("DBTable");
    if constexpr (requires { b.DataField; }) b.DataField = QStringLiteral("Name");
    if constexpr (requires { b.ListDataSetName; }) {
        b.ListDataSetName = QStringLiteral("DBQuery");
        b.KeyField = QStringLiteral("Id");
        b.ListField = QStringLiteral("Name");
    }
}

// A table or query of the project's connection "Shop" with every stored
// setting given.
void fillDataSet(TZxDataSetBlock& b) {
    b.DatabaseName = QStringLiteral("Shop");
    b.Active = true;
    // the five events keep their names
    for (TZxActions& event : b.CustomEvents.ActionsGroup) event.Actions = RichActions().Actions;
    b.FieldFormats = {TFieldFormat{QStringLiteral("Id"), QStringLiteral("0.00")}};
    TTableCalField cal;
    cal.FieldName = QStringLiteral("Twice");
    cal.FieldType = ftInteger;
    cal.PlusFields = {TCalFieldParam{QStringLiteral("2"), QStringLiteral("Id"), QString()}};
    b.CalFields = {cal};
    TTableField lookup;
    lookup.FieldName = QStringLiteral("CityName");
    lookup.FieldType = ftWideString;
    lookup.FieldSize = 20;
    lookup.KeyFields = QStringLiteral("Id");
    lookup.LookupDataSet = QStringLiteral("DBQuery");
    lookup.LookupKeyFields = QStringLiteral("Id");
    lookup.LookupResultField = QStringLiteral("City");
    b.Fields = {lookup};
}

template <typename Mutator> std::unique_ptr<TKindBlock> changedBlock(TObjectType kind, Mutator& mutate) {
    auto block = CreateKindBlock(kind);
    if (auto* table = dynamic_cast<TZxDBTableBlock*>(block.get())) {
        fillDataSet(*table);
        table->Table.TableName = QStringLiteral("Customers");
        table->Table.IndexFieldNames = QStringLiteral("Name");
        table->Table.SetFilter(QStringLiteral("Id > 0"));
        table->Table.SetFiltered(true);
        table->Table.LockType = ltReadOnly;
        return block;
    }
    if (auto* query = dynamic_cast<TZxDBQueryBlock*>(block.get())) {
        fillDataSet(*query);
        query->Fields.clear();  // its lookups would look at itself
        query->SQL = QStringLiteral("SELECT * FROM Customers WHERE Id > Lowest");
        query->Params = {TSQLParam{QStringLiteral("Lowest"), QStringLiteral("SpinEdit"), QString()}};
        query->Query.LockType = ltBatchOptimistic;
        return block;
    }
    const bool listed = VisitKindBlock(*block, [&](auto& b) {
        b.Fields(mutate);
        fitForThePage(b);
    });
    EXPECT_TRUE(listed) << ObjectTypeName(kind).toStdString();
    return block;
}

// The page: an object of each kind, named after it, with its record's own
// fields changed too (each object takes one setting of align, enabled and
// visible in turn, so the page still shows most of them).
template <typename Mutator> QByteArray allKindsPage() {
    TPageFormBase page;
    page.InitForm(QStringLiteral("AllKinds"));
    page.Width = 900;
    page.Height = 700;
    page.PanelObject->Width = page.Width;
    page.PanelObject->Height = page.Height;
    Mutator mutate;
    int i = 0;
    for (const TKindPlace& p : kPlaces) {
        const QString name = ObjectTypeName(p.kind);
        TZxObject* parent = page.PanelObject.get();
        if (*p.parent) parent = page.GetZxObjectFromName(QString::fromLatin1(p.parent));
        EXPECT_NE(parent, nullptr) << p.parent;
        TZxObject& o = AddObject(*parent, name, p.kind, changedBlock(p.kind, mutate));
        o.Left = 8 + (i % 6) * 148;
        o.Top = 8 + (i / 6) * 56;
        o.Width = 140;
        o.Height = 48;
        o.Align = i % 9 == 4 && p.kind != otTabSheet ? alBottom : alNone;
        o.Enable = i % 2 == 0;
        o.Visible = i % 7 != 3;
        o.Locked = true;
        o.MoveHandle = true;
        o.Cursor = -(i % 20);
        o.Hint = name + QStringLiteral(" hint \u00e9");
        o.OnClickActions = RichActions();
        o.OnDblClickActions = RichActions();
        o.OnEnterActions = RichActions();
        o.OnLeaveActions = RichActions();
        o.OnMouseDownActions = RichActions();
        o.OnMouseUpActions = RichActions();
        // one item with click actions, one without
        o.PopupMenu = std::make_unique<TMenuItem>();
        TMenuItem& item = o.PopupMenu->Add();
        item.Caption = name + QStringLiteral(" item");
        TZxActions actions = RichActions();
        EXPECT_TRUE(ActionsToString(QStringLiteral("Clicked"), &actions, item.Hint));
        o.PopupMenu->Add().Caption = name + QStringLiteral(" other");
        // a kind that keeps a hint and a cursor of its own shows the record's
        VisitKindBlock(*o.Properties, [&](auto& b) {
            if constexpr (requires { b.Hint; b.Cursor; }) {
                b.Hint = o.Hint;
                b.Cursor = o.Cursor;
            }
        });
        ++i;
    }
    EXPECT_EQ(i, 72);
    // the table is stored open, so each player of the page opens it
    auto& table = static_cast<TZxDBTableBlock&>(*page.GetZxObjectFromName(QStringLiteral("DBTable"))->Properties);
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The database connection \"Shop\" is not connected. Open it?"), mrYes);
    table.DoActive(true, 1);
    EXPECT_TRUE(table.DataSet().Active());
    TMemoryStream s;
    EXPECT_TRUE(page.SaveToStream(s));
    return s.Bytes();
}

// Every modal window is closed with its OK button, as a user would (Close
// where a window edits live and has none); a list that OK needs a choice
// from gets its first line chosen. The captions of the windows are kept.
class TOkRunner final : public IModalRunner {
public:
    int Run(QDialog& dialog) override {
        const std::string title = dialog.windowTitle().toStdString();
        shown << dialog.windowTitle();
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        QAbstractButton* ok = button(dialog, QStringLiteral("OK"));
        if (!ok) ok = button(dialog, QStringLiteral("Close"));
        EXPECT_NE(ok, nullptr) << "no OK button: " << title;
        if (!ok) return QDialog::Rejected;
        ok->click();
        if (dialog.isVisible())
            if (auto* list = dialog.findChild<QListWidget*>(); list && list->count() > 0) {
                list->setCurrentRow(0);
                ok->click();
            }
        EXPECT_FALSE(dialog.isVisible()) << "OK did not close " << title;
        dialog.hide();
        return dialog.result();
    }
    QStringList shown;

private:
    static QAbstractButton* button(QDialog& dialog, const QString& text) {
        for (auto* b : dialog.findChildren<QPushButton*>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) return b;
        return nullptr;
    }
};

// The property dialogs, without the action editors and the pickers: those
// answer as cancelled, without a window.
class TPropertyDialogsOnly final : public TDialogEditorService {
public:
    bool EditActions(TZxActions&, TVariable*, bool, int, int, const QString&, bool) override { return false; }
    bool EditMethodVariables(const QString&, TPageFormBase*, TZxAction&, bool, TVariable*) override { return false; }
    bool EditIfCondition(TZxAction&, bool, bool) override { return false; }
    bool EditVariables(TPageFormBase*, TVariable*) override { return false; }
    bool EditCustomMethods(bool, TZxActionsGroup&) override { return false; }
    bool SelectValue(QString&) override { return false; }
    int SelectObject(const QStringList&, int) override { return -1; }
    bool SelectColor(TColor&) override { return false; }
    bool GetFont(TFont&) override { return false; }
    bool SelectDate(double&) override { return false; }
    bool SelectDateTime(bool, double&) override { return false; }
};

// The names of the objects whose stored records differ between two page
// blocks (the innermost object where one holds another), or "the page" when
// only the page's own part does. The bounds are not compared: aligned
// objects, the icons of the kinds without a face and the one-line boxes,
// whose height follows their font, are placed anew on load.
QStringList differences(const QByteArray& a, const QByteArray& b) {
    if (a == b) return {};
    TPageFormBase pa, pb;
    TMemoryStream sa(a), sb(b);
    if (!pa.LoadFromStream(sa, false) || !pb.LoadFromStream(sb, false)) return {QStringLiteral("unreadable")};
    QStringList names;
    const auto bytes = [](TZxObject& o) {
        TMemoryStream w;
        WriteZxObject(w, o, false);
        return w.Bytes();
    };
    std::function<void(TZxObject&, TZxObject&)> walk = [&](TZxObject& x, TZxObject& y) {
        if (x.Objects.size() != y.Objects.size()) {
            names << x.ObjectName + QStringLiteral(" children");
            return;
        }
        for (size_t i = 0; i < x.Objects.size(); ++i) {
            TZxObject& ox = *x.Objects[i];
            const TZxObject& oy = *y.Objects[i];
            ox.Left = oy.Left;
            ox.Top = oy.Top;
            ox.Width = oy.Width;
            ox.Height = oy.Height;
        }
        for (size_t i = 0; i < x.Objects.size(); ++i) {
            TZxObject& ox = *x.Objects[i];
            TZxObject& oy = *y.Objects[i];
            const int before = int(names.size());
            walk(ox, oy);
            if (int(names.size()) > before) continue;
            const QByteArray ba = bytes(ox), bb = bytes(oy);
            if (ba == bb) continue;
            names << ox.ObjectName;
        }
    };
    walk(*pa.PanelObject, *pb.PanelObject);
    if (names.isEmpty() && PageBlob(pa) != PageBlob(pb)) names << QStringLiteral("the page");
    return names;
}

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class AllKinds : public KindPageTest {
protected:
    void SetUp() override {
        KindPageTest::SetUp();
        SetEditorService(std::make_unique<TPropertyDialogsOnly>());
        InstallChartDialogs();
        InstallDBDialogs([this] { return main->ZentrixForm().PanelObject.get(); });
        SetReportPageDialogs({&SelectFields, &EditChartPen, &EditChartBrush});
        auto runner = std::make_unique<TOkRunner>();
        runner_ = runner.get();
        previousRunner_ = SetModalRunner(std::move(runner));
    }
    void TearDown() override {
        SetModalRunner(std::move(previousRunner_));
        SetReportPageDialogs({});
        SetPropertyDialogs(nullptr);
        SetChartEditors(nullptr);
        KindPageTest::TearDown();
    }
    // A new project with the connection "Shop" to the test's database.
    void NewShopProject() {
        NewKind(false, apstScript);
        AddShopFile(QStringLiteral("shop.db"), {kShopSql[0], kShopSql[1], kShopSql[2]});
    }
    // The project saved with page as its page.
    QString SaveProject(const QByteArray& page) {
        Project.Forms[0]->FormInfoData = page;
        const QString file = Path(QStringLiteral("allkinds.zqm"));
        EXPECT_TRUE(WriteProjectFile(file, QString()));
        return file;
    }
    // The player loads and shows the page; the designer opens it on its
    // surface; every dialog of every object's rows opens and closes with OK;
    // the rows that add objects add them; each time the page is stored again
    // it reads back the same. With unchanged, the page stored after opening
    // and after the dialogs is the page saved.
    void LoadShowAndEdit(const QByteArray& page, bool unchanged) {
        const QString file = SaveProject(page);
        {
            IsDesigner = false;
            ProjectFileName = file;
            ASSERT_TRUE(ReadProjectFile(file));
            TZentrixForm player;
            ASSERT_TRUE(player.LoadPage(0));
            player.show();
            settle();
            EXPECT_FALSE(player.grab().isNull());
            player.close();
            settle();
            IsDesigner = true;
        }

        main->OpenProject(file);
        SelectPage();
        settle();
        TZentrixForm& edited = main->ZentrixForm();
        EXPECT_FALSE(main->EditForm().grab().isNull());
        const QByteArray opened = PageBlob(edited);
        ExpectReadsBackTheSame(opened);
        if (unchanged) {
            EXPECT_EQ(differences(opened, page), QStringList());
        }

        std::vector<TZxObject*> objects;
        collect(*edited.PanelObject, objects);
        ASSERT_EQ(objects.size(), 72u);
        PressRows(objects, false);
        EXPECT_GE(runner_->shown.size(), 100) << runner_->shown.join(QStringLiteral(", ")).toStdString();
        const QByteArray afterDialogs = PageBlob(edited);
        ExpectReadsBackTheSame(afterDialogs);
        EXPECT_EQ(differences(afterDialogs, opened), QStringList());

        PressRows(objects, true);
        const QByteArray afterCommands = PageBlob(edited);
        EXPECT_NE(afterCommands, afterDialogs);
        ExpectReadsBackTheSame(afterCommands);
    }
    // Presses every button row of the objects: the rows that add objects,
    // or the others.
    void PressRows(const std::vector<TZxObject*>& objects, bool commandRows) {
        static const QStringList commands = {QStringLiteral("AddTabSheet"), QStringLiteral("AddColumns"),
                                             QStringLiteral("AddDetailColumns")};
        for (TZxObject* object : objects) {
            SCOPED_TRACE(object->ObjectName.toStdString());
            Select(*object);
            for (int n = 1; n <= Rows().RowCount(); ++n) {
                const TPropertyRow& row = Rows().Row(n);
                if (row.EditStyle != TEditStyle::Ellipsis || !row.Enabled) continue;
                if (commands.contains(row.Key) != commandRows) continue;
                SCOPED_TRACE(row.Key.toStdString());
                // the rows that browse for a file or folder are cancelled
                if (row.Key == QStringLiteral("FileName") || row.Key == QStringLiteral("URL, Folder or File"))
                    TestDialogs().ExpectOpenFileCancel();
                if (row.Key == QStringLiteral("Folder")) TestDialogs().ExpectFolderCancel();
                // the report's wizard looks for bands the page does not have
                if (object->ObjectType == otReport && row.Key == QStringLiteral("AddDetailColumns"))
                    TestDialogs().Expect(QStringLiteral("Information"),
                                         QStringLiteral("The ColumnHeader band and Detail band are missing."));
                Rows().Press(n);
                settle();
            }
        }
    }
    static void ExpectReadsBackTheSame(const QByteArray& blob) {
        TPageFormBase reread;
        TMemoryStream s(blob);
        ASSERT_TRUE(reread.LoadFromStream(s, false));
        EXPECT_EQ(PageBlob(reread), blob);
    }
    // The objects below parent, depth first.
    static void collect(TZxObject& parent, std::vector<TZxObject*>& out) {
        for (auto& o : parent.Objects) {
            out.push_back(o.get());
            collect(*o, out);
        }
    }
    TOkRunner* runner_ = nullptr;
    std::unique_ptr<IModalRunner> previousRunner_;
};
} // namespace

TEST_F(AllKinds, EveryFieldChangedLoadsShowsAndEditsAsStored) {
    NewShopProject();
    LoadShowAndEdit(allKindsPage<TModestFonts<TFieldMutator>>(), true);
}

TEST_F(AllKinds, EveryNumberAtAnEndOfItsRangeLoadsShowsAndEdits) {
    NewShopProject();
    LoadShowAndEdit(allKindsPage<TModestFonts<TEdgeFieldMutator>>(), false);
}

// Every kind's control is made here, the media ones too: the sound server's
// and the device manager's clients, the font cache and the PDF view's kinetic
// scroller keep some objects until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\nleak:libudev.so\nleak:libfontconfig.so\nleak:QScroller::grabGesture\nleak:libQt6Pdf.so\n";
}
