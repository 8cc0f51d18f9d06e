#pragma once
// The hidden shared form: created once at start-up in both roles, before any
// project is read, and never shown. It is the home of what exists once per
// program: the design-time pictures, the PNG template, the project's database
// connections and the argument slots of method calls. Dialogs go through the
// dialog service; the report export filters come with the report objects.

#include "model/variable.h"
#include "platform/graphics.h"

#include <QtCore/QStringList>
#include <array>
#include <memory>
#include <vector>

class TZxDBConnection;

// Most argument slots of one method call.
constexpr int kMaxMethodVariables = 100;

class TGeneralForm {
public:
    TGeneralForm();
    ~TGeneralForm();
    TGeneralForm(const TGeneralForm&) = delete;
    TGeneralForm& operator=(const TGeneralForm&) = delete;

    // Pictures of the icon-only objects shown in the designer.
    TPicture Image_DBQuery, Image_DBTable, Image_ImageList, Image_Timer, Image_VariableList;
    // The 9 by 9 PNG template.
    TPicture Image1;
    // Pictures used when adding new objects in the designer (25x25, 26x26).
    TPicture Image2, Image3;
    // The note renderer's binder (60x37) and pad (70x33), PNG with alpha.
    TPicture Image6, Image27;

    // The project's database connections, in project order (designer and desktop player).
    std::vector<std::unique_ptr<TZxDBConnection>> DBConnections;
    // The method call being prepared: its argument lines, its slots (slot 0 the
    // receiver) and the values of arguments written as constants.
    QStringList MethodVariableStringList;
    std::vector<PVariable> MethodVariables;
    std::array<TVariable, kMaxMethodVariables> MethodRawVariables;
};

// The one instance, created by start-up (and by tests that need it).
extern std::unique_ptr<TGeneralForm> GeneralForm;
