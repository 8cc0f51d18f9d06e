/*
 * Sets a control's enabled state, font, colour, text or picture and keeps its kind block in step.
 * The font, colour and text setters first need a block and a kind that PropertyCommandActsOn
 * allows for the command. A panel takes the value through its own setter and then stores itself
 * into its block. Kinds that draw from their block store their live state, get the block field
 * written and apply the block again. Any other kind gets the block field, when it has one, and its
 * widget changed directly.
 */
#include "model/controls/control_properties.h"

#include "model/controls/image_controls.h"
#include "model/controls/panel_control.h"
#include "model/controls/text_button_controls.h"
#include "model/controls/timer_image_list_controls.h"
#include "model/kind_block.h"
#include "model/property_commands.h"

#include <QtWidgets/QLineEdit>

namespace {
// Kinds whose look is drawn from their block alone: the block takes the
// value and the control applies itself again. Their live state (a caption,
// a checked state) is stored first, so nothing the user changed is lost.
bool reappliesOwnBlock(TObjectType kind) {
    switch (kind) {
    case otTabNotebook: case otTabSheet: case otGroupBox: case otScrollBox: case otSplitter: case otStandardButton:
    case otImageButton: case otSimpleText: case otCheckBox: case otRadioButton: case otDBChart:
        return true;
    default: return false;
    }
}

// Null when the control has no record, so the setters below then do nothing.
TKindBlock* propertyBlockOf(TObjectControl& control) {
    return control.ZxObject ? control.ZxObject->Properties.get() : nullptr;
}
}  // namespace

// A timer's own enabled state follows the widget's, so a disabled timer control also stops its
// timer.
void SetControlEnabled(TObjectControl& control, bool enabled) {
    control.Widget()->setEnabled(enabled);
    if (auto* timer = dynamic_cast<TZxTimer*>(&control)) timer->SetTimerEnabled(enabled);
}

void SetControlFont(TObjectControl& control, const TFont& font) {
    TKindBlock* block = propertyBlockOf(control);
    if (!block || !PropertyCommandActsOn(ctSetObjectFont, block->ObjectType())) return;
    const TObjectType kind = block->ObjectType();
    // A panel is handled before the general path: its own setter changes it, and StoreProperties
    // then carries the new value into the block.
    if (auto* panel = dynamic_cast<TZxPanel*>(&control)) {
        panel->SetFont(font);
        return panel->StoreProperties();
    }
    // The live state is stored before the block field is written, so that the reapply below does
    // not bring back older values.
    if (reappliesOwnBlock(kind)) control.StoreProperties();
    if (TFont* stored = BlockFontOf(*block)) *stored = font;
    if (reappliesOwnBlock(kind)) return control.ApplyProperties();
    // For kinds that do not redraw from their block, the widget's font is changed directly. The
    // block field was written above only if BlockFontOf gave one.
    QWidget& widget = *control.Widget();
    ApplyFont(widget, font);
}

void SetControlColor(TObjectControl& control, TColor color) {
    TKindBlock* block = propertyBlockOf(control);
    if (!block || !PropertyCommandActsOn(ctSetObjectColor, block->ObjectType())) return;
    const TObjectType kind = block->ObjectType();
    if (auto* panel = dynamic_cast<TZxPanel*>(&control)) {
        panel->SetColor(color);
        return panel->StoreProperties();
    }
    if (reappliesOwnBlock(kind)) control.StoreProperties();
    if (TColor* stored = BlockColorOf(*block)) *stored = color;
    if (reappliesOwnBlock(kind)) return control.ApplyProperties();
    QWidget& widget = *control.Widget();
    ApplyBackground(widget, color);
}

// The text goes to the block field, then to a line edit or a memo. Other kinds that do not redraw
// from their block keep only the stored value.
void SetControlText(TObjectControl& control, const QString& text) {
    TKindBlock* block = propertyBlockOf(control);
    if (!block || !PropertyCommandActsOn(ctSetObjectText, block->ObjectType())) return;
    const TObjectType kind = block->ObjectType();
    if (auto* panel = dynamic_cast<TZxPanel*>(&control)) {
        panel->PanelBack().SetCaption(text);
        return panel->StoreProperties();
    }
    if (reappliesOwnBlock(kind)) control.StoreProperties();
    if (QString* stored = BlockTextOf(*block)) *stored = text;
    if (reappliesOwnBlock(kind)) return control.ApplyProperties();
    if (auto* edit = dynamic_cast<QLineEdit*>(control.Widget())) return edit->setText(text);
    if (auto* memo = dynamic_cast<TZxMemo*>(&control)) {
        QString lines = text;
        // "\r\n" is replaced before a lone '\r', so "a\r\nb\rc" becomes "a\nb\nc" rather than
        // "a\n\nb\nc".
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        memo->setPlainText(lines);
    }
}

void SetControlPicture(TObjectControl& control, const TPicture* picture) {
    // A null picture clears the image by giving it an empty TPicture. Controls that are not images
    // ignore the call.
    if (auto* image = dynamic_cast<TZxImage*>(&control)) image->SetPicture(picture ? *picture : TPicture());
}
