/*
 * Finds the custom events group of an object, chosen by its kind, or of a page, and runs the
 * action list in it that has the given event name. CustomEventsOf maps each object kind to its
 * block type, and groupOf casts the object's Properties to that type to reach its CustomEvents
 * group. fire then looks up the list by name and runs it with RunCustomMethod on the given form.
 * Both FireCustomEvent overloads take this path and differ only in where the group comes from.
 */
#include "player/custom_events.h"

#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/fading.h"
#include "model/kinds/range.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/views.h"
#include "player/interpreter.h"
#include "player/page_form_base.h"

namespace {
template <typename Block> TZxActionsGroup* groupOf(TZxObject& o) {
    // dynamic_cast gives null when Properties is null or holds another block type, so a missing or
    // mismatched block gives no group instead of a wrong cast.
    auto* block = dynamic_cast<Block*>(o.Properties.get());
    return block ? &block->CustomEvents : nullptr;
}

bool fire(TZxActionsGroup* group, TPageFormBase* form, const QString& eventName) {
    // Nothing runs when there is no group or no list of that name; true is returned only after
    // RunCustomMethod has run the list.
    if (!group) return false;
    TZxActions* list = FindActionsInGroup(*group, eventName);
    if (!list) return false;
    RunCustomMethod(list, form);
    return true;
}
} // namespace

TZxActionsGroup* CustomEventsOf(TZxObject* object) {
    if (!object) return nullptr;
    // Each kind whose block holds a CustomEvents group has a line here.
    switch (object->ObjectType) {
    case otEdit: return groupOf<TZxEditBlock>(*object);
    case otMaskEdit: return groupOf<TZxMaskEditBlock>(*object);
    case otSpinEdit: return groupOf<TZxSpinEditBlock>(*object);
    case otDateTimePicker: return groupOf<TZxDateTimePickerBlock>(*object);
    case otListBox: return groupOf<TZxListBoxBlock>(*object);
    case otComboBox: return groupOf<TZxComboBoxBlock>(*object);
    case otColorBox: return groupOf<TZxColorBoxBlock>(*object);
    case otMemo: return groupOf<TZxMemoBlock>(*object);
    case otTrackBar: return groupOf<TZxTrackBarBlock>(*object);
    case otScrollBar: return groupOf<TZxScrollBarBlock>(*object);
    case otTimer: return groupOf<TZxTimerBlock>(*object);
    case otListView: return groupOf<TZxListViewBlock>(*object);
    case otTreeView: return groupOf<TZxTreeViewBlock>(*object);
    case otSlideShow: return groupOf<TZxSlideShowBlock>(*object);
    // Query and table objects share one block type, so they share the same group lookup.
    case otDBQuery: case otDBTable: return groupOf<TZxDataSetBlock>(*object);
    case otDBEdit: return groupOf<TZxDBEditBlock>(*object);
    case otDBMemo: return groupOf<TZxDBMemoBlock>(*object);
    case otDBComboBox: return groupOf<TZxDBComboBoxBlock>(*object);
    default: return nullptr;
    }
}

TZxActionsGroup* CustomEventsOf(TPageFormBase* page) {
    return page ? &page->CustomEvents : nullptr;
}

bool FireCustomEvent(TZxObject* object, TPageFormBase* form, const QString& eventName) {
    return fire(CustomEventsOf(object), form, eventName);
}

// The page whose group is searched and the form the list runs on are separate arguments and need
// not be the same.
bool FireCustomEvent(TPageFormBase* page, TPageFormBase* form, const QString& eventName) {
    return fire(CustomEventsOf(page), form, eventName);
}
