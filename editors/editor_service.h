#pragma once
// The one door through which an editor opens another editor or a picker: the
// action list editor opens the arguments, If-condition and variables editors
// and nested action lists; the custom methods editor opens the action list
// editor; the arguments editor opens the value picker and the variables
// editor. Going through one service lets tests record which editor was opened
// with what (and answer for it) instead of running a modal window, and lets
// the higher subsystems (the property dialogs with the text and image
// editors, the main window's font dialog) plug in what they own.

#include "platform/colors.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

struct TVariable;
struct TZxAction;
struct TZxActions;
struct TZxActionsGroup;
class TPageFormBase;
class TPicture;
class TFont;
class TMenuItem;
class QTextEdit;
struct TListColumn;
class TImageList;
struct TStatusPanel;
struct TReportFrame;
struct TZxObject;

class IEditorService {
public:
    virtual ~IEditorService() = default;

    // The action list editor on a list; vars is the working copy of the
    // locals of the list that opens a nested one (null for a list that owns
    // its locals); the window is placed at x, y when both are non-zero.
    virtual bool EditActions(TZxActions& list, TVariable* vars, bool projectAction, int x, int y,
                             const QString& caption, bool modalResult) = 0;
    // The method-call arguments editor on an action's argument lines.
    virtual bool EditMethodVariables(const QString& cap, TPageFormBase* form, TZxAction& action, bool isWeb,
                                     TVariable* localVars) = 0;
    // The If-condition editor on an action's condition kind and operands.
    virtual bool EditIfCondition(TZxAction& action, bool projectAction, bool isModalResult) = 0;
    // The variables editor: the locals when given, else the page's variables
    // when a page is given, else the project's.
    virtual bool EditVariables(TPageFormBase* form, TVariable* localVariables) = 0;
    // The custom methods editor on the project's or a page's custom methods.
    virtual bool EditCustomMethods(bool isProject, TZxActionsGroup& customMethods) = 0;
    // The date-time value picker on a serial number held as text.
    virtual bool SelectValue(QString& es) = 0;
    // The list picker: the index of the chosen line, or -1.
    virtual int SelectObject(const QStringList& strings, int index) = 0;
    // The colour picker.
    virtual bool SelectColor(TColor& color) = 0;
    // The text editor on a text as one string.
    virtual bool EditText(QString& text) = 0;
    // The picture editor (icons only when iconOnly).
    virtual bool EditImage(TPicture& picture, bool iconOnly) = 0;
    // The font dialog.
    virtual bool GetFont(TFont& font) = 0;
    // The menu editor on a menu's root item (its items are the menu's top
    // items); True when the menu was rebuilt. None until the property dialogs
    // install themselves.
    virtual bool EditMenu(TMenuItem& menu) { return false; }
    // The status-bar panels editor; True when the panels were rebuilt.
    virtual bool EditStatusBar(std::vector<TStatusPanel>& panels) { return false; }
    // The rich text editor on a control's content; True when it was replaced.
    virtual bool EditRichText(QTextEdit* control) { return false; }
    // The edit-mask dialog; True when the mask was replaced.
    virtual bool EditMask(QString& mask) { return false; }
    // The list view column editor; True when the columns were replaced.
    virtual bool EditListViewColumn(std::vector<TListColumn>& columns) { return false; }
    // The items editor of a list-view or tree-view object, placed at x, y
    // when both are non-zero; True when the object's items were replaced.
    virtual bool EditViewItems(TZxObject* object, int formX, int formY) { return false; }
    // The image list editor on an image-list object's images and transparent
    // colour; True when the images were replaced.
    virtual bool EditImageList(TImageList& imageList, TColor tranColor) { return false; }
    // The frame dialog on a report, band or element frame; True when the
    // frame was rewritten.
    virtual bool EditReportFrame(TReportFrame& frame) { return false; }
    // True once the property dialogs have installed their editors.
    virtual bool HasPropertyDialogs() const { return false; }
    // The date picker, and the date-time picker in date or time mode, on a
    // serial date-time.
    virtual bool SelectDate(double& date);
    virtual bool SelectDateTime(bool dateMode, double& dateTime);
};

// What the application uses unless a higher subsystem installs its own: the
// editors of this library, the designer's pickers and the dialog service's
// font dialog. The text and picture editors live in a higher subsystem: they
// report no change until that subsystem derives from this class and installs
// itself.
class TDefaultEditorService : public IEditorService {
public:
    bool EditActions(TZxActions& list, TVariable* vars, bool projectAction, int x, int y, const QString& caption,
                     bool modalResult) override;
    bool EditMethodVariables(const QString& cap, TPageFormBase* form, TZxAction& action, bool isWeb,
                             TVariable* localVars) override;
    bool EditIfCondition(TZxAction& action, bool projectAction, bool isModalResult) override;
    bool EditVariables(TPageFormBase* form, TVariable* localVariables) override;
    bool EditCustomMethods(bool isProject, TZxActionsGroup& customMethods) override;
    bool SelectValue(QString& es) override;
    int SelectObject(const QStringList& strings, int index) override;
    bool SelectColor(TColor& color) override;
    bool EditText(QString& text) override;
    bool EditImage(TPicture& picture, bool iconOnly) override;
    bool GetFont(TFont& font) override;
};

// The page form that holds the page edited in the designer (the designer's
// `ZentrixForm`; none until the designer shows a page); the If-condition
// editor lists its objects.
TPageFormBase* EditedPageForm();

IEditorService& Editors();
// Installs a service; null restores the default.
void SetEditorService(std::unique_ptr<IEditorService> service);
