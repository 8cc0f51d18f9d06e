// Property dialogs: the image list editor's "&Add..." of several files, the
// item editor after an icon is chosen, the frame dialog's colour box and the
// status bar panels editor's columns.

#include "controls/choice_controls.h"
#include "controls/control_registry.h"
#include "controls/view_controls.h"
#include "designer/designer_globals.h"
#include "dialogs/image_list_editor_form.h"
#include "dialogs/report_frame_form.h"
#include "dialogs/status_bar_form.h"
#include "dialogs/view_items_form.h"
#include "editors/editor_service.h"
#include "model/kinds/views.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/support/test_paths.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>

namespace {
using LastRowsDialogs = ModalTest;

// Covers four property dialogs in scripted modal runs. These are the image list editor adding
// several files at once, the list and tree view item editor after an icon is chosen, the report
// frame dialog's colour box, and the status bar panel editor's columns. SetEditorService swaps in
// a service so nested pickers answer without a dialog. TRedPictureEditors always gives an 8 x 8
// red bitmap, and TColorEditors gives a fixed colour. Each test that installs a service resets it
// to nullptr afterwards.
QImage lastRowsSolid(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Answers the picture editor with a red picture.
class TRedPictureEditors final : public TDefaultEditorService {
public:
    bool EditImage(TPicture& picture, bool) override {
        // Sets a red 8 x 8 bitmap and reports a change, whatever the icon-only flag says.
        picture.SetGraphic(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, lastRowsSolid(8, 8, Qt::red))));
        return true;
    }
};

// Answers the colour picker with one colour.
class TColorEditors final : public TDefaultEditorService {
public:
    explicit TColorEditors(TColor color) : color_(color) {}
    bool SelectColor(TColor& color) override {
        // Hands back the colour given at construction and reports it as chosen.
        color = color_;
        return true;
    }

private:
    TColor color_;
};

std::unique_ptr<TZxObject> lastRowsView(TObjectType kind) {
    auto object = NewZxObject();
    object->ObjectType = kind;
    object->ObjectName = QStringLiteral("View1");
    // Only list and tree views are expected here: any kind other than otListView is cast to the
    // tree view block.
    object->Properties = CreateKindBlock(kind);
    // sorted: rebuilding the view puts its rows in order again
    if (kind == otListView) static_cast<TZxListViewBlock&>(*object->Properties).SortType = stText;
    else static_cast<TZxTreeViewBlock&>(*object->Properties).SortType = stText;
    // The control is created with no parent and a default context, then has its properties applied
    // before BlockLoaded is called.
    TObjectControl* control = CreateKindControl(*object, nullptr, TControlContext{});
    control->ApplyProperties();
    control->BlockLoaded();
    return object;
}
} // namespace

TEST_F(LastRowsDialogs, AddTakesSeveralPicturesInTheOrderChosen) {
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("r.png")), blue = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(lastRowsSolid(16, 16, Qt::red).save(red, "PNG"));
    ASSERT_TRUE(lastRowsSolid(16, 16, Qt::blue).save(blue, "PNG"));
    TImageList list;
    list.Width = list.Height = 16;
    // Three files are chosen, the middle one never written, so only two can be added.
    TestDialogs().ExpectOpenFiles({red, dir.filePath(QStringLiteral("gone.png")), blue});
    Modal().ThenOn<TImageListEditorForm>([](TImageListEditorForm& form) {
        form.AddButton->click();
        EXPECT_EQ(form.Images().size(), 2u) << "a file that is gone is passed over";
        form.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_image_list_add.png"));
        form.OkButton->click();
    });
    // 0xFF00FF is the same transparent colour as in the image list editor tests.
    EXPECT_TRUE(EditImageList(list, 0xFF00FF));
    ASSERT_EQ(list.Images.size(), 2u);
    // Red then blue: the images keep the order in which they were chosen, with the missing file
    // skipped.
    EXPECT_EQ(QColor(list.Images[0].pixel(8, 8)), QColor(Qt::red));
    EXPECT_EQ(QColor(list.Images[1].pixel(8, 8)), QColor(Qt::blue));
}

