/*
 * After a load, a picker with SetNow takes the current time.
 */
#include "model/kinds/text_entry.h"

#include "platform/datetime.h"

void TZxDateTimePickerBlock::AfterLoad() {
    if (SetNow) DateTime = DateTimeNow();
}
