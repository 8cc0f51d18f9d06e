#pragma once
// The methods of the grid (16) and the data-aware controls (18 to 27):
// taking the focus, paging the web grid, the item lists of the data-bound
// list box, combo box and radio group (the "Strings" kind's methods on the
// control's own items, never the data set), and pasting a picture into a
// picture field. Slot 0 is the control; a receiver of another class does nothing.

#include "catalogue/catalogue.h"

#define QUELL_DATA_CONTROL_KIND(Name)                                                              \
    void Name##GetMethodNames(QStringList& list, bool isWeb);                                       \
    void Name##GetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);        \
    void Name##ExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

QUELL_DATA_CONTROL_KIND(DBGrid)
QUELL_DATA_CONTROL_KIND(DBEdit)
QUELL_DATA_CONTROL_KIND(DBMemo)
QUELL_DATA_CONTROL_KIND(DBCheckBox)
QUELL_DATA_CONTROL_KIND(DBListBox)
QUELL_DATA_CONTROL_KIND(DBComboBox)
QUELL_DATA_CONTROL_KIND(DBRadioGroup)
QUELL_DATA_CONTROL_KIND(DBLookupListBox)
QUELL_DATA_CONTROL_KIND(DBLookupComboBox)
QUELL_DATA_CONTROL_KIND(DBRichText)
QUELL_DATA_CONTROL_KIND(DBImage)

#undef QUELL_DATA_CONTROL_KIND
