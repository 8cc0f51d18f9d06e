/*
 * Checks the grid options dialog and EditDBGridOptions, which runs it and writes back to a 16-bit
 * options word. The dialog has thirteen check boxes for the word's low bits, and the tests check
 * which bits survive OK and Cancel. They also check that the window is wide enough for its title.
 */
#include "dialogs/db/db_grid_options_form.h"
#include "model/kinds/grid_navigator.h"
#include "tests/designer/modal_script.h"
#include "tests/support/test_paths.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

class DBGridOptionsTest : public ModalTest {};

TEST_F(DBGridOptionsTest, OKSetsTheThirteenBoxesAndKeepsTheTitleBits) {
    uint16_t options = kDefaultDBGridOptions;
    Modal().ThenOn<TDBGridOptionsForm>([](TDBGridOptionsForm& f) {
        EXPECT_EQ(f.Boxes[0]->text(), QStringLiteral("Editing"));
        EXPECT_EQ(f.Boxes[12]->text(), QStringLiteral("Multi Select"));
        EXPECT_TRUE(f.Boxes[2]->isChecked());
        EXPECT_FALSE(f.Boxes[8]->isChecked());
        // Flipping every box means the result should be the default's low 13 bits inverted.
        for (QCheckBox* b : f.Boxes) b->setChecked(!b->isChecked());
        f.OKButton->click();
    });
    EXPECT_TRUE(EditDBGridOptions(options));
    // 0x1FFF masks the thirteen boxes' bits; dgTitleClick and dgTitleHotTrack must come out set as
    // well.
    EXPECT_EQ(options, uint16_t((~kDefaultDBGridOptions & 0x1FFF) | dgTitleClick | dgTitleHotTrack));

    const uint16_t before = options;
    Modal().ThenOn<TDBGridOptionsForm>([](TDBGridOptionsForm& f) { f.OKButton->click(); });
    EXPECT_TRUE(EditDBGridOptions(options));  // True even without a change
    EXPECT_EQ(options, before);
    Modal().ThenOn<TDBGridOptionsForm>([](TDBGridOptionsForm& f) {
        f.Boxes[0]->setChecked(!f.Boxes[0]->isChecked());
        f.CancelButton->click();
    });
    // Cancel returns false and leaves the word as it was, even though a box was flipped.
    EXPECT_FALSE(EditDBGridOptions(options));
    EXPECT_EQ(options, before);
}

TEST_F(DBGridOptionsTest, TheWindowIsWideEnoughForItsCaption) {
    TDBGridOptionsForm form(kDefaultDBGridOptions);
    form.show();
    // Saves an image of the window for inspection; nothing below depends on the file.
    form.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_grid_options.png"));
    // the caption beside the title bar's icon and its three buttons
    EXPECT_GE(form.width(), form.fontMetrics().horizontalAdvance(form.windowTitle()) + 3 * 24 + 24);
}
