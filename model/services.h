#pragma once
// What the model and the player call of the subsystems built on top of them:
// the designer workspace (progress window, design-surface refresh, project
// changed flag), the property dialogs (database connections editor) and the
// web runtime (the session of the calling worker thread). Each is an interface
// with a harmless default, so storage runs in tests and in a player where
// those subsystems are absent; the higher subsystem installs its own.

#include <QtCore/QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TFormData;
struct TZxObject;
class TZxDBGridBlock;

class IDesignerServices {
public:
    virtual ~IDesignerServices() = default;
    // The modeless progress window of long saves and builds.
    virtual void ShowProgress(const QString& caption, int maxPosition) {}
    virtual void DoProgressPosition(int position) {}
    virtual void CloseProgress() {}
    // Brings the design surface up to date with the edited page.
    virtual void DoRefresh() {}
    // Sets ProjectChanged (and, when true, clears IsFreshProject).
    virtual void SetProjectChanged(bool value);
    // A new project's first page: resets the designer's page form to an empty
    // page with the page's name as caption and stores it into the page, which
    // so gets its in-memory blob. The default leaves the page without one (a
    // project made so cannot be saved); TPageFormDesignerServices
    // (player/page_form_services.h) does it through a page form.
    virtual void InitFirstPage(TFormData& page) {}
};

class IPropertyDialogs {
public:
    virtual ~IPropertyDialogs() = default;
    // The modal database connections editor; true when the user changed something.
    virtual bool EditDBConnections() { return false; }
    // The data set dialogs on a table or query object of the edited page:
    // lookup fields, calculated fields, SQL parameters (queries only) and
    // display formats; true only when the object's definitions were changed.
    virtual bool EditTableFields(TZxObject& dataSet) { return false; }
    virtual bool EditTableCalFields(TZxObject& dataSet) { return false; }
    virtual bool EditSQLParams(TZxObject& query) { return false; }
    virtual bool EditFieldFormats(TZxObject& dataSet) { return false; }
    // The grid's columns dialog (a web project's columns show their link
    // field); true when anything was changed.
    virtual bool EditDBGridColumns(TZxDBGridBlock& grid, bool web) { return false; }
    // The grid's options dialog; true when OK was pressed, options then updated.
    virtual bool EditDBGridOptions(uint16_t& options) { return false; }
};

class TIWUserSession;  // a browser session of the web runtime
class TZxDBConnection;
using TDBConnectionList = std::vector<std::unique_ptr<TZxDBConnection>>;

class IWebRuntime {
public:
    virtual ~IWebRuntime() = default;
    // The session of the browser request the calling thread serves; none outside a web player.
    virtual TIWUserSession* CurrentWebSession() { return nullptr; }
    // The database connections of that session; none outside a web player.
    virtual TDBConnectionList* SessionDBConnections() { return nullptr; }
};

IDesignerServices& DesignerServices();
IPropertyDialogs& PropertyDialogs();
IWebRuntime& WebRuntime();
// Install a subsystem's own implementation; null restores the default.
void SetDesignerServices(std::unique_ptr<IDesignerServices> services);
void SetPropertyDialogs(std::unique_ptr<IPropertyDialogs> dialogs);
void SetWebRuntime(std::unique_ptr<IWebRuntime> runtime);
