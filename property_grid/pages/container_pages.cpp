// The pages of the container kinds: panel, tab notebook, tab sheet, group
// box, scroll box and splitter.

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/container_controls.h"
#include "controls/panel_control.h"
#include "model/kinds/containers.h"
#include "model/kinds/panel.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace {
using P = TZxPanelBlock;

// Words of the panel background's gradient styles, "None" included, so a panel without a gradient
// shows a word that can also be picked back.
const TWords<TGradientStyle> kGradientWords = {
    {QStringLiteral("None"), gsNone},
    {QStringLiteral("TopBottom"), gsTopBottom},
    {QStringLiteral("BottomTop"), gsBottomTop},
    {QStringLiteral("LeftRight"), gsLeftRight},
    {QStringLiteral("RightLeft"), gsRightLeft},
    {QStringLiteral("MiddleTopBottom"), gsMiddleTopBottom},
    {QStringLiteral("TopBottomMiddle"), gsTopBottomMiddle},
    {QStringLiteral("MiddleLeftRight"), gsMiddleLeftRight},
    {QStringLiteral("LeftRightMiddle"), gsLeftRightMiddle},
};

// The panel's "Border" joins the control's own single border ("Standard")
// and the background's drawn borders.
const QStringList kPanelBorders = {QStringLiteral("None"),     QStringLiteral("Standard"), QStringLiteral("Box"),
                                   QStringLiteral("Frame"),    QStringLiteral("LeftLine"), QStringLiteral("TopLine"),
                                   QStringLiteral("RightLine"), QStringLiteral("BottomLine")};
// The order must match kPanelBorders without its "Standard" entry: the Border row maps pick index
// i (2 and up) to kBackBorders[i - 1]. For example, picking "Frame" gives i = 3 and
// kBackBorders[2], which is pbbFrame.
const TWords<TPanelBackBorder> kBackBorders = {
    {QStringLiteral("None"), pbbNone},         {QStringLiteral("Box"), pbbBox},
    {QStringLiteral("Frame"), pbbFrame},       {QStringLiteral("LeftLine"), pbbLeftLine},
    {QStringLiteral("TopLine"), pbbTopLine},   {QStringLiteral("RightLine"), pbbRightLine},
    {QStringLiteral("BottomLine"), pbbBottomLine}};

// Gives the live control of the object as a tab notebook. It is null when the object has no
// control or its control is of another class, so callers test the result before calling it.
TZxTabNotebook* notebookControl(const TZxObject& object) {
    return dynamic_cast<TZxTabNotebook*>(ObjectControlOf(object));
}

// The record of the tree node above the object's node.
TZxObject* parentRecord(const TZxObject& object) {
    // TreeNode is held as an untyped pointer. The result is null for an object with no tree node
    // or whose node is at the top of the tree.
    const auto* node = static_cast<const QTreeWidgetItem*>(object.TreeNode);
    return node && node->parent() ? TMainForm::NodeObject(node->parent()) : nullptr;
}
} // namespace

