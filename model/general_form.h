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
#include <optional>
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

    // The shared pictures, drawn from their artwork on first use (start-up
    // of a player needs none of them).
    // Pictures of the icon-only objects shown in the designer.
    const TPicture& Image_DBQuery() const { return picture(kDBQuery); }
    const TPicture& Image_DBTable() const { return picture(kDBTable); }
    const TPicture& Image_ImageList() const { return picture(kImageList); }
    const TPicture& Image_Timer() const { return picture(kTimer); }
    const TPicture& Image_VariableList() const { return picture(kVariableList); }
    // The 9 by 9 PNG template.
    const TPicture& Image1() const { return picture(kTemplate); }
    // Pictures used when adding new objects in the designer (25x25, 26x26).
    const TPicture& Image2() const { return picture(kNewObject); }
    const TPicture& Image3() const { return picture(kNewContainer); }
    // The note renderer's binder (60x37) and pad (70x33), PNG with alpha.
    const TPicture& Image6() const { return picture(kBinder); }
    const TPicture& Image27() const { return picture(kPad); }

    // The project's database connections, in project order (designer and desktop player).
    std::vector<std::unique_ptr<TZxDBConnection>> DBConnections;
    // The method call being prepared: its argument lines, its slots (slot 0 the
    // receiver) and the values of arguments written as constants.
    QStringList MethodVariableStringList;
    std::vector<PVariable> MethodVariables;
    std::array<TVariable, kMaxMethodVariables> MethodRawVariables;

private:
    enum TArtwork { kDBQuery, kDBTable, kImageList, kTimer, kVariableList, kTemplate, kNewObject, kNewContainer,
                    kBinder, kPad, kArtworkCount };
    const TPicture& picture(TArtwork which) const;
    mutable std::array<std::optional<TPicture>, kArtworkCount> pictures_;
};

// The one instance, created by start-up (and by tests that need it).
extern std::unique_ptr<TGeneralForm> GeneralForm;
