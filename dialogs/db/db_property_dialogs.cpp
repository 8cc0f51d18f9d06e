/*
 * Adapts the database dialogs to the model's property-dialog interface: each override forwards to
 * the matching free Edit function and returns its result. The page-root callback given to
 * InstallDBDialogs is kept for the connections dialog, which uses it to count and detach the
 * page's data sets attached to a connection.
 */
#include "dialogs/db/db_property_dialogs.h"

#include "dialogs/db/attached_data_sets.h"
#include "dialogs/db/db_connections_form.h"
#include "dialogs/db/db_grid_columns_form.h"
#include "dialogs/db/db_grid_options_form.h"
#include "dialogs/db/field_formats_form.h"
#include "dialogs/db/sql_params_form.h"
#include "dialogs/db/table_cal_fields_form.h"
#include "dialogs/db/table_fields_form.h"
#include "editors/editor_service.h"
#include "model/general_form.h"
#include "model/services.h"

namespace {
class TDBPropertyDialogs final : public IPropertyDialogs {
public:
    explicit TDBPropertyDialogs(std::function<TZxObject*()> pageRoot) : pageRoot_(std::move(pageRoot)) {}
    bool EditDBConnections() override {
        // Without a general form there are no connections to edit, so nothing changes.
        if (!GeneralForm) return false;
        TDBConnectionsForm form(GeneralForm->DBConnections);
        // Both callbacks call root() each time they run, so they see the page current at that
        // moment; a null root is passed on as it is.
        form.AttachedDataSets = [this](const TZxDBConnection& c) { return CountAttachedDataSets(root(), c); };
        form.DetachDataSets = [this](TZxDBConnection& c) { ::DetachDataSets(root(), c); };
        return form.EditDBConnections();
    }
    // The dialogs that list the page's objects work on the edited page.
    bool EditTableFields(TZxObject& dataSet) override {
        // With no edited page, these overrides return false without opening a dialog.
        const TPageFormBase* page = EditedPageForm();
        return page && ::EditTableFields(&dataSet, *page);
    }
    bool EditTableCalFields(TZxObject& dataSet) override { return ::EditTableCalFields(&dataSet); }
    bool EditSQLParams(TZxObject& query) override {
        const TPageFormBase* page = EditedPageForm();
        return page && ::EditSQLParams(&query, *page);
    }
    bool EditFieldFormats(TZxObject& dataSet) override { return ::EditFieldFormats(&dataSet); }
    bool EditDBGridColumns(TZxDBGridBlock& grid, bool web) override {
        TPageFormBase* page = EditedPageForm();
        return page && ::EditDBGridColumns(grid, *page, web);
    }
    bool EditDBGridOptions(uint16_t& options) override { return ::EditDBGridOptions(options); }

private:
    // Null when no callback was installed.
    TZxObject* root() const { return pageRoot_ ? pageRoot_() : nullptr; }
    std::function<TZxObject*()> pageRoot_;
};
} // namespace

void InstallDBDialogs(std::function<TZxObject*()> pageRoot) {
    // The unique_ptr hands ownership of the new dialogs object to SetPropertyDialogs.
    SetPropertyDialogs(std::make_unique<TDBPropertyDialogs>(std::move(pageRoot)));
}
