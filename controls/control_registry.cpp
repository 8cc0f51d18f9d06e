/*
 * Maps each object kind to a function that builds its control, and builds the control for a
 * record. kControls is a table indexed by TObjectType and filled once, during static
 * initialisation, by the lambda below. A slot that no line fills stays null. CreateKindControl
 * looks up the record's kind, builds the control under the given parent widget and links control
 * and record in both directions. Some control types serve several kinds: both band kinds use
 * TZxRepBand, and the report element kinds listed in the loop all use TZxReportElement.
 */
#include "controls/control_registry.h"

#include "controls/chart_control.h"
#include "controls/choice_controls.h"
#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "controls/data_set_controls.h"
#include "controls/fading_controls.h"
#include "controls/slide_show_control.h"
#include "controls/image_controls.h"
#include "controls/media_controls.h"
#include "controls/container_controls.h"
#include "controls/panel_control.h"
#include "controls/range_controls.h"
#include "controls/report_controls.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "controls/timer_image_list_controls.h"
#include "controls/view_controls.h"

#include <array>

namespace {
using TControlFactory = TObjectControl* (*)(QWidget* parent);
// Each instantiation is a plain function with the same signature, whatever the control type, so
// one array of function pointers can hold every kind's factory.
template <typename Control> TObjectControl* make(QWidget* parent) { return new Control(parent); }

// One line per kind.
const std::array<TControlFactory, kObjectTypeCount> kControls = [] {
    // The braces value-initialise every slot to null, so a kind without a line below keeps a null
    // factory, and CreateKindControl returns null for it instead of calling through it.
    std::array<TControlFactory, kObjectTypeCount> c{};
    c[otPanel] = &make<TZxPanel>;
    c[otDBTable] = &make<TZxDBTable>;
    c[otDBQuery] = &make<TZxDBQuery>;
    c[otEdit] = &make<TZxEdit>;
    c[otCheckBox] = &make<TZxCheckBox>;
    c[otRadioButton] = &make<TZxRadioButton>;
    c[otListBox] = &make<TZxListBox>;
    c[otComboBox] = &make<TZxComboBox>;
    c[otMaskEdit] = &make<TZxMaskEdit>;
    c[otSpinEdit] = &make<TZxSpinEdit>;
    c[otDateTimePicker] = &make<TZxDateTimePicker>;
    c[otMemo] = &make<TZxMemo>;
    c[otRichText] = &make<TZxRichText>;
    c[otSimpleText] = &make<TZxSimpleText>;
    c[otStandardButton] = &make<TZxStandardButton>;
    c[otBevel] = &make<TZxBevel>;
    c[otColorBox] = &make<TZxColorBox>;
    c[otTrackBar] = &make<TZxTrackBar>;
    c[otProgressBar] = &make<TZxProgressBar>;
    c[otScrollBar] = &make<TZxScrollBar>;
    c[otMonthCalendar] = &make<TZxMonthCalendar>;
    c[otTimer] = &make<TZxTimer>;
    c[otImageList] = &make<TZxImageList>;
    c[otImageButton] = &make<TZxImageButton>;
    c[otImage] = &make<TZxImage>;
    c[otTabNotebook] = &make<TZxTabNotebook>;
    c[otTabSheet] = &make<TZxTabSheet>;
    c[otGroupBox] = &make<TZxGroupBox>;
    c[otScrollBox] = &make<TZxScrollBox>;
    c[otSplitter] = &make<TZxSplitter>;
    c[otListView] = &make<TZxListView>;
    c[otTreeView] = &make<TZxTreeView>;
    c[otVariableList] = &make<TZxVariableList>;
    c[otLabel] = &make<TZxLabel>;
    c[otText] = &make<TZxText>;
    c[otFadeButton] = &make<TZxFadeButton>;
    c[otShape] = &make<TZxShape>;
    c[otBalloon] = &make<TZxBalloon>;
    c[otNote] = &make<TZxNote>;
    c[otSlideShow] = &make<TZxSlideShow>;
    c[otDBChart] = &make<TZxDBChart>;
    c[otPDFReader] = &make<TZxPDFReader>;
    c[otFlashPlayer] = &make<TZxFlashPlayer>;
    c[otMediaPlayer] = &make<TZxMediaPlayer>;
    c[otWebBrowser] = &make<TZxWebBrowser>;
    c[otDBGrid] = &make<TZxDBGrid>;
    c[otDBNavigator] = &make<TZxDBNavigator>;
    c[otDBText] = &make<TZxDBText>;
    c[otDBEdit] = &make<TZxDBEdit>;
    c[otDBMemo] = &make<TZxDBMemo>;
    c[otDBCheckBox] = &make<TZxDBCheckBox>;
    c[otDBListBox] = &make<TZxDBListBox>;
    c[otDBComboBox] = &make<TZxDBComboBox>;
    c[otDBRadioGroup] = &make<TZxDBRadioGroup>;
    c[otDBLookupListBox] = &make<TZxDBLookupListBox>;
    c[otDBLookupComboBox] = &make<TZxDBLookupComboBox>;
    c[otDBRichText] = &make<TZxDBRichText>;
    c[otDBImage] = &make<TZxDBImage>;
    c[otReport] = &make<TZxReport>;
    c[otRepBand] = &make<TZxRepBand>;
    // The sub-detail band has no control type of its own; it is built as an ordinary band.
    c[otRepSubDetailBand] = &make<TZxRepBand>;
    // Every report element kind in this list gets the same factory, so they all build a
    // TZxReportElement.
    for (TObjectType kind : {otRepLabel, otRepDBText, otRepSysData, otRepShape, otRepExpr, otRepMemo, otRepDBRichText,
                             otRepRichText, otRepDBImage, otRepImage, otRepContainer})
        c[kind] = &make<TZxReportElement>;
    return c;
}();
} // namespace

TObjectControl* CreateKindControl(TZxObject& object, QWidget* parent, const TControlContext& context) {
    // The range test comes first, so a kind outside the table never indexes the array. For
    // example, a kind equal to kObjectTypeCount returns null before any slot is read.
    if (object.ObjectType >= kObjectTypeCount || !kControls[object.ObjectType]) return nullptr;
    // the parent widget owns the control; the record deletes it when it goes first
    TObjectControl* control = kControls[object.ObjectType](parent);
    // The constructor has already run by this point, so anything it triggers sees a null ZxObject
    // and DesignLook still at its initial value. The record and the look are attached only here.
    control->ZxObject = &object;
    control->DesignLook = context.DesignLook;
    // The record gets the control's widget, not the TObjectControl itself, so code holding only
    // the record reaches the widget.
    object.ObjectControl = control->Widget();
    return control;
}