TEST_F(LastRowsDialogs, AnItemStaysShownAfterItsIconIsChosen) {
    TPageFormBase page;
    page.PanelObject = NewZxObject();
    // The item editor runs against a global page form with an empty panel object; both globals are
    // cleared at the end.
    ZentrixForm = &page;
    SetEditorService(std::make_unique<TRedPictureEditors>());
    for (const TObjectType kind : {otListView, otTreeView}) {
        SCOPED_TRACE(kind);
        auto view = lastRowsView(kind);
        // Any message is allowed because only the tree view run raises one.
        TestDialogs().AllowAny();  // a tree without associated list view says so
        Modal().ThenOn<TViewItemsForm>([](TViewItemsForm& f) {
            f.AddButton->click();
            // Two items are added so the second is current when its icon is chosen.
            f.AddButton->click();
            const QString name = f.NameEdit->text();
            ASSERT_FALSE(name.isEmpty());
            // Choosing the icon goes through TRedPictureEditors; afterwards the item must still be
            // selected, with its properties enabled and its name unchanged.
            f.SelectButton->click();
            f.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_item_icon.png"));
            EXPECT_TRUE(f.PropertiesGroup->isEnabled());
            EXPECT_TRUE(f.NameEdit->isEnabled());
            EXPECT_EQ(f.NameEdit->text(), name);
            EXPECT_FALSE(f.IconBox->pixmap().isNull());
            f.OkButton->click();
        });
        EXPECT_TRUE(EditViewItems(view.get(), 0, 0));
    }
    // Reset so later tests do not see this service or page form.
    SetEditorService(nullptr);
    ZentrixForm = nullptr;
}

TEST_F(LastRowsDialogs, TheFrameDialogPicksItsColourInAColourBox) {
    TColor color = clRed;
    int style = 0, width = 1;
    bool left = false, right = false, top = false, bottom = false;
    Modal().ThenOn<TReportFrameForm>([](TReportFrameForm& f) {
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_frame_colour.png"));
        EXPECT_EQ(f.ColorBox->Selected(), clRed);
        // The box opens on the current colour and names it "Red".
        EXPECT_EQ(f.ColorBox->currentText(), QStringLiteral("Red"));
        f.ColorBox->SetSelected(clBlue);
        // QComboBox emits activated only on user action, so the test emits it by hand after
        // SetSelected.
        emit f.ColorBox->activated(f.ColorBox->currentIndex());
        f.OkButton->click();
    });
    EXPECT_TRUE(EditReportFrame(color, style, width, left, right, top, bottom));
    EXPECT_EQ(color, clBlue);

    // the custom entry asks the colour picker for any colour
    SetEditorService(std::make_unique<TColorEditors>(TColor(0x123456)));
    Modal().ThenOn<TReportFrameForm>([](TReportFrameForm& f) {
        // Index 0 is the custom entry; activating it asks the editor service, which answers
        // 0x123456.
        f.ColorBox->setCurrentIndex(0);
        emit f.ColorBox->activated(0);
        EXPECT_EQ(f.ColorBox->Selected(), TColor(0x123456));
        f.OkButton->click();
    });
    EXPECT_TRUE(EditReportFrame(color, style, width, left, right, top, bottom));
    // The service is reset before the checks so a failing EXPECT cannot leave it installed.
    SetEditorService(nullptr);
    EXPECT_EQ(color, TColor(0x123456));
}

TEST_F(LastRowsDialogs, TheStatusBarEditorsColumnsFitBesideItsScrollBar) {
    // Thirty panels are more rows than fit, which forces the vertical scroll bar.
    std::vector<TStatusPanel> panels(30, TStatusPanel{taLeftJustify, QStringLiteral("text"), 50});
    Modal().ThenOn<TStatusBarForm>([](TStatusBarForm& f) {
        // Lets the layout settle so the header sizes and scroll bars are final before they are
        // measured.
        QApplication::processEvents();
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/last_rows_status_bar.png"));
        QHeaderView* header = f.ListView1->header();
        EXPECT_TRUE(f.ListView1->verticalScrollBar()->isVisible());
        // The fourth column must end inside the viewport beside the scroll bar, with no horizontal
        // scroll bar, and still be wide enough for its "Width" heading.
        EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), f.ListView1->viewport()->width());
        EXPECT_GE(header->sectionSize(3), f.fontMetrics().horizontalAdvance(QStringLiteral("Width")));
        EXPECT_FALSE(f.ListView1->horizontalScrollBar()->isVisible());
        f.CancelButton->click();
    });
    EditStatusBar(panels);
}
