/*
 * Checks the dialog for a query block's calculated fields. Each field has a name, a type, a size
 * and lists of plus and minus terms. A term is three strings shown as "first * second / third".
 * The fixture gives one field, "Total", a Float of size 8 with the term 2 * price / 1. The Plus
 * and Minus panels each have a term list, three boxes that edit the current term in place, and
 * add, delete and clear buttons. EditTableCalFields writes back only when OK follows a change.
 */
#include "dialogs/db/table_cal_fields_form.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "tests/designer/modal_script.h"
#include "tests/support/test_paths.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

namespace {
class CalFieldsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        object.ObjectType = otDBQuery;
        auto b = std::make_unique<TZxDBQueryBlock>();
        TTableCalField f;
        f.FieldName = QStringLiteral("Total");
        f.FieldType = ftFloat;
        f.FieldSize = 8;
        // The third string is the term's Divide, as the in-place edit test shows.
        f.PlusFields = {{QStringLiteral("2"), QStringLiteral("price"), QStringLiteral("1")}};
        b->CalFields = {f};
        block = b.get();
        object.Properties = std::move(b);
    }
    TZxObject object;
    TZxDBQueryBlock* block = nullptr;
};
using Step = std::function<void(TDBTableCalFieldsForm&)>;
} // namespace

TEST_F(CalFieldsTest, OnlyOKAfterAChangeReplacesTheDefinitions) {
    const struct {
        const char* what;
        Step step;
        bool result;
    } cases[] = {
        {"OK without change", [](TDBTableCalFieldsForm& f) { f.OKButton->click(); }, false},
        {"Cancel after changes",
         [](TDBTableCalFieldsForm& f) {
             f.List->setCurrentRow(0);
             f.Plus.List->setCurrentRow(0);
             // Edits a term and adds a minus term, then cancels, so none of it may reach the
             // block.
             f.Plus.Boxes[0]->setEditText(QStringLiteral("3"));
             f.Minus.AddButton->click();
             f.CancelButton->click();
         },
         false},
        {"OK after a change",
         [](TDBTableCalFieldsForm& f) {
             f.AddClick();
             EXPECT_EQ(f.List->item(1)->text(), QStringLiteral("CalculatedField1"));
             // A new field defaults to "CalculatedField1", type Currency, size 20.
             EXPECT_EQ(f.DataTypeBox->currentText(), QStringLiteral("Currency"));
             EXPECT_EQ(f.FieldSizeEdit->value(), 20);
             f.Plus.AddButton->click();
             // A new term has all three strings set to "1".
             EXPECT_EQ(f.Plus.List->item(0)->text(), QStringLiteral("1 * 1 / 1"));
             // The plus boxes are enabled because the new term is current; Minus has no term, so
             // its boxes stay disabled.
             EXPECT_TRUE(f.Plus.Boxes[1]->isEnabled());
             EXPECT_FALSE(f.Minus.Boxes[1]->isEnabled());
             f.OKButton->click();
         },
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<TTableCalField> before = block->CalFields;
        Modal().ThenOn<TDBTableCalFieldsForm>(k.step);
        EXPECT_EQ(EditTableCalFields(&object), k.result);
        if (!k.result) { EXPECT_EQ(block->CalFields, before); }
    }
    ASSERT_EQ(block->CalFields.size(), 2u);
    const TTableCalField& added = block->CalFields[1];
    EXPECT_EQ(added.FieldType, ftCurrency);
    ASSERT_EQ(added.PlusFields.size(), 1u);
    EXPECT_EQ(added.PlusFields[0], (TCalFieldParam{"1", "1", "1"}));
}

TEST_F(CalFieldsTest, TermsAreEditedInPlace) {
    // form.Fields is the dialog's working copy of the list; the cancel case above shows the block
    // itself is left alone.
    TDBTableCalFieldsForm form(block->CalFields, object);
    EXPECT_FALSE(form.Properties->isEnabled());
    form.List->setCurrentRow(0);
    EXPECT_EQ(form.DataTypeBox->currentText(), QStringLiteral("Float"));
    EXPECT_EQ(form.Plus.List->item(0)->text(), QStringLiteral("2 * price / 1"));
    form.Plus.List->setCurrentRow(0);
    EXPECT_EQ(form.Plus.Boxes[1]->currentText(), QStringLiteral("price"));
    // Editing the third box rewrites both the list text and the term's Divide.
    form.Plus.Boxes[2]->setEditText(QStringLiteral("100"));
    EXPECT_EQ(form.Plus.List->item(0)->text(), QStringLiteral("2 * price / 100"));
    EXPECT_EQ(form.Fields[0].PlusFields[0].Divide, QStringLiteral("100"));
    form.Minus.AddButton->click();
    form.Minus.AddButton->click();
    // Two adds and one delete leave one minus term; Clear then empties Minus without touching
    // Plus.
    form.Minus.DeleteButton->click();
    EXPECT_EQ(form.Fields[0].MinusFields.size(), 1u);
    form.Minus.ClearButton->click();
    EXPECT_TRUE(form.Fields[0].MinusFields.empty());
    EXPECT_EQ(form.Fields[0].PlusFields.size(), 1u);
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the fields?"), mrNo);
    // No keeps the field. Delete then removes the current and only field, which disables the
    // property group.
    form.ClearClick();
    form.DeleteClick();
    EXPECT_TRUE(form.Fields.empty());
    EXPECT_FALSE(form.Properties->isEnabled());
}

// The three term boxes of each panel share one width, at least ten 'x' characters wide.
TEST_F(CalFieldsTest, TheTermBoxesShareTheRowAtOneWidth) {
    TDBTableCalFieldsForm form(block->CalFields, object);
    form.show();
    // Lets the layout settle so the widths read below are the shown ones.
    QApplication::processEvents();
    form.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_cal_fields.png"));
    const int least = form.fontMetrics().horizontalAdvance(QString(10, u'x'));
    for (const auto* panel : {&form.Plus, &form.Minus})
        for (QComboBox* box : panel->Boxes) {
            EXPECT_GE(box->width(), least);
            EXPECT_EQ(box->width(), panel->Boxes[0]->width());
        }
}
