/*
 * Makes and saves live controls for object records on a page. CreateObjectControl reads the kind
 * block from the stream and creates the control under the right parent. It shows the block, places
 * the widget from the record's fields, then calls ControlCreated. SaveObjectBlock stores the
 * control's live state into the block before writing it, and SyncRecordFromControl copies geometry
 * and alignment back into the record. BeginChildren and EndChildren bracket loading a container's
 * children, holding its alignment off until they are placed.
 */
#include "model/controls/widget_object_host.h"

#include "model/controls/control_registry.h"
#include "model/errors.h"
#include "model/kind_block.h"
#include "platform/align_layout.h"

namespace {
void notSupported(TObjectType kind) {
    ShowErrorMessage(QStringLiteral("Object kind \"%1\" is not supported yet.").arg(ObjectTypeName(kind)));
}

// A TObjectControl parent hands out its ChildParent and a plain widget is used as it is. A null or
// non-widget parent falls back to the page root.
QWidget* childParentOf(QObject* parentControl, QWidget* root) {
    if (auto* control = dynamic_cast<TObjectControl*>(parentControl)) return control->ChildParent();
    if (auto* w = qobject_cast<QWidget*>(parentControl)) return w;
    return root;
}
} // namespace

bool TWidgetObjectHost::CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) {
    auto block = CreateKindBlock(object.ObjectType);
    if (!block) {
        notSupported(object.ObjectType);
        return false;
    }
    // The read result is kept, and the block is attached even when it failed. The method returns
    // this result even though the control is still created.
    const bool ok = block->LoadFromStream(stream);
    object.Properties = std::move(block);
    TObjectControl* control = CreateKindControl(object, childParentOf(parentControl, root_), context_);
    // When no control exists for the kind, the record keeps its block but gets no control.
    if (!control) {
        notSupported(object.ObjectType);
        return false;
    }
    // what was read is shown, also after a failed block
    control->ApplyProperties();
    QWidget* w = control->Widget();
    w->setMinimumSize(1, 1);  // every object keeps at least one pixel
    w->setGeometry(object.Left, object.Top, object.Width, object.Height);
    // The container gets an align engine before the widget's alignment is set.
    if (QWidget* container = w->parentWidget()) TAlignEngine::Attach(container);
    SetControlAlign(w, object.Align);
    // A hint that contains the character 1 gives no tooltip at all.
    w->setToolTip(object.Hint.contains(QChar(1)) ? QString() : object.Hint);
    if (object.Cursor != 0) w->setCursor(CursorShapeOf(object.Cursor));
    // With the design look, every control stays enabled and visible whatever the record says.
    w->setEnabled(object.Enable || context_.DesignLook);
    w->setVisible(object.Visible || context_.DesignLook);
    ControlCreated(*control);
    return ok;
}

bool TWidgetObjectHost::SaveObjectBlock(TZxObject& object, TStream& stream) {
    // Storing the live state first lets the saved block hold what the user changed.
    if (TObjectControl* control = ObjectControlOf(object)) control->StoreProperties();
    // A record that was never loaded gets a fresh default block to write.
    if (!object.Properties) object.Properties = CreateKindBlock(object.ObjectType);
    if (!object.Properties) {
        notSupported(object.ObjectType);
        return false;
    }
    return object.Properties->SaveToStream(stream);
}

void TWidgetObjectHost::SyncRecordFromControl(TZxObject& object) {
    if (const TObjectControl* control = ObjectControlOf(object)) {
        const QRect g = const_cast<TObjectControl*>(control)->Widget()->geometry();
        object.Left = g.left();
        object.Top = g.top();
        object.Width = g.width();
        object.Height = g.height();
        object.Align = ControlAlign(const_cast<TObjectControl*>(control)->Widget());
    }
}

void TWidgetObjectHost::SetControlVisible(TZxObject& object, bool visible) {
    if (TObjectControl* control = ObjectControlOf(object)) control->Widget()->setVisible(visible);
}

void TWidgetObjectHost::BeginChildren(TZxObject& object) {
    // Alignment in the container is turned off while children are added. EndChildren turns it on
    // again only if an engine exists.
    if (TObjectControl* control = ObjectControlOf(object))
        TAlignEngine::Attach(control->ChildParent())->DisableAlign();
}

void TWidgetObjectHost::EndChildren(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object))
        if (TAlignEngine* engine = TAlignEngine::Of(control->ChildParent())) engine->EnableAlign();
}
