#pragma once
// What the method catalogue asks of the interpreter and of the receivers it
// is given. The catalogue comes before the player in the order of building,
// so it declares these and the player (or, in a web application, the web
// runtime) provides them: ICatalogueHost once at start-up, ICataloguePage on
// each page form. The defaults do nothing, so the catalogue runs in tests
// and in the designer without a player.

#include "model/variable.h"
#include "platform/font.h"
#include "platform/menus.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

// The page form operations of the Form kind's methods, implemented by the
// player's page form and by the web page form. A receiver in slot 0 is a
// page form when its QObject is also an ICataloguePage.
class ICataloguePage {
public:
    virtual ~ICataloguePage() = default;
    // The window caption (web: the page's title).
    virtual QString PageCaption() const { return {}; }
    virtual void SetPageCaption(const QString& caption) {}
    // Desktop: closes the page once the running action list has finished;
    // web: goes back to the previous page of the session.
    virtual void ClosePage() {}
    // Desktop: switches this window to page pageIndex once the running list
    // has finished. Web: shows the page at once, with a history entry when
    // asSub is true (so that closing it returns here).
    virtual void ShowPage(int pageIndex, bool asSub) {}
    // The flag that the page's close query starts with.
    virtual void SetCanClose(bool canClose) {}
    // Runs the page's custom method of that name; false when it has none.
    virtual bool CallCustomMethod(const QString& methodName) { return false; }
    // Shows or hides the page without running its OnShow actions.
    virtual void SetPageVisible(bool visible) {}
    // Web: ends the browser session.
    virtual void EndSession() {}
};

enum class TControlFlag { Enabled, Visible };

class ICatalogueHost {
public:
    virtual ~ICatalogueHost() = default;

    // The page form whose action list makes the current call: in a web
    // player the web page form of the calling session; none for the project's
    // own lists (OnStart, OnExit, project custom methods).
    virtual QObject* CallingPage() { return nullptr; }
    // The application's main page form; none in the designer.
    virtual QObject* MainPage() { return nullptr; }
    // Opens page pageIndex of the project: mode 0 in a new window, 1 as a
    // modal window (returns once it has closed), 2 as the full-screen
    // background. Returns the page form when one is handed out.
    virtual QObject* OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) { return nullptr; }
    // Frees a modal page form that OpenPage returned.
    virtual void ReleasePage(QObject* page) {}
    // Runs the project's custom method of that name; false when none.
    virtual bool CallProjectCustomMethod(const QString& methodName) { return false; }
    // Minimises the application's windows, and restores them (the App
    // kind's "Minimize" and "Restore", which its list does not offer).
    virtual void MinimizeApplication() {}
    virtual void RestoreApplication() {}

    // Web: shows text in the browser of the calling session as a message of
    // the web application (the Dialogs kind's "MessageDialog").
    virtual void ShowWebMessage(const QString& text) {}

    // Web controls of a web page, for the generic methods (SetEnabled,
    // GetEnabled, SetVisible, GetVisible): false or nothing when the receiver
    // is not a web control whose flag the runtime sets or reads.
    virtual bool SetWebControlFlag(QObject* control, TControlFlag flag, bool value) { return false; }
    virtual std::optional<bool> GetWebControlFlag(QObject* control, TControlFlag flag) { return std::nullopt; }

    // The report kind's methods, on the report whose control is report (a
    // desktop page's): the preview window, printing on the default printer,
    // the printer setup dialog, and export to a file by format number.
    virtual void PreviewReport(QObject* report) {}
    virtual void PrintReport(QObject* report) {}
    virtual void ReportPrinterSetup(QObject* report) {}
    virtual void ExportReportToFile(QObject* report, int filterId, const QString& fileName) {}
};

// The installed host; the default one until a subsystem installs its own.
ICatalogueHost& CatalogueHost();
// Installs a host; null restores the default. Only before methods run (at
// start-up, or in a test), never while a web server's workers call methods.
void SetCatalogueHost(std::unique_ptr<ICatalogueHost> host);

// A receiver that is plain data rather than a QObject (a menu item, a status
// bar panel): the caller wraps it for the length of one call and puts the
// wrapper into slot 0's PointerValue. OnChange, when set, runs after a
// method changed the item, so that its owner can redraw it.
template <typename T> class TDataReceiver : public QObject {
public:
    explicit TDataReceiver(T& target) : Target(target) {}
    void NotifyChange() {
        if (OnChange) OnChange();
    }
    T& Target;
    std::function<void()> OnChange;
};
using TMenuItemReceiver = TDataReceiver<TMenuItem>;
using TStatusPanelReceiver = TDataReceiver<TStatusPanel>;
// A font in an object variable (the Font kind's receiver): a control's font
// on the desktop, the web framework's font in a web application.
using TFontReceiver = TDataReceiver<TFont>;
using TWebFontReceiver = TDataReceiver<TIWFont>;

// True when the pointer value refers to a live object or variable.
bool IsPointerValueSet(const TPointerValue& value);
// The live object a slot's pointer value refers to; null for a nil slot, a
// variable reference or a dead object.
QObject* ReceiverObject(const TVariable* slot);
// The receiver as T (a control class, ICataloguePage, a data receiver); null
// when it is something else.
template <typename T> T* ReceiverAs(const TVariable* slot) { return dynamic_cast<T*>(ReceiverObject(slot)); }
