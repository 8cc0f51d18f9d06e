// A list view on the design surface after its Item Editor or Column Editor
// (the real dialogs, closed with OK): in every view style the surface shows
// the items at once, as they lie once the view has settled, and as the
// player shows the saved page.

#include "controls/view_controls.h"
#include "designer/modal_runner.h"
#include "dialogs/caption_rows.h"
#include "dialogs/dialog_editor_service.h"
#include "dialogs/list_column_form.h"
#include "dialogs/view_items_form.h"
#include "model/kinds/views.h"
#include "model/project_file.h"
#include "tests/designer/modal_script.h"
#include "tests/property_grid/kind_page_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {
const char* nameOf(TViewStyle style) {
    switch (style) {
    case vsIcon: return "Icon";
    case vsSmallIcon: return "SmallIcon";
    case vsList: return "List";
    case vsReport: return "Report";
    }
    // A value outside the four styles gets an empty name.
    return "";
}

// Lets the views lay out their items on their own.
void settle() {
    // Five rounds of a 20 ms wait followed by event processing give queued layouts at least 100 ms
    // to run.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(20);
        QApplication::processEvents();
    }
}

// How many pixels of rect are dark (text and not the icons' grey frames).
int inkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    // The rectangle is clipped to the image, so an item lying wholly outside it counts 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++ink;
    return ink;
}

class ViewSurface : public KindPageTest {
protected:
    void SetUp() override {
        KindPageTest::SetUp();
        // The real dialog service makes Press open the actual editor forms. The scripted runner
        // drives those forms, and the runner it replaces is kept for TearDown.
        SetEditorService(std::make_unique<TDialogEditorService>());
        auto runner = std::make_unique<ScriptedModalRunner>();
        // The raw pointer is taken before the unique_ptr is moved away.
        runner_ = runner.get();
        previous_ = SetModalRunner(std::move(runner));
    }
    void TearDown() override {
        // Every queued step must have found its window; this is checked before the earlier runner
        // is put back.
        EXPECT_TRUE(runner_->AllStepsRun()) << "a scripted window was not shown";
        SetModalRunner(std::move(previous_));
        KindPageTest::TearDown();
    }
    // The list view's part of the surface's picture.
    QImage SurfaceOf(TZxObject& list) {
        QWidget* view = ObjectControlOf(list)->Widget();
        // The cut is made the same way as in view_pages_test, so item coordinates taken from the
        // view widget's origin line up with this picture.
        return main->EditForm().Image().copy(QRect(view->mapTo(&main->ZentrixForm(), QPoint(0, 0)), view->size()));
    }
    // The page saved and shown by the player: its list view's picture.
    QImage PlayerOf(const QString& name) {
        // The form is stored and the project written to a temporary file. The project is then read
        // back with IsDesigner off, and page 0 is loaded into a fresh player form.
        EXPECT_TRUE(main->ZentrixForm().StoreFormData(Project.Forms[0].get()));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("views.zqm"));
        EXPECT_TRUE(WriteProjectFile(file, QString()));
        IsDesigner = false;
        ProjectFileName = file;
        QImage picture;
        if (ReadProjectFile(file)) {
            TZentrixForm player;
            if (player.LoadPage(0)) {
                player.show();
                settle();
                // the player's focus marks the current item, which the surface never shows
                if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
                settle();
                if (TZxObject* object = player.GetZxObjectFromName(name))
                    picture = ObjectControlOf(*object)->Widget()->grab().toImage();
                player.close();
                settle();
            }
        }
        // IsDesigner is restored on every path. If reading or loading fails, the picture stays
        // null and cannot equal the surface.
        IsDesigner = true;
        return picture.convertToFormat(QImage::Format_RGB32);
    }

public:
    using KindPageTest::Enter;
    using KindPageTest::Pick;
    using KindPageTest::Press;
    // These are public so that the lambdas in ClosedWithOk and in the cases can queue steps and
    // apply rows.
    ScriptedModalRunner* runner_ = nullptr;

