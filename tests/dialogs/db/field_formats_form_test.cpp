/*
 * Checks the field-format dialog, which edits a table block's list of field-name and format pairs
 * through EditFieldFormats. The fixture gives a table object one entry, "Price" with format
 * "0.00". The list is replaced, and true returned, only when OK follows a change. OK without a
 * change, Cancel, an object of another kind and null all return false.
 */
#include "dialogs/db/field_formats_form.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "tests/designer/modal_script.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {
class FieldFormatsTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        object.ObjectType = otDBTable;
        auto b = std::make_unique<TZxDBTableBlock>();
        b->FieldFormats = {{QStringLiteral("Price"), QStringLiteral("0.00")}};
        block = b.get();
        object.Properties = std::move(b);
    }
    TZxObject object;
    TZxDBTableBlock* block = nullptr;
};

using Step = std::function<void(TFieldFormatsForm&)>;
} // namespace

TEST_F(FieldFormatsTest, OnlyOKAfterAChangeReplacesTheFormats) {
    const struct {
        const char* what;
        Step step;
        bool result;
    } cases[] = {
        {"OK without change", [](TFieldFormatsForm& f) { f.OKButton->click(); }, false},
        {"Cancel after changes",
         [](TFieldFormatsForm& f) {
             f.AddClick();
             f.FormatEdit->textEdited(QStringLiteral("x"));
             f.CancelButton->click();
         },
         false},
        {"OK after a change",
         [](TFieldFormatsForm& f) {
             f.AddClick();
             // A new entry gets the default name "FielName" and format "#,##0.##", and is listed
             // after "Price" as row 1.
             EXPECT_EQ(f.FieldNameBox->currentText(), QStringLiteral("FielName"));
             EXPECT_EQ(f.FormatEdit->text(), QStringLiteral("#,##0.##"));
             EXPECT_EQ(f.List->topLevelItem(1)->text(0), QStringLiteral("FielName"));
             f.OKButton->click();
         },
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Entries are compared by name and format, one by one, after each false result.
        const std::vector<TFieldFormat> before = block->FieldFormats;
        Modal().ThenOn<TFieldFormatsForm>(k.step);
        EXPECT_EQ(EditFieldFormats(&object), k.result);
        if (!k.result) {
            ASSERT_EQ(block->FieldFormats.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(block->FieldFormats[i].FieldName, before[i].FieldName);
                EXPECT_EQ(block->FieldFormats[i].Format, before[i].Format);
            }
        }
    }
    // Only the last case's added entry survives, giving "Price" plus the default entry.
    ASSERT_EQ(block->FieldFormats.size(), 2u);
    EXPECT_EQ(block->FieldFormats[1].Format, QStringLiteral("#,##0.##"));
}

TEST_F(FieldFormatsTest, EditsDeleteAndClear) {
    Modal().ThenOn<TFieldFormatsForm>([](TFieldFormatsForm& f) {
        EXPECT_FALSE(f.FormatEdit->isEnabled());  // nothing selected yet
        f.List->setCurrentItem(f.List->topLevelItem(0));
        EXPECT_EQ(f.FieldNameBox->currentText(), QStringLiteral("Price"));
        // Typing a new name renames the list row at once.
        f.FieldNameBox->setEditText(QStringLiteral("Cost"));
        EXPECT_EQ(f.List->topLevelItem(0)->text(0), QStringLiteral("Cost"));
        f.AddClick();
        // Add then Delete removes the added row. Clear answered No keeps the remaining one.
        f.DeleteClick();
        TestDialogs().Expect(QStringLiteral("Clear"), QStringLiteral("Delete all the items, continue?"), mrNo);
        f.ClearClick();
        EXPECT_EQ(f.Formats.size(), 1u);
        f.OKButton->click();
    });
    EXPECT_TRUE(EditFieldFormats(&object));
    ASSERT_EQ(block->FieldFormats.size(), 1u);
    EXPECT_EQ(block->FieldFormats[0].FieldName, QStringLiteral("Cost"));

    TZxObject other;
    other.ObjectType = otPanel;
    EXPECT_FALSE(EditFieldFormats(&other));  // no dialog for another kind
    EXPECT_FALSE(EditFieldFormats(nullptr));
}
