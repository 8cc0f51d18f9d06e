// The data-set commands that the desktop page and the web page share: the
// value each kind of object offers a field at each level, the commands on a
// table object's data set, and the texts display formats give fields.

#include "model/actions.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_set_commands.h"
#include "model/kinds/database.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "tests/model/fixtures.h"
#include "tests/support/page_objects.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The page form as the commands see it: objects found by name, and a check
// box's state brought up to date from its checked flag, as a web page does.
class TStubForm : public IDataSetForm {
public:
    // Root owns every object that Add creates, and name lookups scan only its direct children.
    TStubForm() : Root(NewZxObject()) {}
    // Lookup is a linear scan of Root's children by exact name: the first match wins, and nullptr
    // comes back when nothing matches, as for "Missing" below.
    TZxObject* GetZxObjectFromName(const QString& name) const override {
        for (const auto& o : Root->Objects)
            if (o->ObjectName == name) return o.get();
        return nullptr;
    }
    // Only check boxes are touched: State is derived from Checked, so a test sets Checked alone.
    void SyncObjectState(TZxObject& o) override {
        if (auto* box = dynamic_cast<TZxCheckBoxBlock*>(o.Properties.get())) box->State = box->Checked ? cbChecked : cbUnchecked;
    }
    // The field-text hook does nothing, so only the fields' own texts reach the commands.
    void DBDataSetFieldGetText(TField&, QString&, bool) override {}
    // Add relies on Block::kKind creating a block of type Block, because the static_cast does no
    // check. It returns that block so a test can set its properties in place.
    template <typename Block> Block& Add(const QString& name) {
        return static_cast<Block&>(*AddKindObject(*Root, name, Block::kKind).Properties);
    }
    std::unique_ptr<TZxObject> Root;
};

// Every command in these tests acts on the object named "Table1". p2 and p3 carry a field name and
// an object name, and option becomes OptionBool, which selects a partial-key locate.
TZxAction command(TCommandType c, const QString& p2 = {}, const QString& p3 = {}, bool option = false) {
    TZxAction a;
    a.Command = c;
    a.Param1 = QStringLiteral("Table1");
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionBool = option;
    return a;
}
} // namespace

// An invalid QVariant means no value is offered. Mask, spin and date edits offer one only at
// desktop level, and a label or a missing object offers none at either level.
TEST(DataSetCommands, EachKindOffersItsValueAtEachLevel) {
    TStubForm form;
    form.Add<TZxMemoBlock>("Memo").Lines = QStringLiteral("a\nb");
    form.Add<TZxEditBlock>("Edit").Text = QStringLiteral("e");
    form.Add<TZxMaskEditBlock>("Mask").Text = QStringLiteral("m");
    form.Add<TZxCheckBoxBlock>("Check").Checked = true;
    form.Add<TZxRadioButtonBlock>("Radio").Checked = true;
    auto& values = form.Add<TZxListBoxBlock>("Values");
    values.Items = {"one", "two"};
    // With a Values list, the entry at ItemIndex 1, "2", is offered instead of the item text.
    values.Values = {"1", "2"};
    values.ItemIndex = 1;
    auto& shortValues = form.Add<TZxComboBoxBlock>("ShortValues");
    shortValues.Items = {"one", "two"};
    // Values has one entry, so ItemIndex 1 has no value and the item text "two" is offered.
    shortValues.Values = {"1"};
    shortValues.ItemIndex = 1;
    // With ItemIndex left as created, an empty text is offered at both levels, not "one".
    form.Add<TZxListBoxBlock>("NoSelection").Items = {"one"};
    form.Add<TZxSpinEditBlock>("Spin").Value = 7;
    form.Add<TZxDateTimePickerBlock>("Date").DateTime = 45000.5;
    form.Add<TZxSimpleTextBlock>("Label");
    const QVariant none;  // no value: the command does nothing
    const struct {
        const char* object;
        QVariant desktop;
        QVariant web;
    } cases[] = {
        {"Memo", "a\nb", "a\nb"},
        {"Edit", "e", "e"},
        {"Mask", "m", none},
        {"Check", true, true},
        {"Radio", true, true},
        {"Values", "2", "2"},
        {"ShortValues", "two", "two"},
        {"NoSelection", "", ""},
        {"Spin", 7, none},
        {"Date", 45000.5, none},
        {"Label", none, none},
        {"Missing", none, none},
    };
    for (const auto& c : cases) {
        for (const TPageLevel level : {TPageLevel::Desktop, TPageLevel::Web}) {
            const QVariant& expected = level == TPageLevel::Desktop ? c.desktop : c.web;
            const auto value = ObjectFieldValue(form, form.GetZxObjectFromName(QString::fromLatin1(c.object)), level);
            SCOPED_TRACE(std::string(c.object) + (level == TPageLevel::Desktop ? " desktop" : " web"));
            // Whether a value is present must match the expected QVariant's validity, and the
            // values are compared only when one is present.
            ASSERT_EQ(value.has_value(), expected.isValid());
            if (value) { EXPECT_EQ(*value, expected); }
        }
    }
}

