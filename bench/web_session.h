#pragma once
// What the web benchmarks share: the stand-alone web project they build in
// code and write to a file, what they read from the server's answers, and
// the heap they measure sessions by.

#include "model/general_form.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "web/server_controller.h"

#include <httplib.h>
#include <malloc.h>

#include <memory>
#include <string>

// A new stand-alone web project with no script, to be given its pages.
inline void NewWebProject() {
    if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
    NewProject(false, true, apstNone, 0);
    Project.ApplicationType = atWebStandAlone;
}

// Stores page as the project's page formName, writes the project to file and
// reads it back as the player does. False when any step fails.
inline bool WriteWebProject(TPageFormBase& page, const QString& formName, const QString& file) {
    auto form = std::make_unique<TFormData>();
    form->FormName = formName;
    Project.Forms.push_back(std::move(form));
    if (!page.StoreFormData(Project.Forms[0].get())) return false;
    if (!WriteProjectFile(file, {}) || !ReadProjectFile(file)) return false;
    ProjectFileName = file;
    IsDesigner = false;
    Project.ApplicationType = atWebStandAlone;
    return true;
}

// The session cookie the answer sets, empty when it sets none.
inline std::string CookieOf(const httplib::Result& res) {
    const std::string set = res->get_header_value("Set-Cookie");
    const size_t eq = set.find('=');
    if (set.rfind("QSID_", 0) != 0 || eq == std::string::npos) return {};
    return set.substr(eq + 1, set.find(';') - eq - 1);
}

// The request counter a rendered page carries in its form, empty when none.
inline std::string CounterOf(const std::string& page) {
    const std::string key = "name=\"_rc\" value=\"";
    const size_t p = page.find(key);
    if (p == std::string::npos) return {};
    return page.substr(p + key.size(), page.find('"', p + key.size()) - p - key.size());
}

// Heap bytes in use (the allocator's own count: resident pages are returned
// and reused too unevenly to tell sessions apart).
inline long HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}
