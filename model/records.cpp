#include "model/records.h"

TZxObject::~TZxObject() {
    // Children first, then the control, which may be the children's parent widget.
    Objects.clear();
    delete ObjectControl.data();
}
