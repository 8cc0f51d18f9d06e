// The pages of the tree view and the list view: their items and report
// columns through the editors, icon sizes, the image list they show (their
// own or an image-list object's, chosen by name) and their look.

#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/timer_image_list_controls.h"
#include "controls/view_controls.h"
#include "model/kinds/views.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidgetItemIterator>

namespace {
using T = TZxTreeViewBlock;
using L = TZxListViewBlock;

// The page's image-list object of that name, if any.
TZxImageList* namedImageList(TKindPage& page, const QString& name) {
    return PageImageListObject(page.Main().ZentrixForm(), name);
}

QString imageListName(TKindPage& page) {
    return page.Object.ObjectType == otTreeView ? page.Block<T>().ImageListName : page.Block<L>().ImageListName;
}

// Shows the view's images again: its own rebuilt, then the named list's
// pictures when that list exists. A tree expands the levels when asked.
void reshow(TKindPage& page, bool expand, bool ownOnly = false) {
    TZxImageList* named = ownOnly ? nullptr : namedImageList(page, imageListName(page));
    if (auto* tree = dynamic_cast<TZxTreeView*>(page.Control())) {
        tree->Rebuild(expand);
        tree->ShareImageList(named);
    } else if (auto* list = dynamic_cast<TZxListView*>(page.Control())) {
        list->Rebuild();
        list->ShareImageList(named);
    }
}

// Applying a row shows the block on the control again, which makes the
// view's entries anew: the row then rebuilds the images and, for a tree that
// is not to be expanded, gives the nodes their former expansion back.
TPropertyRow reshown(TKindPage& page, TPropertyRow row, bool expand = false) {
    // the surface is pictured once the view shows its items again
    auto around = [&page, expand](const auto& apply) {
        page.HoldingRepaints([&] {
            QList<bool> expanded;
            auto* tree = dynamic_cast<TZxTreeView*>(page.Control());
            if (tree)
                for (QTreeWidgetItemIterator it(tree); *it; ++it) expanded << (*it)->isExpanded();
            apply();
            reshow(page, expand);
            if (tree && !expand) {
                int i = 0;
                for (QTreeWidgetItemIterator it(tree); *it && i < expanded.size(); ++it, ++i)
                    (*it)->setExpanded(expanded[i]);
            }
        });
    };
    if (row.Change)
        row.Change = [change = row.Change, around](const QString& text) { around([&] { change(text); }); };
    if (row.Validate)
        row.Validate = [validate = row.Validate, around](QString& text) {
            bool ok = false;
            around([&] { ok = validate(text); });
            return ok;
        };
    if (row.Edit)
        row.Edit = [edit = row.Edit, around](QString& text) {
            bool changed = false;
            around([&] { changed = edit(text); });
            return changed;
        };
    return row;
}

// "Items": the items editor on the object itself.
TPropertyRow itemsRow(TKindPage& page, std::function<bool()> hasItems) {
    auto marker = [hasItems] { return CollectionRowText(hasItems(), QStringLiteral("Items")); };
    return ButtonRow(QStringLiteral("Items"), marker(), [&page, marker](QString& cell) {
        if (!Editors().EditViewItems(&page.Object, 0, 0)) return false;
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// "IconWidth" and "IconHeight": the own image list's side less the margin
// that the view keeps around each icon (2 for a tree, none for a list).
template <typename B> TPropertyRow iconSizeRow(TKindPage& page, const QString& key, int32_t B::*side, int margin) {
    return reshown(page,
                   IntRow(
                       key, [&page, side, margin]() -> int64_t { return page.Block<B>().*side - margin; },
                       [&page, side, margin](int64_t v) {
                           page.Edit<B>([&](B& b) { b.*side = static_cast<int32_t>(v + margin); });
                           page.Changed(TRepaint::Yes);
                       },
                       {std::nullopt, 1}),
                   true);
}

// A list row whose text may also be typed.
TPropertyRow listOrTypedRow(const QString& key, const QString& value, const QStringList& names) {
    TPropertyRow row;
    row.Key = key;
    row.Value = value;
    row.EditStyle = TEditStyle::PickList;
    row.PickList = names;
    return row;
}

// "Images": a name picked or typed takes effect once an image-list object
// of that name exists; a name of none falls back to the view's own icons
// when the cell is left. The name is stored as typed either way.
template <typename B> TPropertyRow imagesRow(TKindPage& page) {
    QStringList names;
    page.Main().ZentrixForm().GetImageListNames(names);
    TPropertyRow row = listOrTypedRow(QStringLiteral("Images"), page.Block<B>().ImageListName, names);
    row.Change = [&page](const QString& text) {
        page.Block<B>().ImageListName = text;
        page.Changed(TRepaint::No);
        if (TZxImageList* list = namedImageList(page, text)) {
            if (auto* tree = dynamic_cast<TZxTreeView*>(page.Control())) tree->ShareImageList(list);
            else if (auto* view = dynamic_cast<TZxListView*>(page.Control())) view->ShareImageList(list);
            page.Changed(TRepaint::Yes);
        }
    };
    row.Validate = [&page](QString& text) {
        page.Block<B>().ImageListName = text;
        if (!namedImageList(page, text)) {
            reshow(page, false, true);
            page.Changed(TRepaint::Yes);
        }
        return true;
    };
    return row;
}
} // namespace

void ShowTreeViewProperties(TKindPage& page) {
    page.Add(itemsRow(page, [&page] { return !page.Block<T>().Nodes.empty(); }));
    page.Add(reshown(page, page.Font<T>(QStringLiteral("Font"), &T::Font)));
    page.Add(reshown(page, page.FontColor<T>(QStringLiteral("FontColor"), &T::Font)));
    page.Add(iconSizeRow<T>(page, QStringLiteral("IconWidth"), &T::ImageWidth, 2));
    page.Add(iconSizeRow<T>(page, QStringLiteral("IconHeight"), &T::ImageHeight, 2));
    page.Add(imagesRow<T>(page));
    page.Add(reshown(page, page.Bool<T>(QStringLiteral("ShowRoot"), &T::ShowRoot)));
    page.Add(reshown(page, page.Bool<T>(QStringLiteral("ShowButtons"), &T::ShowButtons)));
    page.Add(reshown(page, page.Bool<T>(QStringLiteral("ShowLines"), &T::ShowLines)));
    page.Add(reshown(page, page.Bool<T>(QStringLiteral("HotTrack"), &T::HotTrack, TRepaint::No)));
    page.Add(reshown(page, page.Int<T>(QStringLiteral("ExpandLevels"), &T::ExpandLevels, {std::nullopt, 0}), true));
    QStringList lists;
    page.Main().ZentrixForm().GetListViewNames(lists);
    TPropertyRow associated =
        listOrTypedRow(QStringLiteral("AssociatedListView"), page.Block<T>().AssociatedListView, lists);
    associated.Change = [&page](const QString& text) {
        page.Block<T>().AssociatedListView = text;
        page.Changed(TRepaint::No);
    };
    page.Add(std::move(associated));
    page.Add(reshown(page, page.Bool<T>(QStringLiteral("TabStop"), &T::TabStop, TRepaint::No)));
    page.Add(reshown(page, page.Color<T>(QStringLiteral("BackColor"), &T::Color), true));
    page.Add(reshown(page, page.Border<T>(QStringLiteral("Border"), &T::BorderStyle)));
}

void ShowListViewProperties(TKindPage& page) {
    page.Add(itemsRow(page, [&page] { return !page.Block<L>().Items.empty(); }));
    page.Add(reshown(page, page.Font<L>(QStringLiteral("Font"), &L::Font)));
    page.Add(reshown(page, page.FontColor<L>(QStringLiteral("FontColor"), &L::Font)));
    page.Add(iconSizeRow<L>(page, QStringLiteral("IconWidth"), &L::ImageWidth, 0));
    page.Add(iconSizeRow<L>(page, QStringLiteral("IconHeight"), &L::ImageHeight, 0));
    page.Add(imagesRow<L>(page));
    // shown "True" when any hot-track style is set
    page.Add(reshown(page, BoolRow(QStringLiteral("HotTrack"), page.Block<L>().HotTrackStyles != 0, [&page](bool v) {
                         page.Edit<L>([v](L& b) {
                             b.HotTrackStyles = THotTrackStyles(v ? htHandPoint | htUnderlineHot : 0);
                         });
                         page.Changed(TRepaint::No);
                     })));
    page.Add(reshown(page, page.Pick<L>(QStringLiteral("ViewStyle"),
                                        TWords<TViewStyle>{{QStringLiteral("Icon"), vsIcon},
                                                           {QStringLiteral("SmallIcon"), vsSmallIcon},
                                                           {QStringLiteral("List"), vsList},
                                                           {QStringLiteral("Report"), vsReport}},
                                        &L::ViewStyle)));
    auto columnsMarker = [&page] {
        return CollectionRowText(!page.Block<L>().Columns.empty(), QStringLiteral("Columns"));
    };
    page.Add(reshown(page, ButtonRow(QStringLiteral("ReportColumns"), columnsMarker(), [&page, columnsMarker](QString& cell) {
                         std::vector<TListColumn> columns = page.Block<L>().Columns;
                         if (!Editors().EditListViewColumn(columns)) return false;
                         page.Edit<L>([&](L& b) { b.Columns = std::move(columns); });
                         cell = columnsMarker();
                         // the items are laid out anew before the surface's picture
                         reshow(page, false);
                         page.Changed(TRepaint::Yes);
                         return true;
                     })));
    page.Add(reshown(page, page.Bool<L>(QStringLiteral("ReportGridLines"), &L::GridLines)));
    page.Add(reshown(page, page.Bool<L>(QStringLiteral("ReportRowSelect"), &L::RowSelect, TRepaint::No)));
    page.Add(reshown(page, page.Bool<L>(QStringLiteral("TabStop"), &L::TabStop, TRepaint::No)));
    page.Add(reshown(page, page.Color<L>(QStringLiteral("BackColor"), &L::Color)));
    page.Add(reshown(page, page.Border<L>(QStringLiteral("Border"), &L::BorderStyle)));
}
