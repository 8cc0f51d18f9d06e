/*
 * Serves the Form kind: slot 0 holds the page, cast to ICataloguePage, and slot 1 holds the single
 * argument each method takes. Close, caption, and GoToForm are listed and run everywhere; the
 * close-query, CallMethod and visibility methods are listed and run only on the desktop.
 */
#include "catalogue/form_kind.h"

#include "catalogue/app_kind.h"
#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "model/globals.h"

void FormGetMethodNames(QStringList& list, bool isWeb) {
    list << QStringLiteral("Close") << QStringLiteral("SetCaption") << QStringLiteral("GetCaption")
         << QStringLiteral("GoToForm");
    if (!isWeb)
        list << QStringLiteral("OnCloseQuery_Set_CanClose") << QStringLiteral("CallMethod") << QStringLiteral("SetVisible");
}

void FormGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i2~~Form");
    if (m == QLatin1String("SetCaption")) rows << QStringLiteral("sor:~~FormCaption");
    else if (m == QLatin1String("GetCaption")) rows << QStringLiteral("vsor:~~FormCaption");
    else if (m == QLatin1String("GoToForm")) rows << QStringLiteral("sor:~~FormName");
    else if (m == QLatin1String("OnCloseQuery_Set_CanClose")) rows << QStringLiteral("bor:~~CanClose");
    else if (m == QLatin1String("CallMethod")) rows << QStringLiteral("sor:~~Method");
    else if (m == QLatin1String("SetVisible")) rows << QStringLiteral("bor:~~Visible");
}

void FormExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* page = ReceiverAs<ICataloguePage>(MethodSlot(args, count, 0));
    // A receiver that is not a page makes any call do nothing.
    if (!page) return;
    TVariable* arg = MethodSlot(args, count, 1);
    if (m == QLatin1String("Close")) {
        page->ClosePage();
    } else if (m == QLatin1String("SetCaption")) {
        QString caption;
        if (GetStringArgument(arg, caption)) page->SetPageCaption(caption);
    } else if (m == QLatin1String("GetCaption")) {
        SetStringResult(arg, page->PageCaption());
    } else if (m == QLatin1String("GoToForm")) {
        // Switching forms is skipped in the designer, as is changing visibility below.
        if (IsDesigner) return;
        QString name;
        if (!GetStringArgument(arg, name)) return;
        // An unknown form name gives a negative index, and nothing happens.
        const int target = FindPageByName(name);
        if (target >= 0) page->ShowPage(target, false);
    } else if (isWeb) {
        return;  // the rest are desktop methods
    } else if (m == QLatin1String("OnCloseQuery_Set_CanClose")) {
        bool canClose = true;
        // An unreadable CanClose leaves the page's setting unchanged.
        if (GetBooleanArgument(arg, canClose)) page->SetCanClose(canClose);
    } else if (m == QLatin1String("CallMethod")) {
        QString method;
        if (GetStringArgument(arg, method)) page->CallCustomMethod(method);
    } else if (m == QLatin1String("SetVisible")) {
        if (IsDesigner) return;
        bool visible = false;
        if (GetBooleanArgument(arg, visible)) page->SetPageVisible(visible);
    }
}
