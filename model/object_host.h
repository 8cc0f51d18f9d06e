#pragma once
// What reading and writing object records needs of the page that holds the
// objects: creating a record's control (the player's object factory) or only
// its kind block (the web runtime, tests, clipboard work), and the few
// control operations the reader steps through. The data-only host creates
// kind blocks and no controls.

#include "platform/menus.h"
#include "platform/streams.h"

#include <QtCore/QObject>

struct TZxObject;

class IObjectHost {
public:
    virtual ~IObjectHost() = default;
    // Creates the record's kind block (and, on a page form, its control under
    // parentControl, linked and with its events hooked), then reads the class
    // block from the stream. False on failure (already reported).
    virtual bool CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) = 0;
    // Writes the record's class block; a control first writes its current
    // state into the record's kind block.
    virtual bool SaveObjectBlock(TZxObject& object, TStream& stream) = 0;
    // Copies the control's current bounds and alignment into the record.
    virtual void SyncRecordFromControl(TZxObject& object) {}
    virtual void SetControlVisible(TZxObject& object, bool visible) {}
    // Alignment of a container's children is suspended while they are added.
    virtual void BeginChildren(TZxObject& object) {}
    virtual void EndChildren(TZxObject& object) {}
    // After a container's children are read (a tab notebook selects its page).
    virtual void ChildrenLoaded(TZxObject& object) {}
    // The click handler of the items of an object's popup menu.
    virtual TMenuItem::ClickHandler PopupItemClickHandler() { return {}; }
};

// Reads and writes kind blocks only; a kind whose block is not available
// fails with a clear message.
class TDataObjectHost final : public IObjectHost {
public:
    bool CreateObjectControl(TZxObject& object, QObject* parentControl, TStream& stream) override;
    bool SaveObjectBlock(TZxObject& object, TStream& stream) override;
};
