#pragma once
// Reads and writes object records with live controls: each record gets its
// kind block and its control, placed on the page with its bounds and
// alignment. The page form builds on this to hook the controls' events.

#include "controls/object_control.h"
#include "model/object_host.h"

// The events of a kind that the page form hooks: click, double click, mouse
// enter, mouse leave, mouse down/move/up and the control's change.
struct TObjectEvents {
    bool Click = false;
    bool DblClick = false;
    bool Enter = false;
    bool Leave = false;
    bool Mouse = false;
    bool Change = false;
    bool FadeOver = false;
};
TObjectEvents ObjectEventsOf(TObjectType kind);

class TWidgetObjectHost : public IObjectHost {
public:
    TWidgetObjectHost(QWidget* pageRoot, TControlContext context) : root_(pageRoot), context_(context) {}

    bool CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) override;
    // stream null: a new object; no class block is read, the control takes
    // its kind's creation size, and the record keeps the kind block it holds
    // (its first content) or else takes the kind's defaults.
    bool CreateObjectControl(TZxObject& object, QObject* parentControl, TStream* stream);
    bool SaveObjectBlock(TZxObject& object, TStream& stream) override;
    void SyncRecordFromControl(TZxObject& object) override;
    void SetControlVisible(TZxObject& object, bool visible) override;
    void BeginChildren(TZxObject& object) override;
    void EndChildren(TZxObject& object) override;
    void ChildrenLoaded(TZxObject& object) override;

protected:
    // Called for each control made, after its properties are shown.
    virtual void ControlCreated(TObjectControl& control) {}

private:
    QWidget* root_;
    TControlContext context_;
};