// The fixture swaps the global GeneralForm for a fresh one in each test and restores it
// afterwards, so connections added here do not reach other tests. dir_ holds the database files
// and is removed with the fixture.
class DataSetCommandsOnAFile : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // std::exchange installs the new form and returns the previous one in one step.
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        // The form is put back before ModelTest::TearDown, the reverse of the order in SetUp.
        GeneralForm = std::move(savedForm_);
        ModelTest::TearDown();
    }
    QTemporaryDir dir_;

private:
    std::unique_ptr<TGeneralForm> savedForm_;
};

// Each level works on its own file with the same steps. It opens the table, moves to record 3,
// runs an exact locate of Edit's "O'B" that fails, then a partial one that finds record 2. It then
// edits, sets fields from objects, posts, checks the row with plain SQL, expects an error outside
// edit mode and closes.
TEST_F(DataSetCommandsOnAFile, CommandsOpenMoveLocateWriteAndCloseTheTableAtBothLevels) {
    for (const TPageLevel level : {TPageLevel::Desktop, TPageLevel::Web}) {
        SCOPED_TRACE(level == TPageLevel::Desktop ? "desktop" : "web");
        const QString file = dir_.filePath(level == TPageLevel::Desktop ? QStringLiteral("d.db") : QStringLiteral("w.db"));
        // The doubled quote stores row 2's name as O'Brien, so the partial locate has to match a
        // text that contains an apostrophe.
        MakeSqliteFile(file, {"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, done INTEGER)",
                              "INSERT INTO t VALUES (1, 'Ada', 1, 0), (2, 'O''Brien', 2, 0), (3, 'Cy', 3, 0)"});
        // Only the connection "Db" added next exists, so the table's DatabaseName can resolve to
        // nothing else.
        GeneralForm->DBConnections.clear();
        TZxDBConnection& connection = AddSqliteConnection(QStringLiteral("Db"), file);
        ASSERT_TRUE(connection.DoOpen(0));
        TStubForm form;
        auto& table = form.Add<TZxDBTableBlock>("Table1");
        table.DatabaseName = QStringLiteral("Db");
        table.Table.TableName = QStringLiteral("t");
        table.Table.IndexFieldNames = QStringLiteral("id");
        RunDataSetCommand(form, command(ctOpenDataSet), level);
        ASSERT_TRUE(table.Table.Active());
        form.Add<TZxEditBlock>("Edit").Text = QStringLiteral("O'B");
        form.Add<TZxSpinEditBlock>("Spin").Value = 9;
        form.Add<TZxCheckBoxBlock>("Check").Checked = true;

        RunDataSetCommand(form, command(ctDataSetLast), level);
        EXPECT_EQ(table.Table.RecNo(), 3);
        // An exact locate compares "O'B" with whole names and matches none, so the current record
        // stays at 3.
        RunDataSetCommand(form, command(ctDataSetLocate, "name", "Edit"), level);  // exact: not found
        EXPECT_EQ(table.Table.RecNo(), 3);
        RunDataSetCommand(form, command(ctDataSetLocate, "name", "Edit", true), level);  // partial key
        EXPECT_EQ(table.Table.RecNo(), 2);
        RunDataSetCommand(form, command(ctDataSetEdit), level);
        form.Add<TZxEditBlock>("NewName").Text = QStringLiteral("Bea");
        // Two of these commands name a missing object or an unknown field. They throw nothing, and
        // the post that follows still writes the other values.
        for (const auto& [field, object] : {std::pair{"qty", "Spin"}, {"done", "Check"}, {"name", "NewName"}, {"name", "Missing"},
                                            {"nosuch", "NewName"}})
            RunDataSetCommand(form, command(ctSetDataSetFieldValue, field, object), level);
        RunDataSetCommand(form, command(ctDataSetPost), level);
        QSqlQuery q(connection.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT qty, done, name FROM t WHERE id = 2")) && q.next());
        // At web level a spin edit offers no value, so qty keeps its stored 2. The check box gives
        // done = 1 at both levels.
        EXPECT_EQ(q.value(0).toInt(), level == TPageLevel::Desktop ? 9 : 2);  // the web page has no spin edit
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Bea"));
        // a field value outside edit mode is the data layer's error
        EXPECT_THROW(RunDataSetCommand(form, command(ctSetDataSetFieldValue, "name", "NewName"), level), EDatabaseError);
        RunDataSetCommand(form, command(ctCloseDataSet), level);
        EXPECT_FALSE(table.Table.Active());
    }
}

TEST(DataSetCommands, DisplayFormatsGiveFieldTexts) {
    TSqliteDb db;
    db.Exec({"CREATE TABLE t (f DOUBLE, s TEXT, n DOUBLE, d DATETIME, Other TEXT)",
             "INSERT INTO t VALUES (3.5, 'abc', NULL, '2024-02-29 13:45:00', 'x')"});
    TZxDBTableBlock owner;
    owner.Table.SetConnection(db.Db());
    owner.Table.TableName = QStringLiteral("t");
    owner.Table.Open();
    ASSERT_TRUE(owner.Table.Active());
    // Formats are name and format pairs, and "~" stands for the field's text. Only the first "s"
    // entry applies, since "[abc]" is expected. "other" does not match the column "Other", so
    // names are compared with case.
    owner.FieldFormats = {{"f", "0.00"}, {"s", "[~]"}, {"n", "0.00"}, {"d", "yyyy"}, {"other", "<~>"}, {"s", "ignored"}};
    const struct {
        const char* field;
        bool displayText;
        const char* text;
    } cases[] = {
        {"f", true, "3.50"},    {"s", true, "[abc]"}, {"n", true, ""},  // no value: no formatted zero
        {"d", true, "2024"},    {"Other", true, "x"},                    // a name differing in case: plain text
        {"f", false, "3.5"},    {"s", false, "abc"},                     // for editing: plain text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const TField& field = *owner.Table.FieldByName(QString::fromLatin1(c.field));
        EXPECT_EQ(FormattedFieldText(field, &owner, c.displayText), QString::fromLatin1(c.text));
    }
    // With no owner there are no formats, so the plain text comes back.
    EXPECT_EQ(FormattedFieldText(*owner.Table.FieldByName("s"), nullptr, true), QStringLiteral("abc"));  // no owner
}

// A whole number is formatted from its own digits, for showing and for
// editing alike, never through a double that drops the last of them.
TEST(DataSetCommands, DisplayFormatsFormatWholeNumbersByTheirDigits) {
    TSqliteDb db;
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, and the second row holds the
    // smallest 64-bit integer. Both survive only if digits are taken from the integer itself.
    db.Exec({"CREATE TABLE t (i INTEGER, f DOUBLE)", "INSERT INTO t VALUES (9007199254740993, 1234.5)",
             "INSERT INTO t VALUES (-9223372036854775808, -0.00012)"});
    TZxDBTableBlock owner;
    owner.Table.SetConnection(db.Db());
    owner.Table.TableName = QStringLiteral("t");
    owner.Table.Open();
    ASSERT_TRUE(owner.Table.Active());
    const struct {
        const char* format;
        const char* field;
        const char* first;
        const char* second;
    } cases[] = {
        {"#,##0", "i", "9,007,199,254,740,993", "-9,223,372,036,854,775,808"},
        {"0.000000000000000E+00", "i", "9.007199254740993E+15", "-9.223372036854776E+18"},
        {"0.00E+00", "f", "1.23E+03", "-1.20E-04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TField& field = *owner.Table.FieldByName(QString::fromLatin1(c.field));
        // The formats are replaced for each case, so only this field's format applies. EditFormat
        // gets the same text so that field.Text(), the edit text, must agree on the first row.
        owner.FieldFormats = {{QString::fromLatin1(c.field), QString::fromLatin1(c.format)}};
        field.EditFormat = QString::fromLatin1(c.format);
        // First gives the first inserted row and Next the second; Text() is checked only on the
        // first.
        owner.Table.First();
        EXPECT_EQ(FormattedFieldText(field, &owner, true), QString::fromLatin1(c.first));
        EXPECT_EQ(field.Text(), QString::fromLatin1(c.first));
        owner.Table.Next();
        EXPECT_EQ(FormattedFieldText(field, &owner, true), QString::fromLatin1(c.second));
    }
}
