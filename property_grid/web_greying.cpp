// The rows a web page cannot use: greyed in web projects, by row number of
// the shown page. Desktop projects grey nothing.

#include "property_grid/property_pane.h"
#include "model/globals.h"
#include "model/records.h"

#include <algorithm>
#include <initializer_list>

namespace {
struct TWebGreying {
    TObjectType Kind;
    std::initializer_list<int> OwnRows;  // the kind's own rows a web page cannot use
    bool PopupMenu;                      // "PopupMenu" greyed
    bool OnClick;                        // "OnClick" greyed
    bool FirstCustomEvent;               // the first custom-event row greyed
};

// Kinds not listed grey only the five event rows after "OnClick".
const TWebGreying kWebGreying[] = {
    {otStandardButton, {5, 6, 7, 8}, true, false, false},
    {otImage, {4, 5}, true, false, false},
    {otSimpleText, {6, 9}, true, true, false},
    {otMemo, {5, 6, 7, 8}, true, true, true},
    {otBevel, {2, 3}, true, true, false},
    {otDBNavigator, {13, 14, 15}, true, false, false},
    {otDBGrid, {4, 5, 8, 9, 10, 13}, true, false, false},
    {otDBText, {}, true, true, false},
    {otDBEdit, {6, 7, 9, 11}, true, true, true},
    {otDBMemo, {6, 7, 8, 9}, true, true, true},
    {otDBCheckBox, {7, 8, 9, 10, 11}, true, false, false},
    {otDBListBox, {7, 8, 10}, true, true, false},
    {otDBComboBox, {5, 8, 9, 10}, true, true, true},
    {otDBRadioGroup, {4, 9, 10, 11}, true, true, false},
    {otDBLookupListBox, {7, 10, 11, 13}, true, false, false},
    {otDBLookupComboBox, {7, 10, 11, 12, 13}, true, false, false},
    {otDBImage, {4, 5, 6, 7, 8, 9, 10}, true, true, false},
    {otDBChart, {}, true, false, false},
    {otEdit, {5, 6, 9, 11}, true, true, true},
    {otCheckBox, {5, 7, 8, 9}, true, false, false},
    {otRadioButton, {5, 7, 8, 9}, true, false, false},
    {otListBox, {7, 9}, true, false, false},
    {otComboBox, {7, 8}, true, false, true},
};
} // namespace

bool TPropertyInspector::GetPropertyEnabled(const TZxObject* object, int index) const {
    if (Project.ApplicationType != atWebStandAlone) return true;
    if (level_ == 0) return index < ActionRow;
    if (level_ == 1) {
        if (index <= 3) return true;
        if (index == VariableRow || index == VariableRow + 1) return true;
        return index >= LocationRow && index <= LocationRow + 3;
    }
    if (!object) return true;
    if (index >= ActionRow + 1 && index <= ActionRow + 5) return false;
    // the kind's own rows come before its first row group
    const int ownRowsEnd = std::min({AlignRow, CursorRow, LocationRow, ActionRow, CustomEventRow});
    for (const TWebGreying& kind : kWebGreying) {
        if (kind.Kind != object->ObjectType) continue;
        for (int row : kind.OwnRows)
            if (row == index && index < ownRowsEnd) return false;
        if (kind.PopupMenu && index == CursorRow + 2) return false;
        if (kind.OnClick && index == ActionRow) return false;
        if (kind.FirstCustomEvent && index == CustomEventRow) return false;
        break;
    }
    return true;
}
