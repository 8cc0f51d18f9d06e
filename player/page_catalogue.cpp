// The page window's side of the Form kind's methods that page_commands.cpp
// and page_life.cpp do not already provide.

#include "player/page_window.h"

void TZentrixForm::SetPageVisible(bool visible) {
    const bool cancelled = CancelOnShowEvent;
    CancelOnShowEvent = true;
    setVisible(visible);
    CancelOnShowEvent = cancelled;
}
