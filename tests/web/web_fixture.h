#pragma once
// A web project built in code and written to a project file, its server
// started in-process on 127.0.0.1 at a free port, and browsers as
// httplib::Client instances that keep their own session cookie.

#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "tests/player/action_builders.h"
#include "tests/support/page_objects.h"
#include "web/server_controller.h"

#include <QtCore/QTemporaryDir>
#include <httplib.h>

#include <gtest/gtest.h>
#include <memory>
#include <string>

inline TZxObject& AddWebButton(TPageFormBase& page, const QString& name, const QString& caption,
                               std::initializer_list<TZxAction> click) {
    auto b = std::make_unique<TZxStandardButtonBlock>();
    b->Caption = caption;
    TZxObject& o = AddObject(page, name, otStandardButton, 10, 10 + 40 * int(page.PanelObject->Objects.size()), std::move(b));
    o.OnClickActions.Edit().Actions = click;
    return o;
}

inline TZxObject& AddWebLabel(TPageFormBase& page, const QString& name, const QString& caption) {
    auto b = std::make_unique<TZxSimpleTextBlock>();
    b->Caption = caption;
    return AddObject(page, name, otSimpleText, 200, 10 + 40 * int(page.PanelObject->Objects.size()), std::move(b));
}

inline TZxObject& AddWebEdit(TPageFormBase& page, const QString& name, const QString& text) {
    auto b = std::make_unique<TZxEditBlock>();
    b->Text = text;
    return AddObject(page, name, otEdit, 200, 10 + 40 * int(page.PanelObject->Objects.size()), std::move(b));
}

// A browser: one client with the cookie jar of one session.
class TBrowser {
public:
    explicit TBrowser(int port) : client_("127.0.0.1", port), cookieName_(SessionCookieName(port)) {
        client_.set_read_timeout(10, 0);
        client_.set_connection_timeout(5, 0);
    }
    // A login check runs at a lower priority than pages: on a loaded machine
    // its answer may take longer than a page's.
    void SetReadTimeout(int seconds) { client_.set_read_timeout(seconds, 0); }
    // GET /; the page's text.
    std::string Get(const std::string& path = "/") {
        auto res = client_.Get(path.c_str(), Headers());
        EXPECT_TRUE(res);
        if (!res) return {};
        Keep(*res);
        LastStatus = res->status;
        return res->body;
    }
    // POSTs the fields with the render counter of the last page got.
    httplib::Result Post(httplib::Params fields, bool withCounter = true) {
        if (withCounter && !fields.count("_rc")) fields.emplace("_rc", Counter());
        auto res = client_.Post("/", Headers(), fields);
        EXPECT_TRUE(res);
        if (res) {
            Keep(*res);
            LastStatus = res->status;
        }
        return res;
    }
    // Clicks the control at index (its place in the page's objects).
    httplib::Result Click(int index, httplib::Params more = {}) {
        more.emplace("_shown", "1");
        more.emplace("_click", std::to_string(index));
        return Post(std::move(more));
    }
    std::string Counter() const { return counter_; }
    // The Cookie header of the session, for a request made by hand.
    std::string CookieHeader() const { return cookieName_ + "=" + Cookie; }
    std::string Cookie;
    int LastStatus = 0;
    std::string LastBody;

private:
    httplib::Headers Headers() const {
        httplib::Headers h;
        if (!Cookie.empty()) h.emplace("Cookie", CookieHeader());
        return h;
    }
    void Keep(const httplib::Response& res) {
        LastBody = res.body;
        const std::string set = res.get_header_value("Set-Cookie");
        const std::string key = cookieName_ + "=";
        if (set.rfind(key, 0) == 0) Cookie = set.substr(key.size(), set.find(';') - key.size());
        const std::string counter = "name=\"_rc\" value=\"";
        if (size_t p = res.body.find(counter); p != std::string::npos)
            counter_ = res.body.substr(p + counter.size(), res.body.find('"', p + counter.size()) - p - counter.size());
    }
    httplib::Client client_;
    std::string cookieName_;
    std::string counter_;
};

// Builds the project with the pages the test adds, writes it to a file and
// serves it.
class WebServerTest : public InterpreterTest {
protected:
    void SetUp() override {
        InterpreterTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        NewProject(false, true, apstNone, 0);
        IsDesigner = false;
        Project.ApplicationType = atWebStandAlone;
    }
    void TearDown() override {
        server.reset();
        NewProject(false, false, apstNone, 0);
        ProjectFileName.clear();
        InterpreterTest::TearDown();
    }
    // A new page of the project; fill its objects, then Serve().
    TPageFormBase& AddPage(const QString& name) {
        pages.push_back(std::make_unique<TPageFormBase>());
        pages.back()->InitForm(name);
        auto form = std::make_unique<TFormData>();
        form->FormName = name;
        Project.Forms.push_back(std::move(form));
        return *pages.back();
    }
    // Stores the pages, writes the project file, reads it back and starts the server.
    void Serve(TWebServerSettings settings = {}) {
        for (size_t i = 0; i < pages.size(); ++i) ASSERT_TRUE(pages[i]->StoreFormData(Project.Forms[i].get()));
        const QString file = dir.filePath(QStringLiteral("web.zqm"));
        ASSERT_TRUE(WriteProjectFile(file, {})) << BoxTexts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(ReadProjectFile(file));
        ProjectFileName = file;
        IsDesigner = false;
        Project.ApplicationType = atWebStandAlone;
        settings.Host = "127.0.0.1";
        settings.Port = 0;
        server = std::make_unique<TIWServerController>(settings);
        ASSERT_TRUE(server->Start());
        port = server->Port();
    }
    TBrowser Browser() { return TBrowser(port); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<TPageFormBase>> pages;
    std::unique_ptr<TIWServerController> server;
    int port = 0;
};
