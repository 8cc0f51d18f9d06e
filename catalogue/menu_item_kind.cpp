#include "catalogue/menu_item_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"

namespace {
// Checking a radio item unchecks the other radio items of its group under
// the same parent, as the menu does for a user's choice.
void SetChecked(TMenuItem& item, bool checked) {
    item.Checked = checked;
    if (!checked || !item.RadioItem || !item.Parent()) return;
    TMenuItem& parent = *item.Parent();
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem& sibling = parent.Items(i);
        if (&sibling != &item && sibling.RadioItem && sibling.GroupIndex == item.GroupIndex) sibling.Checked = false;
    }
}
} // namespace

void MenuItemGetMethodNames(QStringList& list, bool) {
    list << QStringLiteral("SetChecked") << QStringLiteral("GetChecked") << QStringLiteral("Click");
}

void MenuItemGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i7~~MenuItem");
    if (m == QLatin1String("SetChecked")) rows << QStringLiteral("bor:~~Checked");
    else if (m == QLatin1String("GetChecked")) rows << QStringLiteral("vbor:~~Checked");
}

void MenuItemExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* receiver = ReceiverAs<TMenuItemReceiver>(MethodSlot(args, count, 0));
    if (!receiver) return;
    TMenuItem& item = receiver->Target;
    if (m == QLatin1String("SetChecked")) {
        bool checked = false;
        if (!GetBooleanArgument(MethodSlot(args, count, 1), checked)) return;
        SetChecked(item, checked);
        receiver->NotifyChange();
    } else if (m == QLatin1String("GetChecked")) {
        SetBooleanResult(MethodSlot(args, count, 1), item.Checked);
    } else if (m == QLatin1String("Click")) {
        // as a user's click: a disabled item does not react; an auto-check
        // item toggles before its handler runs
        if (!item.Enabled) return;
        if (item.AutoCheck) {
            SetChecked(item, !item.Checked);
            receiver->NotifyChange();
        }
        // a copy: the item may be freed by the actions the handler runs
        const TMenuItem::ClickHandler handler = item.OnClick;
        if (handler) handler(item);
    }
}