// Most panel rows edit the block's Back record rather than the block itself. Font, back colour and
// the control's own border style are the exceptions.
void ShowPanelProperties(TKindPage& page) {
    // back(member) builds an accessor that returns a reference to one Back field, so the page
    // helpers can take it in place of a member pointer.
    auto back = [](auto member) { return [member](P& b) -> auto& { return b.Back.*member; }; };
    page.Add(page.Text<P>(QStringLiteral("Caption"), back(&TPanelBackFields::Caption)));
    page.Add(page.Font<P>(QStringLiteral("Font"), &P::Font));
    page.Add(page.FontColor<P>(QStringLiteral("FontColor"), &P::Font));
    page.Add(page.Pick<P>(QStringLiteral("Alignment"), AlignmentWords(), back(&TPanelBackFields::Alignment)));
    page.Add(page.Pick<P>(QStringLiteral("Layout"), LayoutWords(), back(&TPanelBackFields::Layout)));
    page.Add(page.Color<P>(QStringLiteral("BackColor"), &P::Color));
    page.Add(page.Pick<P>(QStringLiteral("GradientStyle"), kGradientWords, back(&TPanelBackFields::GradientStyle)));
    page.Add(page.Color<P>(QStringLiteral("GradientColor"), back(&TPanelBackFields::GradientColor)));
    page.Add(page.Picture<P>(QStringLiteral("BackImage"), back(&TPanelBackFields::Picture)));
    page.Add(page.Pick<P>(QStringLiteral("BackImageStyle"),
                          TWords<TPictureStyle>{{QStringLiteral("Normal"), psNormal},
                                                {QStringLiteral("Center"), psCenter},
                                                {QStringLiteral("Stretch"), psStretch},
                                                {QStringLiteral("Tile"), psTile}},
                          back(&TPanelBackFields::BackImageStyle)));
    // The Border cell is worked out from two fields: a single control border shows "Standard"
    // whatever Back.Border holds, and otherwise the background border's word is shown.
    const P& block = page.Block<P>();
    const QString border = block.BorderStyle == bsSingle
                               ? QStringLiteral("Standard")
                               : TKindPage::ShownWord(kBackBorders, {}, block.Back.Border);
    // i indexes kPanelBorders. "None" (0) clears both borders, and "Standard" (1) sets bsSingle
    // with no background border. Any later word sets bsNone and a background border; for example,
    // "LeftLine" gives i = 4 and pbbLeftLine. A negative i edits nothing but still repaints.
    page.Add(PickRow(QStringLiteral("Border"), kPanelBorders, border, [&page](int i) {
        if (i >= 0)
            page.Edit<P>([i](P& b) {
                b.BorderStyle = i == 1 ? bsSingle : bsNone;
                b.Back.Border = i <= 1 ? pbbNone : kBackBorders[size_t(i - 1)].second;
            });
        page.Changed(TRepaint::Yes);
    }));
    page.Add(page.Pick<P>(QStringLiteral("BorderStyle"),
                          TWords<TPanelBackBorderStyle>{{QStringLiteral("Flat"), pbbsFlat},
                                                        {QStringLiteral("Lowered"), pbbsLowered},
                                                        {QStringLiteral("Raised"), pbbsRaised}},
                          back(&TPanelBackFields::BorderStyle)));
    // The "BorderColor" row edits the background's HighlightColor, and "ShadowColor" edits its
    // ShadowColor.
    page.Add(page.Color<P>(QStringLiteral("BorderColor"), back(&TPanelBackFields::HighlightColor)));
    page.Add(page.Color<P>(QStringLiteral("ShadowColor"), back(&TPanelBackFields::ShadowColor)));
}

