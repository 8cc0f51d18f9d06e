#include "player/catalogue_host.h"

#include "model/globals.h"
#include "player/interpreter.h"
#include "player/open_page.h"
#include "player/page_window.h"

QObject* TPlayerCatalogueHost::CallingPage() {
    // a page form without a window (none in the player) is no receiver
    return dynamic_cast<QObject*>(CallingActionPage());
}

QObject* TPlayerCatalogueHost::MainPage() { return IsDesigner ? nullptr : MainPageForm.data(); }

QObject* TPlayerCatalogueHost::OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) {
    if (IsDesigner) return nullptr;
    return ::OpenPage(pageIndex, mode, anyKeyClose, closeAfterMs);
}

void TPlayerCatalogueHost::ReleasePage(QObject* page) { ReleaseModalPage(qobject_cast<TZentrixForm*>(page)); }

bool TPlayerCatalogueHost::CallProjectCustomMethod(const QString& methodName) {
    return ::CallProjectCustomMethod(methodName);
}

void TPlayerCatalogueHost::MinimizeApplication() { MinimizePageWindows(); }
void TPlayerCatalogueHost::RestoreApplication() { RestorePageWindows(); }
