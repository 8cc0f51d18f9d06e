#pragma once
// The plain records of an open project: the project, its pages, the object-
// name tree of a page and the record of one designable object. They own no
// behaviour; their stored forms belong to the storage code.

#include "model/actions.h"
#include "model/kind_block.h"
#include "model/record_pool.h"
#include "model/types.h"
#include "model/variable.h"
#include "platform/colors.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

// One node of a page's object-name tree: lets the designer list every page's
// objects without loading the page. The children of a node read with the
// project come from the record pool, like the pages' records.
struct TObjectInfo {
    QString ObjectName;
    TObjectType ObjectType = otPanel;
    std::vector<TObjectInfo, TRecordAllocator<TObjectInfo>> Objects;
};

// One event list of an object: made only when the event is given actions.
using TEventList = TLazyActions;

// The record of one designable object on a page.
struct TZxObject : TPooledRecord {
    QString ObjectName;
    TObjectType ObjectType = otPanel;
    TAlign Align = alNone;
    bool Enable = true;
    bool Visible = true;
    bool Locked = false;
    bool MoveHandle = false;
    TCursor Cursor = 0;
    QString Hint;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TEventList OnClickActions;
    TEventList OnDblClickActions;
    TEventList OnEnterActions;
    TEventList OnLeaveActions;
    TEventList OnMouseDownActions;
    TEventList OnMouseUpActions;
    std::vector<std::unique_ptr<TZxObject>> Objects;  // children in creation order
    std::unique_ptr<TMenuItem> PopupMenu;
    // The kind's stored properties (its class block), apart from the control.
    std::unique_ptr<TKindBlock> Properties;
    // The live control made by the object factory; the record owns it.
    QPointer<QObject> ObjectControl;
    bool Selected = false;
    const void* TreeNode = nullptr;  // the designer's tree node, not owned

    TZxObject() = default;
    TZxObject(const TZxObject&) = delete;
    TZxObject& operator=(const TZxObject&) = delete;
    ~TZxObject();
};

// One page of the project.
struct TFormData {
    QString FormName;
    int32_t Position = 0;  // absolute offset of the page blob in the file read from
    int32_t OldPosition = 0;
    QString WebFormCaption;
    TColor WebFormColor = clBtnFace;
    int32_t WebFormDataPosition = 0;     // blob-relative; 0 = none recorded
    int32_t WebFormObjectsPosition = 0;  // blob-relative
    int32_t Length = 0;
    TObjectInfo ObjectInfo;  // root of the page's object-name tree, always present
    std::optional<QByteArray> FormInfoData;  // designer: the edited page's blob
    const void* TreeNode = nullptr;
};

struct TSpecialFolderInfo {
    TSpecialFolder FolderId = sfDesktop;
    QString FolderName;
};

// The project file held open for reading the pages of the open project
// (model/project_file.cpp).
class TPageFile;

// The open project. One instance exists: the global Project.
struct TZentrixProject {
    QString AppTitle;
    TAppScriptType AppScriptType = apstNone;
    double Reserved1 = 0.0;  // stored and read back unchanged
    int32_t ApplicationTypeDetail = 0;
    QString AppFileDescription;
    QString AppCompanyName;
    QString AppLegalCopyright;
    QString AppFileName;
    QString AppOutputDir;
    int32_t AppFileVersionMajor = 1;
    int32_t AppFileVersionMinor = 0;
    int32_t AppFileVersionRelease = 0;
    int32_t AppFileVersionBuild = 0;
    QByteArray AppIconFileStream;  // .ico bytes; empty = no icon
    TZxActions OnStartActions;
    TZxActions OnExitActions;
    TZxActions ReservedActions;  // stored and read back unchanged; never run
    std::vector<std::unique_ptr<TFormData>> Forms;
    TApplicationType ApplicationType = atNormal;
    int32_t WebSessionTimeout = 10;
    uint32_t WebPort = 8888;
    QString UserName;
    QString UserLabel;
    QString Password;
    QString PasswordLabel;
    QString LoginErrorMessage;
    QString LoginTitle;
    QString LoginButtonCaption;
    QString CancelButtonCaption;
    QString TerminateMessage = QStringLiteral("Good bye.");
    std::vector<PVariable> Variables;
    TZxActionsGroup CustomMethods;
    TZxActionsGroup CustomEvents;
    // Never stored; goes with the project (NewProject).
    std::shared_ptr<TPageFile> PageFile;
};
