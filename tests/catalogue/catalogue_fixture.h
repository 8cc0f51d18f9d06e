#pragma once
// Shared pieces of the catalogue tests: variables of every kind, a way to run
// a call and keep the action error it raised, and a fixture that restores the
// project's syntax and kind, the locale and the installed host.

#include "catalogue/catalogue.h"
#include "catalogue/host.h"
#include "model/action_error.h"
#include "tests/model/fixtures.h"

#include <QtCore/QLocale>
#include <functional>
#include <optional>

inline PVariable Raw(const QString& text) {
    auto v = NewVariable({}, vtRaw);
    v->StringValue = text;
    return v;
}

inline PVariable Var(const QString& name, TVariableType type) { return NewVariable(name, type); }

// The message of the action error that call raised; nothing when it returned.
inline std::optional<QString> ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EActionError& e) {
        return e.Message;
    }
    return std::nullopt;
}

class CatalogueTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        savedScript_ = Project.AppScriptType;
        savedLocale_ = QLocale();
        Project.AppScriptType = apstNone;
    }
    void TearDown() override {
        Project.AppScriptType = savedScript_;
        QLocale::setDefault(savedLocale_);
        SetCatalogueHost(nullptr);
        ModelTest::TearDown();
    }
    // A web player: action errors are dropped.
    static void RunAsWebPlayer() {
        IsDesigner = false;
        Project.ApplicationType = atWebStandAlone;
    }

private:
    TAppScriptType savedScript_ = apstNone;
    QLocale savedLocale_;
};
