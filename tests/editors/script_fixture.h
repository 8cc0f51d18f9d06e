#pragma once
// A script-syntax project with one page to write and parse action scripts
// against: objects Button1, Panel1 with Edit1 inside, the menu item Save, two
// status bar panels, the page variable pagecount and custom method Tick, the
// project variable title and custom method Refresh, and working locals.

#include "editors/script/script_context.h"
#include "editors/script/script_parser.h"
#include "editors/script/script_writer.h"
#include "model/action_records.h"
#include "model/kinds/choice.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/support/page_objects.h"

#include <gtest/gtest.h>

inline TZxAction Act(TCommandType c, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
                     int optionInt = 0, bool optionBool = false) {
    TZxAction a;
    a.Command = c;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = optionInt;
    a.OptionBool = optionBool;
    return a;
}

inline QByteArray ActionBytes(const TZxActions& list) {
    TMemoryStream s;
    EXPECT_TRUE(WriteActions(s, list));
    return s.Bytes();
}

class ScriptTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        savedSyntax_ = Project.AppScriptType;
        Project.AppScriptType = apstScript;
        AddObject(*page.PanelObject, "Button1", otStandardButton);
        TZxObject& panel = AddObject(*page.PanelObject, "Panel1", otPanel);
        AddObject(panel, "Edit1", otEdit);
        TMenuItem& item = page.MainMenu->Add();
        item.Caption = "Save";
        item.Hint = QStringLiteral("Save") + QChar(1);
        page.StatusPanels.resize(2);
        page.Variables.push_back(IntVar("pagecount", 0));
        page.CustomMethods.ActionsGroup.emplace_back().StringParam = "Tick";
        Project.Variables.push_back(NewVariable("title", vtString));
        Project.CustomMethods.ActionsGroup.emplace_back().StringParam = "Refresh";
        for (const auto& [name, type] : std::vector<std::pair<QString, TVariableType>>{
                 {"count", vtInteger}, {"done", vtBoolean}, {"ok", vtBoolean}, {"s", vtString},
                 {"f", vtFloat}, {"d", vtDateTime}, {"obj", vtPointer}, {"c", vtColor}})
            locals.ArrayValue.push_back(NewVariable(name, type));
    }
    void TearDown() override {
        Project.Variables.clear();
        Project.CustomMethods.ActionsGroup.clear();
        Project.AppScriptType = savedSyntax_;
        ModelTest::TearDown();
    }

    // Parses the lines into list (declarations on) in a page context, or without a page.
    TScriptError Parse(const QStringList& lines, TZxActions& list, bool withPage = true) {
        TPageScriptContext context(withPage ? &page : nullptr, false);
        TScriptError error;
        ScriptsToActions(lines, context, true, list, locals, error);
        return error;
    }
    // A block of statements in the outermost list, with the fixture's locals
    // declared on lines 0 to 6 (the statements start on line 8).
    QStringList Script(const QStringList& statements) const {
        QStringList lines = {"Int count;", "Bool done, ok;", "String s;", "Float f;", "DateTime d;", "Object obj;",
                             "Color c;", "{"};
        lines += statements;
        lines << "}";
        return lines;
    }

    TPageFormBase page;
    TVariable locals{QString(), vtArray};

private:
    TAppScriptType savedSyntax_ = apstNone;
};