void ShowTabNotebookProperties(TKindPage& page) {
    using B = TZxTabNotebookBlock;
    TZxObject& notebook = page.Object;
    // Icon size changes and added sheets rebuild the notebook's tab icons. Nothing happens when
    // the notebook has no live notebook control.
    auto rebuildIcons = [&notebook] {
        if (TZxTabNotebook* control = notebookControl(notebook)) control->RebuildIcons();
    };
    // The cell shows the "Items" marker while the notebook has child objects. Pressing the button
    // appends a new tab sheet.
    page.Add(ButtonRow(QStringLiteral("AddTabSheet"), CollectionRowText(!notebook.Objects.empty(), QStringLiteral("Items")),
                       [&page, &notebook, rebuildIcons](QString& cell) {
                           TMainForm& main = page.Main();
                           // When no sheet is made, the handler returns false and the tree, cell
                           // and page are left as they were.
                           TZxObject* sheet =
                               AddNewZxObject(&notebook, otTabSheet, 0, 0, main.ZentrixForm());
                           if (!sheet) return false;
                           sheet->Selected = true;
                           // The new sheet's node goes under the notebook's node, and the
                           // notebook's children are then re-ranged there. TreeNode is stored
                           // const, hence the cast.
                           auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(notebook.TreeNode));
                           main.AddObjectTreeNode(node, *sheet);
                           main.ReRangeTreeNode(node);
                           cell = CollectionRowText(true, QStringLiteral("Items"));
                           // The repaint is not requested here; the icons are rebuilt and the edit
                           // form refreshed explicitly just below.
                           page.Changed(TRepaint::No);
                           rebuildIcons();
                           main.EditForm().DoRefresh();
                           // selecting the new sheet rebuilds the grid, which would free
                           // this row while its button is handled: select it afterwards
                           QMetaObject::invokeMethod(
                               &main,
                               [&main, sheet] {
                                   // Walks the whole tree for the new sheet's node and selects the
                                   // first match. If no node matches, the selection is left as it
                                   // is.
                                   for (QTreeWidgetItemIterator it(main.TreeView1); *it; ++it)
                                       if (TMainForm::NodeObject(*it) == sheet) {
                                           main.TreeView1->setCurrentItem(*it);
                                           return;
                                       }
                               },
                               Qt::QueuedConnection);
                           return true;
                       }));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::TabFont));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::TabFont));
    // Both icon sizes use the bounds pair {std::nullopt, 1} and rebuild the icons after a change,
    // so the tabs are drawn at the new size.
    page.Add(page.Int<B>(QStringLiteral("IconWidth"), &B::ImageWidth, {std::nullopt, 1}, TRepaint::Yes, rebuildIcons));
    page.Add(page.Int<B>(QStringLiteral("IconHeight"), &B::ImageHeight, {std::nullopt, 1}, TRepaint::Yes, rebuildIcons));
    // Sheet names in child order. DefaultActivePageIndex is a position in this list: with three
    // sheets, index 2 shows the third name, while -1 or 3 shows an empty cell.
    QStringList names;
    for (const auto& child : notebook.Objects) names << child->ObjectName;
    const int index = page.Block<B>().DefaultActivePageIndex;
    page.Add(PickRow(QStringLiteral("DefaultTabSheet"), names,
                     index >= 0 && index < names.size() ? names[index] : QString(), [&page](int i) {
                         // A negative pick keeps the old index. Unlike most rows, this one writes
                         // the block directly instead of through Edit.
                         if (i >= 0) page.Block<B>().DefaultActivePageIndex = i;
                         page.Changed(TRepaint::No);
                     }));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
}

// A tab sheet's icon is drawn by its notebook, so changing it rebuilds the icons of the notebook
// found above the sheet in the tree.
void ShowTabSheetProperties(TKindPage& page) {
    using B = TZxTabSheetBlock;
    TZxObject& sheet = page.Object;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Picture<B>(QStringLiteral("Icon"), &B::Icon, TRepaint::Yes, [&sheet] {
        if (TZxObject* notebook = parentRecord(sheet))
            if (TZxTabNotebook* control = notebookControl(*notebook)) control->RebuildIcons();
    }));
}

// Group box rows: caption, font, font colour and back colour.
void ShowGroupBoxProperties(TKindPage& page) {
    using B = TZxGroupBoxBlock;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
}

// Scroll box rows: font, font colour, back colour and border.
void ShowScrollBoxProperties(TKindPage& page) {
    using B = TZxScrollBoxBlock;
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

// rsNone is given as a word that is shown but not offered.
void ShowSplitterProperties(TKindPage& page) {
    using B = TZxSplitterBlock;
    // a splitter without a resize style shows "None", which is not offered
    page.Add(page.Pick<B>(QStringLiteral("ResizeStyle"),
                          TWords<TResizeStyle>{{QStringLiteral("Line"), rsLine},
                                               {QStringLiteral("Pattern"), rsPattern},
                                               {QStringLiteral("Update"), rsUpdate}},
                          &B::ResizeStyle, TRepaint::Yes, TWords<TResizeStyle>{{QStringLiteral("None"), rsNone}}));
    page.Add(page.Bool<B>(QStringLiteral("Beveled"), &B::Beveled));
    // This is the one colour row here whose SwatchColor is cleared before the row is added.
    TPropertyRow color = page.Color<B>(QStringLiteral("Color"), &B::Color);
    color.SwatchColor = nullptr;
    page.Add(std::move(color));
}
