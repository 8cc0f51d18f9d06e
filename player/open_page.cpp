#include "player/open_page.h"

#include "model/globals.h"
#include "player/interpreter.h"
#include "player/page_window.h"

#include <QtCore/QEventLoop>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

QPointer<TZentrixForm> FullScreenBackgroundForm;
QPointer<TZentrixForm> MainPageForm;

namespace {
// Ends the modal run of a page once the page is hidden for good (closed,
// not minimised) or destroyed.
class TModalEnd final : public QObject {
public:
    TModalEnd(TZentrixForm& form, QEventLoop& loop) : form_(form), loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &form_ && e->type() == QEvent::Hide && !form_.isVisible()) loop_.quit();
        return false;
    }

private:
    TZentrixForm& form_;
    QEventLoop& loop_;
};

void setMinimized(bool minimized) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* page = qobject_cast<TZentrixForm*>(w);
        if (!page || !page->isVisible()) continue;
        const Qt::WindowStates state = page->windowState();
        page->setWindowState(minimized ? (state | Qt::WindowMinimized) : (state & ~Qt::WindowMinimized));
    }
}
} // namespace

TZentrixForm* OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(Project.Forms.size())) return nullptr;
    auto* form = new TZentrixForm();
    // a page that cannot be read has reported why; the window shows what was read
    form->LoadPage(pageIndex);
    form->DoPosition();
    form->CloseFree = true;
    form->FormIndex = pageIndex;
    if (mode == 2) {
        form->IsFullScreenBackground = true;
        form->BorderStyle = bsNone;
        form->FormStyle = fsNormal;
        form->ApplyWindowStyle();
        form->SetPageWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        form->setEnabled(false);
        if (FullScreenBackgroundForm) FullScreenBackgroundForm->close();
        FullScreenBackgroundForm = form;
    }
    form->IsModal = mode == 1 || mode == 3;
    form->CloseAfterMs = closeAfterMs;
    form->AnyKeyClose = anyKeyClose;

    if (form->IsModal) {
        form->CloseFree = false;
        form->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        TModalEnd end(*form, loop);
        form->installEventFilter(&end);
        form->show();
        form->RunPendingShowWork();
        // an application that ends meanwhile ends this run too, and a failed
        // show list ends the opener's list without a modal run
        if (form->isVisible() && !ActionChainFailed()) loop.exec();
        form->removeEventFilter(&end);
        form->hide();
        return form;
    }
    form->show();
    // the opener's next action sees what the page's show actions did
    form->RunPendingShowWork();
    if (mode == 2 && MainPageForm) {
        // the main page stays above the background
        MainPageForm->raise();
        MainPageForm->activateWindow();
    }
    return Project.AppScriptType == apstScript ? form : nullptr;
}

void ReleaseModalPage(TZentrixForm* page) {
    if (page && !page->CloseFree) delete page;
}

void MinimizePageWindows() { setMinimized(true); }
void RestorePageWindows() { setMinimized(false); }
