#include "controls/control_properties.h"

#include "controls/image_controls.h"
#include "controls/panel_control.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "controls/timer_image_list_controls.h"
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

TKindBlock* propertyBlockOf(TObjectControl& control) {
    return control.ZxObject ? control.ZxObject->Properties.get() : nullptr;
}
}  // namespace

void SetControlEnabled(TObjectControl& control, bool enabled) {
    control.Widget()->setEnabled(enabled);
    if (auto* timer = dynamic_cast<TZxTimer*>(&control)) timer->SetTimerEnabled(enabled);
}

namespace {
// One property command on one control: a panel takes the value through its
// own setter; other kinds store it in their block's field (a kind drawn from
// its block applies itself again) or show it on their widget.
template <typename Value, typename PanelSet, typename Field, typename Show>
void setProperty(TObjectControl& control, TCommandType command, const Value& value, PanelSet panelSet, Field field,
                 Show show) {
    TKindBlock* block = propertyBlockOf(control);
    if (!block || !PropertyCommandActsOn(command, block->ObjectType())) return;
    const bool reapplies = reappliesOwnBlock(block->ObjectType());
    if (auto* panel = dynamic_cast<TZxPanel*>(&control)) {
        panelSet(*panel, value);
        return panel->StoreProperties();
    }
    if (reapplies) control.StoreProperties();
    if (auto* stored = field(*block)) *stored = value;
    if (reapplies) return control.ApplyProperties();
    show(control, value);
}
}  // namespace

void SetControlFont(TObjectControl& control, const TFont& font) {
    setProperty(
        control, ctSetObjectFont, font, [](TZxPanel& panel, const TFont& f) { panel.SetFont(f); }, BlockFontOf,
        [](TObjectControl& c, const TFont& f) {
            if (auto* spin = dynamic_cast<TZxSpinEdit*>(&c)) return spin->SetTextFont(f);
            ApplyFont(*c.Widget(), f);
        });
}

void SetControlColor(TObjectControl& control, TColor color) {
    setProperty(
        control, ctSetObjectColor, color, [](TZxPanel& panel, TColor c) { panel.SetColor(c); }, BlockColorOf,
        [](TObjectControl& c, TColor value) { ApplyBackground(*c.Widget(), value); });
}

void SetControlText(TObjectControl& control, const QString& text) {
    setProperty(
        control, ctSetObjectText, text, [](TZxPanel& panel, const QString& t) { panel.PanelBack().SetCaption(t); },
        BlockTextOf, [](TObjectControl& c, const QString& t) {
            if (auto* edit = dynamic_cast<QLineEdit*>(c.Widget())) return edit->setText(t);
            if (auto* memo = dynamic_cast<TZxMemo*>(&c)) {
                QString lines = t;
                lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                memo->setPlainText(lines);
            }
        });
}

void SetControlPicture(TObjectControl& control, const TPicture* picture) {
    if (auto* image = dynamic_cast<TZxImage*>(&control)) image->SetPicture(picture ? *picture : TPicture());
}
