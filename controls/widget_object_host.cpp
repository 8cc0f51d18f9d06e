#include "controls/widget_object_host.h"

#include "controls/control_registry.h"
#include "model/errors.h"
#include "model/kind_block.h"
#include "platform/align_layout.h"

#include <algorithm>

namespace {
// Qt keeps a rectangle's right and bottom edges as left + width - 1 in an
// int, so stored bounds near the integer limits overflow there. A control is
// placed within Qt's largest widget size (16,777,215) each way; the record
// keeps the stored values.
constexpr int kMaxShownCoordinate = QWIDGETSIZE_MAX;

QRect shownBounds(int left, int top, int width, int height) {
    const auto coordinate = [](int v) { return std::clamp(v, -kMaxShownCoordinate, kMaxShownCoordinate); };
    const auto extent = [](int v) { return std::clamp(v, 0, kMaxShownCoordinate); };
    return QRect(QPoint(coordinate(left), coordinate(top)), QSize(extent(width), extent(height)));
}

QRect shownBounds(const TZxObject& o) { return shownBounds(o.Left, o.Top, o.Width, o.Height); }

QWidget* childParentOf(QObject* parentControl, QWidget* root) {
    if (auto* control = dynamic_cast<TObjectControl*>(parentControl)) return control->ChildParent();
    if (auto* w = qobject_cast<QWidget*>(parentControl)) return w;
    return root;
}
} // namespace

TObjectEvents ObjectEventsOf(TObjectType kind) {
    constexpr TObjectEvents cdelm{true, true, true, true, true, false};
    constexpr TObjectEvents cdelmCh{true, true, true, true, true, true};
    switch (kind) {
    case otPanel:
    case otTabNotebook:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otSplitter:
    case otStandardButton:
    case otImageButton:
    case otImage:
    case otSimpleText:
    case otRichText:
    case otBevel:
    case otDBText:
    case otDBCheckBox:
    case otDBListBox:
    case otDBRadioGroup:
    case otDBLookupListBox:
    case otDBLookupComboBox:
    case otDBRichText:
    case otDBImage:
    case otDBChart:
    case otCheckBox:
    case otRadioButton:
    case otListBox:
    case otTreeView:
    case otListView:
    case otMediaPlayer:
    case otImageList:
    case otFlashPlayer:
    case otPDFReader: return cdelm;
    case otMemo:
    case otDBEdit:
    case otDBMemo:
    case otDBComboBox:
    case otEdit:
    case otComboBox:
    case otMaskEdit:
    case otSpinEdit:
    case otDateTimePicker: return cdelmCh;
    case otLabel:
    case otText:
    case otFadeButton:
    case otShape:
    case otBalloon:
    case otNote: return {true, true, true, true, true, false, true};
    case otSlideShow: return {true, true, true, true, true, true, true};
    case otColorBox: return {true, true, true, true, false, true};
    case otMonthCalendar: return {true, true, true, true, false, false};
    case otTrackBar: return {false, false, false, false, false, true};
    case otProgressBar: return {false, false, true, true, true, false};
    case otDBGrid: return {false, false, true, true, false, false};
    case otScrollBar: return {false, false, true, true, false, true};
    default: return {};  // data sets, reports and their parts, timer, browser, variable list
    }
}

bool TWidgetObjectHost::CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) {
    return CreateObjectControl(object, parentControl, &stream);
}

