#include "dialogs/db/db_property_dialogs.h"

#include "dialogs/db/attached_data_sets.h"
#include "dialogs/db/db_connections_form.h"
#include "model/general_form.h"
#include "model/services.h"

namespace {
class TDBPropertyDialogs final : public IPropertyDialogs {
public:
    explicit TDBPropertyDialogs(std::function<TZxObject*()> pageRoot) : pageRoot_(std::move(pageRoot)) {}
    bool EditDBConnections() override {
        if (!GeneralForm) return false;
        TDBConnectionsForm form(GeneralForm->DBConnections);
        form.AttachedDataSets = [this](const TZxDBConnection& c) { return CountAttachedDataSets(root(), c); };
        form.DetachDataSets = [this](TZxDBConnection& c) { ::DetachDataSets(root(), c); };
        return form.EditDBConnections();
    }

private:
    TZxObject* root() const { return pageRoot_ ? pageRoot_() : nullptr; }
    std::function<TZxObject*()> pageRoot_;
};
} // namespace

void InstallDBDialogs(std::function<TZxObject*()> pageRoot) {
    SetPropertyDialogs(std::make_unique<TDBPropertyDialogs>(std::move(pageRoot)));
}
