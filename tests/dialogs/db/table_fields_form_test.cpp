/*
 * Tests the fields dialog of a designer table object, the lists of lookup field types, and the
 * helper that names a closed table's columns. The fixture builds a page whose panel holds two
 * table objects, Table1 and Table2, and gives Table1 one field whose lookup data set is Table2, so
 * lookup checks have a second table to find. EditTableFields runs TDBTableFieldsForm, scripted
 * through Modal(), and its result is checked against whether the stored field list changed.
 * ObjectFieldNames reads column names through the object's named connection, which must be open.
 */
#include "dialogs/db/object_field_names.h"
#include "dialogs/db/table_fields_form.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

namespace {
class TableFieldsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        page.PanelObject = std::make_unique<TZxObject>();
        auto addTable = [&](const char* name) {
            // The raw pointer stays valid after the move because the vector holds unique_ptrs, so
            // growth moves the pointers and not the objects.
            auto o = std::make_unique<TZxObject>();
            o->ObjectName = QString::fromLatin1(name);
            o->ObjectType = otDBTable;
            o->Properties = std::make_unique<TZxDBTableBlock>();
            TZxObject* raw = o.get();
            page.PanelObject->Objects.push_back(std::move(o));
            return raw;
        };
        object = addTable("Table1");
        addTable("Table2");
        // The fifth value is read back below as the lookup data set, Table2.
        block()->Fields.push_back({QStringLiteral("Kept"), ftInteger, 0, "a", "Table2", "b", "c"});
    }
    // The cast relies on addTable having given every object a TZxDBTableBlock.
    TZxDBTableBlock* block() { return static_cast<TZxDBTableBlock*>(object->Properties.get()); }
    TPageFormBase page;
    TZxObject* object = nullptr;
};
using Step = std::function<void(TDBTableFieldsForm&)>;
} // namespace

TEST_F(TableFieldsTest, OnlyOKAfterAChangeReplacesTheDefinitions) {
    const struct {
        const char* what;
        Step step;
        bool result;
    } cases[] = {
        {"OK without change", [](TDBTableFieldsForm& f) { f.OKButton->click(); }, false},
        {"Cancel after changes",
         [](TDBTableFieldsForm& f) {
             f.List->setCurrentRow(0);
             f.FieldNameBox->setEditText(QStringLiteral("Renamed"));
             f.AddClick();
             // A rename and an added field are both dropped by Cancel.
             f.CancelButton->click();
         },
         false},
        {"OK after a change",
         [](TDBTableFieldsForm& f) {
             f.AddClick();
             // A new field is named LookupField1 and gets a wide string type of size 20.
             EXPECT_EQ(f.List->item(1)->text(), QStringLiteral("LookupField1"));
             EXPECT_EQ(f.DataTypeBox->currentText(), GetFieldTypeName(ftWideString));
             EXPECT_EQ(f.FieldSizeEdit->value(), 20);
             f.OKButton->click();
         },
         true},
    };
    // The cases run in order on the same block, so the third starts from the field list the first
    // two left unchanged.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<TTableField> before = block()->Fields;
        Modal().ThenOn<TDBTableFieldsForm>(k.step);
        EXPECT_EQ(EditTableFields(object, page), k.result);
        // A false result must leave the stored fields exactly as they were.
        if (!k.result) { EXPECT_EQ(block()->Fields, before); }
    }
    // Only the third case changed anything: the Kept field plus the one it added.
    ASSERT_EQ(block()->Fields.size(), 2u);
    EXPECT_EQ(block()->Fields[1].FieldName, QStringLiteral("LookupField1"));
    EXPECT_EQ(block()->Fields[1].FieldType, ftWideString);
    EXPECT_EQ(block()->Fields[1].FieldSize, 20);
}

