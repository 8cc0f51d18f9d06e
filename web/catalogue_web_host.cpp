/*
 * Forwards the catalogue's page calls to the owning TWebForm, and its host calls to the current
 * web session and its form. Control flags live in the IWebControl's record, so only such controls
 * take part: any other QObject makes the setter return false and the getter return nullopt.
 */
#include "web/catalogue_web_host.h"

#include "catalogue/web_control.h"
#include "web/user_session.h"
#include "web/web_form.h"

QString TWebPageObject::PageCaption() const { return form_.Title; }
void TWebPageObject::SetPageCaption(const QString& caption) { form_.Title = caption; }
void TWebPageObject::ClosePage() { form_.SubPageGoBack(); }
void TWebPageObject::ShowPage(int pageIndex, bool asSub) { form_.ShowWebPage(pageIndex, asSub); }
// Reports true whatever the form did with the name, so the catalogue sees no failure here.
bool TWebPageObject::CallCustomMethod(const QString& methodName) {
    form_.CallCustomMethod(methodName);
    return true;
}
void TWebPageObject::EndSession() { form_.WebAppExit(); }

QObject* TWebCatalogueHost::CallingPage() {
    TWebUserSession* session = CurrentWebSession();
    // Null when there is no current session or when the session has no form yet.
    return session && session->WebForm ? session->WebForm->PageObject.get() : nullptr;
}

void TWebCatalogueHost::ShowWebMessage(const QString& text) {
    if (TWebUserSession* session = CurrentWebSession()) session->ShowMessage(text);
}

// The record's own flags: the page renders only visible controls and posts
// only to enabled ones.
bool TWebCatalogueHost::SetWebControlFlag(QObject* control, TControlFlag flag, bool value) {
    auto* twin = dynamic_cast<IWebControl*>(control);
    if (!twin) return false;
    (flag == TControlFlag::Enabled ? twin->Record().Enable : twin->Record().Visible) = value;
    return true;
}

std::optional<bool> TWebCatalogueHost::GetWebControlFlag(QObject* control, TControlFlag flag) {
    auto* twin = dynamic_cast<IWebControl*>(control);
    if (!twin) return std::nullopt;
    return flag == TControlFlag::Enabled ? twin->Record().Enable : twin->Record().Visible;
}
