/*
 * Gives a status bar panel's caption a setter and a getter for scripts. Slot 0 holds a
 * TStatusPanelReceiver, whose Target text is replaced or read through slot 1. Names and rows are
 * listed for every project, but nothing runs for a web one.
 */
#include "catalogue/status_panel_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"

void StatusBarPanelGetMethodNames(QStringList& list, bool) {
    list << QStringLiteral("SetCaption") << QStringLiteral("GetCaption");
}

void StatusBarPanelGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i7~~StatusBarPanel");
    if (m == QLatin1String("SetCaption")) rows << QStringLiteral("sor:~~Caption");
    else if (m == QLatin1String("GetCaption")) rows << QStringLiteral("vsor:~~Caption");
}

void StatusBarPanelExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* receiver = ReceiverAs<TStatusPanelReceiver>(MethodSlot(args, count, 0));
    if (!receiver) return;
    if (m == QLatin1String("SetCaption")) {
        QString text;
        if (!GetStringArgument(MethodSlot(args, count, 1), text)) return;
        receiver->Target.Text = text;
        // Only a set calls NotifyChange after the write; a get just reads Target.Text.
        receiver->NotifyChange();
    } else if (m == QLatin1String("GetCaption")) {
        SetStringResult(MethodSlot(args, count, 1), receiver->Target.Text);
    }
}