TEST_F(TableFieldsTest, TypesListsAndLookupMessages) {
    const QStringList names = LookupFieldTypeNames();
    // The list holds 51 names, and some of them repeat.
    ASSERT_EQ(names.size(), 51);
    EXPECT_EQ(names.first(), GetFieldTypeName(ftString));
    for (int i = 0; i < names.size(); ++i)  // a repeated name stores its first ordinal
        EXPECT_EQ(GetFieldTypeName(LookupFieldTypeOf(names[i])), names[i]);

    TDBTableFieldsForm form(block()->Fields, *object, page);
    // The property area stays disabled until a field row is selected.
    EXPECT_FALSE(form.Properties->isEnabled());
    // Both table objects on the page are offered as lookup data sets.
    EXPECT_EQ(form.LookupDataSetBox->count(), 2);
    form.List->setCurrentRow(0);
    EXPECT_TRUE(form.Properties->isEnabled());
    EXPECT_EQ(form.LookupDataSetBox->currentText(), QStringLiteral("Table2"));
    form.LookupListsDropDown();  // Table2 is closed: no names, no message
    EXPECT_EQ(form.LookupKeyFieldsBox->count(), 0);
    // The stored key field name still shows as edit text though the list has no items.
    EXPECT_EQ(form.LookupKeyFieldsBox->currentText(), QStringLiteral("b"));
    // A name made only of blanks counts as missing.
    form.LookupDataSetBox->setEditText(QStringLiteral("  "));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Lookup DataSet property is missing."));
    form.LookupListsDropDown();
    form.LookupDataSetBox->setEditText(QStringLiteral(" Nowhere "));
    // The name is trimmed for the search, as the message shows.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("DataSet \"Nowhere\" can not be found."));
    form.LookupListsDropDown();
    EXPECT_EQ(form.Fields[0].LookupDataSet, QStringLiteral(" Nowhere "));  // stored as typed

    // The index is looked up by name because the box is not in ordinal order.
    form.DataTypeBox->activated(form.DataTypeBox->findText(GetFieldTypeName(ftFloat)));
    EXPECT_EQ(form.Fields[0].FieldType, ftFloat);
    // Clearing asks first; mrYes lets it remove every field.
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the fields?"), mrYes);
    form.ClearClick();
    EXPECT_TRUE(form.Fields.empty());
    EXPECT_FALSE(form.Properties->isEnabled());

    // a stored type outside the list selects nothing and is kept
    std::vector<TTableField> odd{{QStringLiteral("Odd"), TFieldType(0), 5, {}, {}, {}, {}}};
    TDBTableFieldsForm oddForm(odd, *object, page);
    oddForm.List->setCurrentRow(0);
    EXPECT_EQ(oddForm.DataTypeBox->currentIndex(), -1);
    EXPECT_EQ(oddForm.Fields[0].FieldType, TFieldType(0));
}

// A closed table offers the columns of its table wherever its fields are
// listed, once its connection is open; nothing while it is closed, and no box.
TEST_F(TableFieldsTest, ClosedDataSetsListTheirFieldNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("shop.db"));
    MakeSqliteFile(file, {"CREATE TABLE items (code TEXT, price REAL)"});
    // A fresh general form receives the connection added here and the shared one is restored at
    // the end, so the connection does not outlive the test.
    auto savedForm = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
    TZxDBConnection& shop = AddSqliteConnection(QStringLiteral("Shop"), file);
    block()->DatabaseName = QStringLiteral("Shop");
    block()->Table.TableName = QStringLiteral("items");
    // The connection is not open yet, so no names are listed.
    EXPECT_TRUE(ObjectFieldNames(object, &page).isEmpty());
    ASSERT_TRUE(shop.DoOpen(0));
    // Columns come back in table order.
    EXPECT_EQ(ObjectFieldNames(object, &page), (QStringList{"code", "price"}));
    Modal().ThenOn<TDBTableFieldsForm>([](TDBTableFieldsForm& f) {
        // The key field box is filled from the same names.
        EXPECT_EQ(f.KeyFieldsBox->count(), 2);
        EXPECT_EQ(f.KeyFieldsBox->itemText(1), "price");
        f.CancelButton->click();
    });
    EXPECT_FALSE(EditTableFields(object, page));
    EXPECT_FALSE(block()->Table.Active());  // listed without opening it
    // The connection is closed before the saved general form is put back.
    shop.DoClose();
    GeneralForm = std::move(savedForm);
}
