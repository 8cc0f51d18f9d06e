#pragma once
// The rows of the report element pages, built from one catalogue: a page
// is the list of its catalogue keys after "Name". Each row finds its field
// in whichever element block the page shows.

#include "property_grid/pages/kind_page.h"

#include <initializer_list>

struct TReportFrame;

// Appends the catalogue row of each key, in order.
void AddReportElementRows(TKindPage& page, std::initializer_list<const char*> keys);

// The frame row shared with the report and band pages: "[Frame]"; the button
// opens the frame dialog and rewrites the frame only when it reports a change.
TPropertyRow ReportFrameRow(TKindPage& page, TReportFrame& (*frameOf)(TKindBlock&));

// After a rename: a report data field takes its new name as its caption and
// the surface is repainted.
void ReportElementRenamed(TZxObject& object);
