#pragma once
// A chart series' points from a table or query: every record, or the fields
// of the current record. The series' value sources name the fields: the X
// values (XValueSource), the Y values (YValueSource) and the point labels
// (XLabelsSource); the Y and labels sources may also carry a calculation
// (model/kinds/chart_calculation.h).

#include "model/kinds/chart.h"

class TDataSet;

// All records (dstDataSet, dstCalculated): one point per record, X from its
// X field (else the record's position), Y from its Y field, the label from
// its label field; a record whose Y is not a number adds no point. A summary
// in the Y source or a grouping in the labels source gives the calculated
// points instead (CalculateChartPoints), read from every record; a source in
// the "#" form that does not read, or that names no field, gives no points.
// A source text that is the name of a field always means that field. The
// current record (dstSingleRecord): one point per field named in
// YValueSource (";" between names), labelled with the field's name. A closed
// data set adds nothing. The data set's current record does not move.
void LoadSeriesFromDataSet(TChartSeries& series, const TDataSet& dataSet, uint8_t sourceType);
