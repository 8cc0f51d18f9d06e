#pragma once
// Reads and writes object records with live controls: each record gets its
// kind block and its control, placed on the page with its bounds and
// alignment. The page form builds on this to hook the controls' events.

#include "model/controls/object_control.h"
#include "model/object_host.h"

class TWidgetObjectHost : public IObjectHost {
public:
    TWidgetObjectHost(QWidget* pageRoot, TControlContext context) : root_(pageRoot), context_(context) {}

    bool CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) override;
    bool SaveObjectBlock(TZxObject& object, TStream& stream) override;
    void SyncRecordFromControl(TZxObject& object) override;
    void SetControlVisible(TZxObject& object, bool visible) override;
    void BeginChildren(TZxObject& object) override;
    void EndChildren(TZxObject& object) override;

protected:
    // Called for each control made, after its properties are shown.
    virtual void ControlCreated(TObjectControl& control) {}

private:
    QWidget* root_;
    TControlContext context_;
};
