// The data-set commands of the web executor: paging a grid here, the others
// through the routine the desktop page shares (model/kinds/data_set_commands.h).

#include "model/kinds/data_set_commands.h"
#include "model/kinds/grid_navigator.h"
#include "web/user_session.h"
#include "web/web_form.h"

// Returns true when the action is handled here, even when nothing runs; false lets the executor's
// default branch try it as a variable command.
bool TWebForm::DoDataSetCommand(const TZxAction& a) {
    if (a.Command == ctDBGridNextPage || a.Command == ctDBGridPriorPage) {
        TZxObject* o = GetZxObjectFromName(a.Param1);
        // A name that is unknown or not a grid still counts as handled, so nothing else runs.
        if (!o || o->ObjectType != otDBGrid) return true;
        const auto& grid = static_cast<const TZxDBGridBlock&>(*o->Properties);
        TDataSource* source = GetDataSourceFromName(grid.DataSetName);
        TDataSet* set = source ? source->DataSet() : nullptr;
        if (!set || !set->Active()) return true;
        // Paging needs FromStart off and RowLimit above zero, or a message names the property
        // instead. With RowLimit 20, Next Page moves the current record 20 forward and Prior Page
        // 20 back.
        if (grid.WebFromStart)
            session_.ShowMessage(QStringLiteral("For this action, the property \"FromStart\" of \"%1\" should be False.")
                                     .arg(o->ObjectName));
        else if (grid.WebRowLimit <= 0)
            session_.ShowMessage(QStringLiteral("For this action, the property \"RowLimit\" of \"%1\" should be more than 0.")
                                     .arg(o->ObjectName));
        else
            set->MoveBy(a.Command == ctDBGridNextPage ? grid.WebRowLimit : -grid.WebRowLimit);
        return true;
    }
    // Any other data-set command runs through the routine the desktop page shares, at the web
    // level.
    if (!ActsOnDataSet(a.Command)) return false;
    RunDataSetCommand(*this, a, TPageLevel::Web);
    return true;
}