bool TWidgetObjectHost::CreateObjectControl(TZxObject& object, QObject* parentControl, TStream* stream) {
    if (object.ObjectType >= kObjectTypeCount) {
        ShowUnknownObjectType();
        return false;
    }
    // a record has one control: a control made before goes first
    if (object.ObjectControl) delete object.ObjectControl.data();
    object.ObjectControl = nullptr;

    bool ok = true;
    if (stream || !object.Properties || object.Properties->ObjectType() != object.ObjectType) {
        auto block = CreateKindBlock(object.ObjectType);
        if (!block) {
            ShowUnknownObjectType();
            return false;
        }
        ok = stream ? block->LoadFromStream(*stream) : true;
        object.Properties = std::move(block);
    }
    // else a new object whose record already holds its first content
    auto* parentObject = dynamic_cast<TObjectControl*>(parentControl);
    if (object.ObjectType == otTabSheet &&
        !(parentObject && parentObject->ZxObject && parentObject->ZxObject->ObjectType == otTabNotebook)) {
        ShowErrorMessage(QStringLiteral("A tab sheet can only be placed on a tab notebook."));
        return false;
    }
    TObjectControl* control = CreateKindControl(object, childParentOf(parentControl, root_), context_);
    if (!control) {
        ShowUnknownObjectType();
        return false;
    }
    if (!stream) control->TakeNewObjectDefaults();
    // what was read is shown, also after a failed block
    control->ApplyProperties();
    if (ok) control->BlockLoaded();
    QWidget* w = control->Widget();
    w->setMinimumSize(std::max(1, w->minimumWidth()), std::max(1, w->minimumHeight()));  // at least one pixel
    // a container that places the control itself also shows it
    const bool adopted = parentObject && parentObject->AdoptChild(*control);
    if (adopted) {
        // its container gives it bounds
    } else if (stream) {
        w->setGeometry(shownBounds(object));
    } else {
        // a new object takes its kind's creation size; a kind that gives
        // only a width keeps the control's natural height
        const TKindSize size = DefaultKindSize(object.ObjectType);
        w->setGeometry(shownBounds(object.Left, object.Top, size.Width,
                                   size.Height > 0 ? size.Height : w->sizeHint().height()));
    }
    if (!adopted) control->BoundsApplied();
    if (!adopted) {
        if (QWidget* container = w->parentWidget()) TAlignEngine::Attach(container);
        SetControlAlign(w, object.Align);
    }
    w->setToolTip(object.Hint.contains(QChar(1)) ? QString() : object.Hint);
    ApplyCursor(*w, object.Cursor);
    w->setEnabled(object.Enable);  // on the design surface too: a disabled object looks disabled
    // on the design surface every object is shown, whatever the record says
    if (!adopted) w->setVisible((object.Visible && control->ShownAtRunTime()) || context_.DesignLook);
    ControlCreated(*control);
    return ok;
}

bool TWidgetObjectHost::SaveObjectBlock(TZxObject& object, TStream& stream) {
    if (TObjectControl* control = ObjectControlOf(object)) control->StoreProperties();
    if (!object.Properties) object.Properties = CreateKindBlock(object.ObjectType);
    if (!object.Properties) {
        ShowUnknownObjectType();
        return false;
    }
    return object.Properties->SaveToStream(stream);
}

void TWidgetObjectHost::SyncRecordFromControl(TZxObject& object) {
    if (const TObjectControl* control = ObjectControlOf(object)) {
        const QRect g = const_cast<TObjectControl*>(control)->Widget()->geometry();
        // a control where the record places it keeps the stored values,
        // also those beyond what a control can show
        if (g != shownBounds(object)) {
            object.Left = g.left();
            object.Top = g.top();
            object.Width = g.width();
            object.Height = g.height();
        }
        object.Align = ControlAlign(const_cast<TObjectControl*>(control)->Widget());
    }
}

void TWidgetObjectHost::SetControlVisible(TZxObject& object, bool visible) {
    // a notebook shows and hides its sheets itself
    if (object.ObjectType == otTabSheet) return;
    // an object seen only on the design surface stays hidden elsewhere
    if (TObjectControl* control = ObjectControlOf(object))
        control->Widget()->setVisible(visible && (control->ShownAtRunTime() || context_.DesignLook));
}

void TWidgetObjectHost::BeginChildren(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object))
        TAlignEngine::Attach(control->ChildParent())->DisableAlign();
}

void TWidgetObjectHost::ChildrenLoaded(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object)) control->ChildrenLoaded();
}

void TWidgetObjectHost::EndChildren(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object))
        if (TAlignEngine* engine = TAlignEngine::Of(control->ChildParent())) engine->EnableAlign();
}
