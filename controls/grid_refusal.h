#pragma once
// What the grids over one data set show when the data set refuses a record
// while they paint (another program changed the records past telling, the
// table went): the cell stays empty and the refusal is shown in one box
// once the paint is over. Every grid over the data set shares the one box,
// and once it was shown, refusals are not boxed again until the user acts
// on a grid over the data set (a key, a click, a scroll) or the data set is
// opened or closed: the grids painting again what the box covered, however
// late, never bring a box after a box, nor stack boxes on top of each other.

#include <QtCore/QString>

class TDataSet;

void ShowGridRefusal(TDataSet& dataSet, const QString& message);
// An error box already open (any other refusal's, an action's) counts as
// the grids' box too; under any other box (a Delete's confirmation, an
// action's notice) the refusal is shown once that box closes, unless the
// step it asked about is refused with a box of its own first.
// A step the user asked of the data set (a move, a write) was refused: its
// box is shown now, and counts as the grids' box, so the grids painting
// meanwhile and after add none.
void ShowStepRefusal(TDataSet& dataSet, const QString& message);
// The user acted on a grid over the data set, or it was opened or closed: a
// refusal met from now on is shown again.
void RearmGridRefusal(TDataSet& dataSet);
