#include "catalogue/control_font.h"

#include "catalogue/control_methods.h"
#include "model/kinds/containers.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_button.h"

namespace {
class TControlFont final : public TFontReceiver {
public:
    TControlFont(TObjectControl& control, TFont& font) : TFontReceiver(font) {
        setParent(control.Widget());  // goes with the control
        OnChange = [&control, &font] {
            // the control's live state into its block (a control that keeps
            // its font live writes its old one there), then shown with the new font
            const TFont changed = font;
            control.StoreProperties();
            font = changed;
            control.ApplyProperties();
        };
    }
};
} // namespace

TFont* ControlBlockFont(TObjectControl& control) {
    if (auto* label = BlockOf<TZxSimpleTextBlock>(control)) return &label->Font;
    if (auto* button = BlockOf<TZxStandardButtonBlock>(control)) return &button->Font;
    if (auto* panel = BlockOf<TZxPanelBlock>(control)) return &panel->Font;
    if (auto* box = BlockOf<TZxScrollBoxBlock>(control)) return &box->Font;
    return nullptr;
}

TFontReceiver* ControlFont(TObjectControl& control) {
    for (QObject* child : control.Widget()->children())
        if (auto* font = dynamic_cast<TControlFont*>(child)) return font;
    TFont* font = ControlBlockFont(control);
    return font ? new TControlFont(control, *font) : nullptr;
}
