/*
 * Gives new and pasted objects of an edited page their names, creates objects in the page's record
 * tree and reorders children. Names come from firstFreeName, counting up from 1 behind the kind's
 * display name until a predicate accepts. The predicate depends on TNameSyntax::Current(): either
 * page-wide and case-insensitive through IsNewObjectName, or limited to siblings and exact through
 * isChildName. AddNewZxObject runs a fixed order: name, kind block, size, grid snap, initial
 * content, append, then the form's control. Reads the globals SnapToGrid, GridSizeX/Y, IsDesigner,
 * Project and GeneralForm.
 */
#include "player/object_naming.h"

#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/chart.h"
#include "model/kinds/choice.h"
#include "model/kinds/containers.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/panel.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "platform/datetime.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

#include <algorithm>

namespace {
// The kind's display name followed by the first number from 1 that free accepts.
template <typename Free> QString firstFreeName(TObjectType objectType, Free free) {
    const QString base = GetObjectTypeName(objectType);
    // The loop has no bound and ends only when free accepts a name. Gaps are filled: with
    // "Button1" and "Button3" taken, "Button2" is returned.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (free(candidate)) return candidate;
    }
}

// Exact, case-sensitive comparison with direct children only; deeper descendants do not count.
bool isChildName(const TZxObject& parent, const QString& name) {
    return std::any_of(parent.Objects.begin(), parent.Objects.end(),
                       [&](const auto& child) { return child->ObjectName == name; });
}

// Parent is handled before its children, and each new name is chosen against the page as it
// stands. So once the tree has joined the page, a name just given counts as used for the
// descendants named after it.
void setPasteNames(const TZxObject* root, TZxObject& obj, bool clear) {
    if (clear) {
        if (!IsNewObjectName(root, obj.ObjectName)) obj.ObjectName.clear();
    } else if (obj.ObjectName.isEmpty()) {
        obj.ObjectName = GetNewObjectName(root, obj.ObjectType);
    }
    for (const auto& child : obj.Objects) setPasteNames(root, *child, clear);
}

// The nearest grid point (halves round up); a grid without size leaves the value.
int snapped(int value, int gridSize) {
    // With gridSize 8: 13 gives (13 + 4) / 8 * 8 = 16, 11 gives 15 / 8 * 8 = 8, and 12, exactly
    // halfway, gives 16.
    return gridSize > 0 ? (value + gridSize / 2) / gridSize * gridSize : value;
}

// Null when the object has no block or a block of another type; every case below then leaves the
// object unchanged.
template <typename Block> Block* blockOf(TZxObject& o) { return dynamic_cast<Block*>(o.Properties.get()); }

// What a new object shows at first: most kinds show their name (a month
// calendar's block starts on today by itself, a report sum shows the empty
// sum until it is given a data set and field).
void setInitialContent(TZxObject& o) {
    const QString& name = o.ObjectName;
    switch (o.ObjectType) {
    case otPanel:
        if (auto* b = blockOf<TZxPanelBlock>(o)) b->Back.Caption = name;
        break;
    case otTabSheet:
        if (auto* b = blockOf<TZxTabSheetBlock>(o)) b->Caption = name;
        break;
    case otGroupBox:
        if (auto* b = blockOf<TZxGroupBoxBlock>(o)) b->Caption = name;
        break;
    case otStandardButton:
        if (auto* b = blockOf<TZxStandardButtonBlock>(o)) b->Caption = name;
        break;
    case otImageButton:
        if (auto* b = blockOf<TZxImageButtonBlock>(o)) {
            b->Caption = name;
            // the default pictures; a web page's button shows none of its own
            if (GeneralForm) {
                // Image2 is set in the designer or for any application type but atWebStandAlone;
                // Image3 becomes the over-picture either way. Neither is set without GeneralForm.
                if (IsDesigner || Project.ApplicationType != atWebStandAlone) b->Image = GeneralForm->Image2();
                b->ImageOver = GeneralForm->Image3();
            }
        }
        break;
    case otLabel:
        if (auto* b = blockOf<TZxLabelBlock>(o)) b->Caption = name;
        break;
    case otText:
        // This kind, the chart title and the report memo take a one-line list, whereas a memo's
        // Lines is a plain string.
        if (auto* b = blockOf<TZxTextBlock>(o)) b->Lines = QStringList{name};
        break;
    case otFadeButton:
        if (auto* b = blockOf<TZxFadeButtonBlock>(o)) b->Caption = name;
        break;
    case otShape:
        if (auto* b = blockOf<TZxShapeBlock>(o)) b->Look.Caption = name;
        break;
    case otBalloon:
        if (auto* b = blockOf<TZxBalloonBlock>(o)) b->Caption = name;
        break;
    case otNote:
        if (auto* b = blockOf<TZxNoteBlock>(o)) b->Caption = name;
        break;
    case otSimpleText:
        if (auto* b = blockOf<TZxSimpleTextBlock>(o)) b->Caption = name;
        break;
    case otCheckBox:
        if (auto* b = blockOf<TZxCheckBoxBlock>(o)) b->Caption = name;
        break;
    case otRadioButton:
        if (auto* b = blockOf<TZxRadioButtonBlock>(o)) b->Caption = name;
        break;
    case otEdit:
        if (auto* b = blockOf<TZxEditBlock>(o)) b->Text = name;
        break;
    case otMaskEdit:
        if (auto* b = blockOf<TZxMaskEditBlock>(o)) b->Text = name;
        break;
    case otMemo:
        if (auto* b = blockOf<TZxMemoBlock>(o)) b->Lines = name;
        break;
    case otDateTimePicker:
        // A date-time picker starts at the current date and time rather than its name.
        if (auto* b = blockOf<TZxDateTimePickerBlock>(o)) b->DateTime = DateTimeNow();
        break;
    case otDBCheckBox:
        if (auto* b = blockOf<TZxDBCheckBoxBlock>(o)) b->Caption = name;
        break;
    case otDBRadioGroup:
        if (auto* b = blockOf<TZxDBRadioGroupBlock>(o)) b->Caption = name;
        break;
    case otDBChart:
        if (auto* b = blockOf<TZxDBChartBlock>(o)) b->Title.Text = QStringList{name};
        break;
    case otRepLabel:
        if (auto* b = blockOf<TZxRepLabelBlock>(o)) b->Caption = name;
        break;
    case otRepDBText:
        if (auto* b = blockOf<TZxRepDBTextBlock>(o)) b->Caption = name;
        break;
    case otRepMemo:
        if (auto* b = blockOf<TZxRepMemoBlock>(o)) b->Lines = QStringList{name};
        break;
    case otRepExpr:
        // A report expression starts as "SUM()" rather than its name.
        if (auto* b = blockOf<TZxRepExprBlock>(o)) b->Expression = QStringLiteral("SUM()");
        break;
    case otReport:
        o.Visible = false;  // the designer shows its control anyway
        break;
    default:
        break;
    }
}

