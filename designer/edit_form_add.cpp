// Adding an object with the palette's armed kind: the container under the
// point (non-visual kinds go to the page root), the container rules, then the
// new object's record, control and tree node. A new report may take the
// usual six bands, its title band with a title label.

#include "designer/add_rules.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "controls/object_control.h"
#include "model/kinds/report_elements.h"
#include "platform/dialogs.h"
#include "player/name_lookup.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <array>

namespace {
QTreeWidgetItem* nodeOf(const TZxObject& object) {
    return static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode));
}
} // namespace

bool TEditForm::DoAddZxObject(int x, int y) {
    if (!MainForm) return false;
    const std::optional<TObjectType> armed = MainForm->ArmedPaletteKind();
    if (!armed) return false;
    const TObjectType kind = *armed;
    TZxObject* parent = pageForm_.PanelObject.get();
    QPoint offset(0, 0);
    if (!IsNonVisualObjectType(kind)) {
        parent = GetTopParentObject(x, y);
        if (const auto refusal = AddObjectRefusal(kind, parent->ObjectType)) {
            MessageDlg(refusal->Caption, refusal->Text, mtInformation);
            MainForm->PushPaletteSelect();
            return true;
        }
        // children are placed in the container's inner area
        QObject* control = parent->ObjectControl.data();
        QWidget* inner = nullptr;
        if (auto* object = dynamic_cast<TObjectControl*>(control)) inner = object->ChildParent();
        if (inner) offset = inner->mapTo(&pageForm_, QPoint(0, 0));
    }
    TZxObject* added = AddNewZxObject(parent, kind, x - offset.x(), y - offset.y(), pageForm_);
    MainForm->PushPaletteSelect();
    if (!added) return true;
    if (!added->ObjectControl) {
        // its control could not be made (already reported): the record goes too
        auto& children = parent->Objects;
        for (auto it = children.begin(); it != children.end(); ++it)
            if (it->get() == added) {
                children.erase(it);
                break;
            }
        return true;
    }
    added->Selected = true;
    MainForm->SetEditChanged(true);
    QTreeWidgetItem* parentNode = nodeOf(*parent);
    if (parentNode) MainForm->AddObjectTreeNode(parentNode, *added);
    pageForm_.ReSetObjectsOrder(parent);
    if (parentNode) MainForm->ReRangeTreeNode(parentNode);
    if (QTreeWidgetItem* node = nodeOf(*added)) MainForm->TreeView1->setCurrentItem(node);
    if (kind == otReport &&
        MessageDlg(QStringLiteral("Report"),
                   QStringLiteral("Add RepBand objects (Header, Title, Column Header, Detail, Summary and Footer) to "
                                  "the report object?"),
                   mtConfirmation, mbYesNo) == mrYes)
        addReportBands(*added);
    DoRefresh();
    return true;
}

void TEditForm::addReportBands(TZxObject& report) {
    // the bands of the usual layout, top to bottom as the report prints them
    static constexpr std::array<uint8_t, 6> kBands = {rbPageHeader, rbTitle,   rbColumnHeader,
                                                      rbDetail,     rbSummary, rbPageFooter};
    constexpr int kTitleHeight = 60;
    QTreeWidgetItem* reportNode = nodeOf(report);
    int top = 0;
    for (const uint8_t bandType : kBands) {
        TZxObject* band = AddNewZxObject(&report, otRepBand, 0, 0, pageForm_);
        if (!band) return;
        if (!band->ObjectControl) {
            // its control could not be made (already reported): the record goes too
            report.Objects.pop_back();
            return;
        }
        auto& look = static_cast<TZxRepBandBlock&>(*band->Properties);
        look.BandType = bandType;
        QRect bounds = ObjectRect(*band);
        if (bandType == rbTitle) {
            bounds.setHeight(kTitleHeight);
            addTitleLabel(*band);
        }
        // each band below the one before, so that every band can be seen and picked
        bounds.moveTop(top);
        SetObjectBounds(*band, bounds);
        top += bounds.height();
        if (auto* control = ObjectControlOf(*band)) control->ApplyProperties();
        if (reportNode && MainForm) MainForm->AddObjectTreeNode(reportNode, *band);
    }
    pageForm_.ReSetObjectsOrder(&report);
    if (reportNode && MainForm) MainForm->ReRangeTreeNode(reportNode);
}

void TEditForm::addTitleLabel(TZxObject& band) {
    TZxObject* label = AddNewZxObject(&band, otRepLabel, 0, 15, pageForm_);
    if (!label) return;
    if (!label->ObjectControl) {
        band.Objects.pop_back();
        return;
    }
    auto& text = static_cast<TZxRepLabelBlock&>(*label->Properties);
    text.Caption = QStringLiteral("Here is the Title");
    text.Alignment = raCenter;
    text.AlignToBand = true;
    text.Font.Size = 24;
    // as tall as one line of its font, so that the title shows whole
    QRect bounds = ObjectRect(*label);
    bounds.setWidth(400);
    bounds.setHeight(std::max(bounds.height(), QFontMetrics(text.Font.ToQFont()).height()));
    SetObjectBounds(*label, bounds);
    if (auto* control = ObjectControlOf(*label)) control->ApplyProperties();
}