protected:
    std::unique_ptr<IModalRunner> previous_;
};

// The change that presses the row's button and works its dialog, closed with OK.
template <typename Form>
std::function<void(ViewSurface&, TViewStyle)> ClosedWithOk(const QString& row, std::function<void(Form&)> work) {
    // The step is queued first because the form opens modally inside Press. The handler runs work
    // and then clicks OK. The view style passed in is ignored.
    return [row, work](ViewSurface& t, TViewStyle) {
        t.runner_->ThenOn<Form>([work](Form& f) {
            work(f);
            f.OkButton->click();
        });
        ASSERT_TRUE(t.Press(row));
    };
}
} // namespace

// Each view style with each editor adding, removing and recaptioning, and
// with the rows that show the view again: the surface's picture right after
// the change is the settled one, every item's caption is drawn where the view
// lays it, and the player shows the same.
TEST_F(ViewSurface, TheSurfaceShowsTheItemsAfterEachChangeInEveryViewStyle) {
    const QStringList three = {"alpha", "beta", "gamma"};
    struct Case {
        const char* what;
        std::function<void(ViewSurface&, TViewStyle)> change;
        QStringList captions;
        QStringList headers;
    };
    const auto items = [](std::function<void(TViewItemsForm&)> work) {
        return ClosedWithOk<TViewItemsForm>(QStringLiteral("Items"), std::move(work));
    };
    const auto columns = [](std::function<void(TListColumnForm&)> work) {
        return ClosedWithOk<TListColumnForm>(QStringLiteral("ReportColumns"), std::move(work));
    };
    // Expected captions follow from the work done. Two clicks of Add append ListItem1 and
    // ListItem2, deleting index 1 removes beta, and deleting column 1 removes Size.
    const Case cases[] = {
        {"items added", items([](TViewItemsForm& f) {
             f.AddButton->click();
             f.AddButton->click();
         }),
         {"alpha", "beta", "gamma", "ListItem1", "ListItem2"}, {"Name", "Size"}},
        {"item removed", items([](TViewItemsForm& f) {
             f.ListCopy()->SetSelected(f.ListCopy()->Item(1), true);
             f.DeleteButton->click();
         }),
         {"alpha", "gamma"}, {"Name", "Size"}},
        {"item recaptioned", items([](TViewItemsForm& f) {
             f.ListCopy()->SetSelected(f.ListCopy()->Item(0), true);
             f.CaptionEdit->setText(QStringLiteral("omega"));
         }),
         {"omega", "beta", "gamma"}, {"Name", "Size"}},
        {"column added", columns([](TListColumnForm& f) { f.AddButton->click(); }), three,
         {"Name", "Size", "New Column"}},
        {"column removed", columns([](TListColumnForm& f) {
             f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
             f.DeleteButton->click();
         }),
         three, {"Name"}},
        {"column recaptioned", columns([](TListColumnForm& f) {
             f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
             f.CaptionEdit->setText(QStringLiteral("Title"));
         }),
         three, {"Title", "Size"}},
        // without columns the report's one column has no title
        {"columns cleared", columns([](TListColumnForm& f) { f.ClearButton->click(); }), three, {""}},
        {"view style chosen", [](ViewSurface& t, TViewStyle style) {
             t.Pick(QStringLiteral("ViewStyle"), QString::fromLatin1(nameOf(style)));
         },
         three, {"Name", "Size"}},
        {"icon width typed", [](ViewSurface& t, TViewStyle) {
             EXPECT_TRUE(t.Enter(QStringLiteral("IconWidth"), QStringLiteral("24")));
         },
         three, {"Name", "Size"}},
        {"border chosen", [](ViewSurface& t, TViewStyle) { t.Pick(QStringLiteral("Border"), QStringLiteral("False")); },
         three, {"Name", "Size"}},
        {"grid lines chosen", [](ViewSurface& t, TViewStyle) {
             t.Pick(QStringLiteral("ReportGridLines"), QStringLiteral("True"));
         },
         three, {"Name", "Size"}},
    };
    QDir().mkpath(QuellScreenshotDir());
    // Four styles times eleven cases give 44 runs, each on a newly placed list view holding three
    // items and two 80-pixel columns.
    for (const TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(style) << ", " << c.what);
            TZxObject& list = Place(otListView);
            auto& b = BlockOf<TZxListViewBlock>(list);
            for (const QString& caption : three) {
                TListViewItem item;
                item.Name = item.Caption = caption;
                b.Items.push_back(item);
            }
            for (const char* caption : {"Name", "Size"}) {
                TListColumn column;
                column.Caption = QString::fromLatin1(caption);
                column.Width = 80;
                b.Columns.push_back(column);
            }
            ObjectControlOf(list)->ApplyProperties();
            ObjectControlOf(list)->BlockLoaded();
            Reselect(list);
            // the view style is chosen last where it is the change
            const bool chosen = QLatin1String(c.what) == QLatin1String("view style chosen");
            // Where the style is the change, the view starts in another style (Report when the
            // target is Icon, otherwise Icon), so the pick really changes it.
            const TViewStyle first = chosen ? (style == vsIcon ? vsReport : vsIcon) : style;
            Pick(QStringLiteral("ViewStyle"), QString::fromLatin1(nameOf(first)));
            settle();
            main->EditForm().DoRefresh();

            c.change(*this, style);
            // A fatal failure inside the change, such as the Press assertion, ends the whole test
            // rather than just the case.
            if (HasFatalFailure()) return;
            // The picture taken right after the change must equal the one taken after settling and
            // refreshing. Otherwise the surface first showed the view without its laid-out items.
            const QImage shown = SurfaceOf(list).convertToFormat(QImage::Format_RGB32);
            settle();
            main->EditForm().DoRefresh();
            const QImage settled = SurfaceOf(list).convertToFormat(QImage::Format_RGB32);
            QString file =
                QStringLiteral("/kept_whole_list_%1_%2.png").arg(QLatin1String(nameOf(style)), QLatin1String(c.what));
            // Spaces become underscores, for example "/kept_whole_list_Report_item_removed.png".
            file.replace(QLatin1Char(' '), QLatin1Char('_'));
            shown.save(QuellScreenshotDir() + file);
            EXPECT_TRUE(shown == settled) << "the surface showed the view before it showed its items";

            auto& view = *dynamic_cast<TZxListView*>(ObjectControlOf(list));
            ASSERT_EQ(view.ItemCount(), int(c.captions.size()));
            QAbstractItemView& shownItems = view.View();
            // visualRect is in viewport coordinates, so the viewport's offset inside the view is
            // added to place each item in the picture.
            const QPoint origin = shownItems.viewport()->mapTo(&view, QPoint(0, 0));
            for (int i = 0; i < view.ItemCount(); ++i) {
                SCOPED_TRACE(c.captions[i].toStdString());
                EXPECT_EQ(view.Caption(view.Item(i)), c.captions[i]);
                const QRect at = shownItems.visualRect(shownItems.model()->index(i, 0)).translated(origin);
                // More than 10 dark pixels must fall where the view lays out each item.
                EXPECT_GT(inkIn(shown, at), 10) << "no caption drawn in " << at.x() << "," << at.y();
            }
            QAbstractItemModel& model = *shownItems.model();
            // After "columns cleared", one column with an empty title remains.
            ASSERT_EQ(model.columnCount(), int(c.headers.size()));
            for (int i = 0; i < c.headers.size(); ++i)
                EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), c.headers[i]);
            const QImage played = PlayerOf(list.ObjectName);
            EXPECT_TRUE(played == settled) << "the player shows the page otherwise";
            // The player's picture is saved only when it differs from the surface.
            if (!(played == settled)) played.save(QuellScreenshotDir() + file + QStringLiteral(".player.png"));
        }
}