// Children in stored order: windowless visual objects, windowed visual
// objects, non-visual objects.
int orderGroup(TObjectType kind) {
    // The non-visual test must come first: kinds such as otTimer are not in the windowless list,
    // so IsWindowedObjectType would otherwise put them in group 1.
    if (IsNonVisualObjectType(kind)) return 2;
    return IsWindowedObjectType(kind) ? 1 : 0;
}
} // namespace

bool IsNewObjectName(const TZxObject* root, const QString& objectName) {
    return !IsObjectNameInUse(root, objectName);
}

QString GetNewObjectName(const TZxObject* root, TObjectType objectType) {
    return firstFreeName(objectType, [&](const QString& name) { return IsNewObjectName(root, name); });
}

void SetPasteObjectName(const TZxObject* root, TZxObject& obj, bool clear) {
    setPasteNames(root, obj, clear);
}

QString GetUniqueChildName(const TPageFormBase& form, const TZxObject* parent, TObjectType objectType) {
    // Script syntax uses the form's page-wide name, and parent is ignored even when null.
    if (TNameSyntax::Current().IsScript()) return form.GetNewObjectName(objectType);
    if (!parent) return QStringLiteral("UnKnowObject");
    // Exact comparison means "Label2" is free beside a sibling "label2".
    return firstFreeName(objectType, [&](const QString& name) { return !isChildName(*parent, name); });
}

void SetPastedObjectName(const TPageFormBase& form, const TZxObject* parent, TZxObject* obj, bool clear) {
    if (TNameSyntax::Current().IsScript()) {
        if (obj) form.SetPasteObjectName(*obj, clear);
        return;
    }
    // In list syntax nothing happens without clear; obj's descendants are never renamed here.
    if (clear && parent && obj && isChildName(*parent, obj->ObjectName))
        obj->ObjectName = GetUniqueChildName(form, parent, obj->ObjectType);
}

TZxObject* AddNewZxObject(TZxObject* parent, TObjectType objectType, int x, int y, TPageFormBase& form) {
    if (!parent) return nullptr;
    auto object = NewZxObject();
    object->ObjectType = objectType;
    // Named before it joins parent, so the new object never competes with its own name.
    object->ObjectName = GetUniqueChildName(form, parent, objectType);
    object->Properties = CreateKindBlock(objectType);
    const TKindSize size = DefaultKindSize(objectType);
    // A size of zero or less leaves the width or height NewZxObject gave.
    if (size.Width > 0) object->Width = size.Width;
    if (size.Height > 0) object->Height = size.Height;
    if (SnapToGrid) {
        x = snapped(x, GridSizeX);
        y = snapped(y, GridSizeY);
    }
    object->Left = x;
    object->Top = y;
    // Must follow naming, since most kinds copy the name into their caption or text.
    setInitialContent(*object);
    // Taken before the move: after it, object is empty and parent's list owns the record, so the
    // returned pointer lives as long as that entry.
    TZxObject* added = object.get();
    parent->Objects.push_back(std::move(object));
    // the control is made last, from the finished record
    form.CreateNewObjectControl(*added, *parent);
    return added;
}

// Rotation shifts the children between the two indices. For A B C D, moving 1 to 3 gives A C D B,
// and moving 3 to 1 gives A D B C.
bool MoveZxObject(TZxObject* parentObject, int index, int newIndex) {
    if (!parentObject || index == newIndex) return false;
    auto& children = parentObject->Objects;
    const int count = int(children.size());
    if (index < 0 || index >= count || newIndex < 0 || newIndex >= count) return false;
    const auto from = children.begin() + index;
    const auto to = children.begin() + newIndex;
    if (index < newIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    return true;
}

void ReSetObjectsOrder(TZxObject& obj) {
    // The comparator looks only at the group, so children of one group compare equal. For example
    // Timer, Button, Label becomes Label, Button, Timer; the records are moved, not recreated.
    std::stable_sort(obj.Objects.begin(), obj.Objects.end(), [](const auto& a, const auto& b) {
        return orderGroup(a->ObjectType) < orderGroup(b->ObjectType);
    });
}
