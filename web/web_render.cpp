// The HTML of a session's page: one form of the page's size holding one
// absolutely positioned element per twin, the queued messages laid over its
// top, and a little compiled-in script that posts check boxes with a click
// list as they change and puts a message away when it is clicked. The page
// loads nothing from elsewhere, and runs no other script (the answer's
// policy allows this one by its hash).

#include "model/globals.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHashFunctions>
#include <QtCore/QPointer>

#include <vector>

namespace {

const char kStyle[] =
    "body{margin:0;font-family:Tahoma,sans-serif}"
    "form.page{position:relative;margin:0}"
    "div.messages{position:fixed;top:0;left:0;right:0;z-index:1000;padding:6px 10px;background:#ffffe1;"
    "border-bottom:1px solid #aaa;box-shadow:0 2px 6px rgba(0,0,0,.3);cursor:pointer}"
    "div.messages p{margin:2px 0}"
    "button,input,textarea,label{box-sizing:border-box;margin:0}";

// Posts the form when a check box or radio button whose click runs a list changes.
const char kScript[] =
    "document.addEventListener('change',function(e){var t=e.target;"
    "if(t&&t.dataset&&t.dataset.click!==undefined){var f=t.form,c=document.createElement('input');"
    "c.type='hidden';c.name='_click';c.value=t.dataset.click;f.appendChild(c);f.submit();}});"
    "document.addEventListener('click',function(e){var m=e.target.closest&&e.target.closest('div.messages');"
    "if(m)m.remove();});";

void Head(THtmlWriter& w, const QString& title) {
    w.Raw(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"));
    w.Open("title").Close().Text(title).End("title");
    w.Raw(QLatin1String("<style>") + QLatin1String(kStyle) + QLatin1String("</style><script>") +
          QLatin1String(kScript) + QLatin1String("</script></head>"));
}

void Messages(THtmlWriter& w, const QStringList& messages) {
    if (messages.isEmpty()) return;
    w.Open("div").Attr("class", QStringLiteral("messages")).Attr("role", QStringLiteral("alert"));
    w.Attr("title", QStringLiteral("Click to close")).Close();
    for (const QString& m : messages) w.Open("p").Close().Text(m).End("p");
    w.End("div");
}

QString Box(int left, int top, int width, int height) {
    return QStringLiteral("position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;font-size:10pt;")
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(height);
}

void LoginControls(THtmlWriter& w) {
    auto label = [&](int top, const QString& text) {
        w.Open("span").Attr("style", Box(128, top, 58, 16) + QStringLiteral("white-space:nowrap;")).Close();
        w.Text(text).End("span");
    };
    label(56, Project.LoginTitle);
    label(104, Project.UserLabel);
    w.Open("input").Attr("type", QStringLiteral("text")).Attr("name", QStringLiteral("user"));
    w.Attr("autocomplete", QStringLiteral("username")).Attr("style", Box(240, 104, 121, 21)).Close();
    label(152, Project.PasswordLabel);
    w.Open("input").Attr("type", QStringLiteral("password")).Attr("name", QStringLiteral("password"));
    w.Attr("autocomplete", QStringLiteral("current-password")).Attr("style", Box(240, 152, 121, 21)).Close();
    w.Open("button").Attr("type", QStringLiteral("submit")).Attr("name", QStringLiteral("_login"));
    w.Attr("value", QStringLiteral("ok")).Attr("style", Box(136, 224, 75, 25)).Close();
    w.Text(Project.LoginButtonCaption).End("button");
    w.Open("button").Attr("type", QStringLiteral("submit")).Attr("name", QStringLiteral("_login"));
    w.Attr("value", QStringLiteral("cancel")).Attr("style", Box(256, 224, 75, 25)).Close();
    w.Text(Project.CancelButtonCaption).End("button");
}

}  // namespace

QString PageScriptHash() {
    static const QString hash = QStringLiteral("sha256-") +
        QString::fromLatin1(QCryptographicHash::hash(QByteArray(kScript), QCryptographicHash::Sha256).toBase64());
    return hash;
}

QString TWebForm::Render(const QString& token, bool pageView, unsigned long long number) {
    if (!loginPage_) AlignObjects();
    // a twin gives up the focus as it writes it: the ones that asked get it
    // back when this is not the page the user sees
    std::vector<QPointer<TWebControl>> focused;
    if (!pageView)
        for (const auto& twin : Twins)
            if (twin->FocusRequested()) focused.emplace_back(twin.get());
    THtmlWriter w;
    w.Reserve(8192);
    Head(w, loginPage_ ? Project.AppTitle : Title);
    w.Open("body").Attr("style", QLatin1String("background:") + CssColor(Color) + QLatin1Char(';')).Close();
    Messages(w, session_.PendingMessages);
    if (pageView) session_.PendingMessages.clear();
    const qsizetype formAt = w.Html().size();
    w.Open("form").Attr("class", QStringLiteral("page")).Attr("method", QStringLiteral("post"));
    w.Attr("action", QStringLiteral("/")).Attr("autocomplete", QStringLiteral("off"));
    const QSize size = loginPage_ ? kDefaultPageSize : PageSize;
    w.Attr("style", QStringLiteral("width:%1px;height:%2px;").arg(size.width()).arg(size.height())).Close();
    RenderedTyping.clear();
    if (!loginPage_ && !session_.SessionError)
        for (const auto& twin : Twins)
            if (twin->TakesPosts())
                if (const TWebControl::TTyping typing = twin->Typing(); typing.Keeps)
                    RenderedTyping.push_back({twin->Tag, qHash(typing.Text), typing.DataSet, typing.Record});
    const qsizetype tokenAt = w.Html().size();
    w.Open("input").Attr("type", QStringLiteral("hidden")).Attr("name", QStringLiteral("_rc"));
    w.Attr("value", token).Close();
    if (number > 0) {
        w.Open("input").Attr("type", QStringLiteral("hidden")).Attr("name", QStringLiteral("_rn"));
        w.Attr("value", QString::number(number)).Close();
        // what the typed controls showed, for the time this rendering is
        // forgotten (its token then still tells it from a guess)
        if (!RenderedTyping.empty()) {
            w.Open("input").Attr("type", QStringLiteral("hidden")).Attr("name", QStringLiteral("_rt"));
            w.Attr("value", QString::fromStdString(TypingSummary(RenderedTyping))).Close();
        }
    }
    const qsizetype afterToken = w.Html().size();
    if (loginPage_) {
        LoginControls(w);
    } else if (session_.SessionError) {
        w.Open("span").Attr("style", QStringLiteral("position:absolute;left:0;top:0;")).Close();
        w.Text(session_.SessionErrorMessage).End("span");
    } else {
        w.Open("input").Attr("type", QStringLiteral("hidden")).Attr("name", QStringLiteral("_shown"));
        w.Attr("value", QStringLiteral("1")).Close();
        // the page the form belongs to: a post that cannot run keeps what
        // was typed only on the page it was typed on
        w.Open("input").Attr("type", QStringLiteral("hidden")).Attr("name", QStringLiteral("_pg"));
        w.Attr("value", QString::number(PageGeneration)).Close();
        for (const auto& twin : Twins) twin->Render(w);
    }
    w.End("form").End("body").End("html");
    const QStringView html(w.Html());
    RenderedFingerprint = qHash(w.Shown(afterToken), qHash(html.mid(formAt, tokenAt - formAt), 0));
    for (const auto& twin : focused)
        if (twin) twin->RequestFocus();
    return w.Html();
}

size_t TWebForm::Fingerprint() {
    Render(QString(), false);
    return RenderedFingerprint;
}
