#pragma once
// Painting of the check box, radio button and DB check box: the box or
// circle keeps its own white face and dark frame whatever the control's
// colour, the caption sits left or right of it, clipped at the far edge
// (never at its first letters), and wraps over several lines when the
// control's WordWrap is on.

#include <QtWidgets/QAbstractButton>

struct TChoiceLook {
    bool Radio = false;        // a circle instead of a box
    bool CaptionLeft = false;  // the caption to the left of the box
    bool WordWrap = false;
};

void PaintChoiceButton(QAbstractButton& button, const TChoiceLook& look);
