#pragma once
// What the grids over one data set show when the data set refuses a record
// while they paint (another program changed the records past telling, the
// table went): the cell stays empty and the refusal is shown in one box
// once the paint is over. Every grid over the data set shares the one box:
// while it waits or is shown, and for a moment after it closes (the grids
// paint again what it covered), further refusals are not boxed again, so one
// refusal never stacks boxes on top of each other.

#include <QtCore/QString>

class TDataSet;

void ShowGridRefusal(TDataSet& dataSet, const QString& message);
