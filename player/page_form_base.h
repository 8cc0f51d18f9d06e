#pragma once
// The page form as the interpreter sees it: the page's variables, custom
// methods and events, its object tree and main menu, its result as a modal
// page, and DoAction, which runs one action on the page. The player's page
// window derives from it; tests use it directly, without widgets.

#include "model/kinds/data_set_commands.h"
#include "model/kinds/database.h"
#include "model/live_objects.h"
#include "model/object_host.h"
#include "model/page_form.h"
#include "model/records.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TPageFormBase : public IPageForm, public IDataSetForm {
public:
    TPageFormBase();
    ~TPageFormBase() override;

    // Runs one action on this page. Page commands need the page window and
    // are not available in this base; every other command goes to
    // ExecuteAppCommand with this page.
    virtual void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables);

    // The page's stored block (PAGE BLOB), written at the stream's position.
    bool SaveToStream(TStream& stream);
    // Reads a page block into this form and builds its objects. With
    // isGotoPage (a page switch inside one window) the window keeps its own
    // border, style, transparency, alpha and fade, position, size, close
    // actions and menu.
    bool LoadFromStream(TStream& stream, bool isGotoPage) override;
    // Resets the form to an empty new page with the caption.
    void InitForm(const QString& caption);
    // Stores the page this form shows into its page record: the object-name
    // tree rebuilt from the objects, the caption and the root panel's colour
    // for the web pages, the page blob as the page's in-memory blob and the
    // blob's two web positions. False for no record or a failed write (the
    // record then keeps the blob it had). Clears DataChanged on success.
    bool StoreFormData(TFormData* formData);

    // Brings an object's kind block up to date with what its control shows
    // (checked state, selected item), before conditions read it. Nothing to
    // do without controls.
    void SyncObjectState(TZxObject& object) override {}

    // The data-set commands (model/kinds/data_set_commands.h): the data set
    // of the table or query object named Param1; nothing for any other object.
    void DoDataSetAction(const TZxAction& action) { RunDataSetCommand(*this, action, TPageLevel::Desktop); }

    // --- database wiring (player/db_wiring.cpp) ---
    // After a page has been read: links the top-level table and query
    // objects to their connections, builds their lookup and calculated
    // fields, opens those stored open, links master tables, and binds the
    // data-aware controls at any depth to the data sources they name.
    void DoDBObjects();
    // Gives the object's data set persistent fields: one per column, then
    // the lookup and calculated fields. Leaves the data set closed; when it
    // cannot be opened, with the persistent fields it had before.
    void SetDataSetLookupFields(TZxObject& object, int errorMessage);
    // Binds object and its descendants to the data sources they name.
    void BindObjectDataSources(TZxObject& object);
    // Computes the calculated fields of the top-level object that owns
    // dataSet, then fires its "OnCalcFields".
    void DataSetCalcFields(TDataSet& dataSet);
    // The field's text by its object's display format.
    void DBDataSetFieldGetText(TField& sender, QString& text, bool displayText) override;
    // Closes the data sets of the top-level table and query objects.
    void CloseDataSets();
    // The top-level table or query object whose data set is dataSet; null when none.
    TZxObject* DataSetOwner(const TDataSet* dataSet) const;

    // The page's variables ("~name" in list syntax).
    PVariable GetVariable(const QString& variableName) const;
    TZxObject* GetZxObjectFromName(const QString& objectName) const;
    TMenuItem* GetMenuItemFromName(const QString& menuItemName) const;
    // The image list of the image-list object of that name, the data source
    // of the table or query object of that name; none for another kind or an
    // object without its live part.
    TImageList* GetImageListFromName(const QString& objectName) const;
    TDataSource* GetDataSourceFromName(const QString& objectName) const;
    // Runs the first custom method of this page of that name; false when none.
    bool CallCustomMethod(const QString& methodName);
    TZxActions* GetCustomMethod(const QString& methodName);
    void GetCustomMethodNames(QStringList& names) const;
    void GetVariableNames(QStringList& names, const QString& typeLetters, bool allowObjects) const;

    // Name lists for the action editors (player/page_name_lists.cpp). Each
    // appends (without clearing) the page's objects of some kinds, walked
    // depth first in child order, each by its path of names from the page
    // root joined by " - " (a top-level object by its name), or by its bare
    // name where noted; the root itself is never listed.
    void GetFontObjectNames(QStringList& names) const;
    void GetBackColorObjectNames(QStringList& names) const;
    // Then the status bar panels ("StatusBar - Panel[i]") and the menu bar items.
    void GetTextNames(QStringList& names) const;
    // Then the menu bar items.
    void GetSelectObjectNames(QStringList& names) const;
    // Every kind but the tab sheet, then the menu bar items.
    void GetEnableVisibleNames(QStringList& names) const;
    void GetImageNames(QStringList& names) const;
    // Bare names in script syntax.
    void GetListViewNames(QStringList& names) const;
    void GetDBGridObjectNames(QStringList& names) const;
    void GetDBQueryObjectNames(QStringList& names) const;
    void GetDataSetObjectNames(QStringList& names) const;
    void GetSetDataSetFieldValueObjectNames(QStringList& names) const;
    void GetDataSetLocateObjectNames(QStringList& names) const;
    // Bare names in script syntax.
    void GetSQLParamObjectNames(QStringList& names) const;
    void GetImageListNames(QStringList& names) const;
    void GetReportNames(QStringList& names) const;
    void GetChartNames(QStringList& names) const;
    // Panels and charts; bare names in script syntax.
    void GetRepContainerObjectNames(QStringList& names) const;
    // The menu bar's items (separators skipped), each followed by its
    // sub-items: their paths in list syntax, "MenuBar." + name in script syntax.
    void GetMenuBarItemNames(QStringList& names) const;
    // The receivers of object-method calls.
    void GetCallMethodObjectNames(QStringList& names) const;
    // Empties names; for a list box or combo box object, "i - text" per item.
    static void GetObjectItemNames(const TZxObject* object, QStringList& names);

    // New-object naming and the order of objects (player/object_naming.h).
    bool IsNewObjectName(const QString& objectName) const;
    QString GetNewObjectName(TObjectType objectType) const;
    void SetPasteObjectName(TZxObject& obj, bool clear) const;
    // Moves a child within its parent's children, then restores the order of
    // the kind groups (ReSetObjectsOrder).
    void MoveZxObject(TZxObject* parentObject, int index, int newIndex);
    // Orders obj's children: windowless, windowed, then non-visual objects.
    // Here the records only; the page window also brings the control of each
    // non-visual object to the front.
    virtual void ReSetObjectsOrder(TZxObject* obj);
    // Gives a new object record, already complete and appended to parent's
    // children, its control under parent's control (AddNewZxObject). Nothing
    // to do without controls.
    virtual void CreateNewObjectControl(TZxObject& object, TZxObject& parent) {}

    // What builds the objects of a loaded page: the page window gives its
    // widget host; without one the objects get their kind blocks only.
    virtual IObjectHost* ObjectHost() { return nullptr; }
    virtual QObject* RootParentControl() { return nullptr; }
    // Called after a load (also one that failed part way), for the page
    // window to show the settings.
    virtual void PageLoaded(bool isGotoPage) {}
    // Called at the end of InitForm, for the page window to show the empty
    // page and drop its own settings.
    virtual void FormInitialized() {}
    // The click handler of the page's menu items (the page window runs
    // their actions).
    virtual TMenuItem::ClickHandler MenuItemClickHandler() { return {}; }

    std::vector<PVariable> Variables;
    TZxActionsGroup CustomMethods;
    TZxActionsGroup CustomEvents;
    // The page's root object record ("PagePanel"); its Objects are the top-level objects.
    std::unique_ptr<TZxObject> PanelObject;
    std::unique_ptr<TMenuItem> MainMenu;
    // The page's result as a modal page (0 none, 1 OK, 2 Cancel, ...).
    int32_t FormResult = 0;

    // The window settings the page block stores.
    QString Caption;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TBorderStyle BorderStyle = bsSizeable;
    TFormPositionType FormPositionType = fptScreen;
    int32_t FormPositionMargin = 0;
    TFormPosition FormPosition = fpCenter;
    TWindowState FormWindowState = wsNormal;
    TFormStyle FormStyle = fsNormal;
    bool TransparentColor = false;
    TColor TransparentColorValue = 0;
    int32_t FormAlpha = 100;
    bool FormFade = true;
    int32_t FormFadeInStep = 10;
    int32_t FormFadeOutStep = 10;
    TPicture Icon;
    TZxActions OnShowActions;
    TZxActions OnCloseActions;
    int32_t StatusBarHeight = 19;
    TFont StatusBarFont;
    std::vector<TStatusPanel> StatusPanels;
    int32_t FormPositionX = 0;
    int32_t FormPositionY = 0;
    int32_t Width = 696;
    int32_t Height = 480;
};
