#pragma once
// The report layout wizards: for every field chosen from a data set, a
// column of report elements (a heading label in the column-header band and
// a data field in the detail band, or data fields in a sub-detail band).

#include <vector>

class TKindPage;

// Where the wizard puts the elements of n columns on bands width wide: the
// column step is width / n, at most 100; columns start at x = 2; each element
// is one column step less 2 wide (at least 1); each element is centred
// vertically in its band. Divisions truncate toward zero.
struct TColumnLayout {
    std::vector<int> X;
    int Width = 1;
    int LabelTop = 0;
    int FieldTop = 0;
};
TColumnLayout ReportColumnLayout(int width, int n, int headingHeight, int detailHeight, int labelHeight,
                                 int fieldHeight);

// The wizard of the report page and the one of the sub-detail band page;
// true when the page was marked changed.
bool RunReportWizard(TKindPage& page);
bool RunSubDetailWizard(TKindPage& page);
