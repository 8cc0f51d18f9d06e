#pragma once
// The choice of the kind of a new project: desktop or web application with
// either syntax, or a CD menu.

#include "model/types.h"

#include <QtWidgets/QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

// One kind a new project can have.
struct TNewProjectKind {
    const char* Caption;
    const char* Description;
    int Icon;  // the project-kind icon
    TApplicationType AppType;
    TAppScriptType AppScriptType;
    int32_t TypeDetail;  // 2: CD menu
};

// The five kinds, in the order the dialog lists them.
constexpr TNewProjectKind kNewProjectKinds[] = {
    {"Desktop Application with Scripts", "Desktop application with database, scripts and actions", 1, atNormal,
     apstScript, 0},
    {"Desktop Application", "Desktop application with database and actions", 0, atNormal, apstNone, 0},
    {"Web Application with Scripts", "Web application with database, scripts and actions", 3, atWebStandAlone,
     apstScript, 0},
    {"Web Application", "Web application with database and actions", 2, atWebStandAlone, apstNone, 0},
    {"Zentrix CD Menu with Script", "Application for autorun CD menu with actions and scripts", 5, atNormal,
     apstScript, 2},
};

class TSelectAppTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectAppTypeForm(QWidget* parent = nullptr);
    // True when OK (or a double click) confirmed a selected entry; the three
    // values then take that entry's kind.
    bool SelectAppType(TApplicationType& apptype, TAppScriptType& AppScriptType, int32_t& typedetail);

    // The selected entry's number, -1 for none.
    int SelectedEntry() const;

    QTreeWidget* ListView1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;

private:
    void confirm();
};

// Creates the dialog, runs it and releases it.
bool SelectAppType(TApplicationType& apptype, TAppScriptType& AppScriptType, int32_t& typedetail);
